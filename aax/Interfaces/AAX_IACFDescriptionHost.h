#pragma once

#include "AAX_Enums.h"

/** The host's answer to "which features do you offer". */
class AAX_IACFDescriptionHost : public IACFUnknown
{
public:
    /** Slot 3. Hands out an object that describes the feature, or fails. */
    virtual AAX_Result AcquireFeatureProperties (const AAX_Feature_UID& feature, IACFUnknown** outFeatureInfo) = 0;

protected:
    ~AAX_IACFDescriptionHost() = default;
};

/** The host's description of one feature. */
class AAX_IACFFeatureInfo : public IACFUnknown
{
public:
    virtual AAX_Result SupportLevel (AAX_ESupportLevel* outLevel) = 0;      // slot 3
    virtual AAX_Result AcquireProperties (IACFUnknown** outProperties) = 0; // slot 4

protected:
    ~AAX_IACFFeatureInfo() = default;
};
