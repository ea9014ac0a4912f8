#pragma once

#include "AAX_IPropertyMap.h"

/** The host's answer for one feature. Owned by whoever acquired it. */
class AAX_IFeatureInfo
{
public:
    virtual ~AAX_IFeatureInfo() = default;

    virtual AAX_Result SupportLevel (AAX_ESupportLevel& outLevel) const = 0; // slot 1
    /** A new property map that the caller owns, or null. */
    virtual AAX_IPropertyMap* AcquireProperties() const = 0; // slot 2
    virtual const AAX_Feature_UID& FeatureId() const = 0;    // slot 3
};
