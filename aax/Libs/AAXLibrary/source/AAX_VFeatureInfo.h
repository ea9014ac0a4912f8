#pragma once

#include "AAX_IACFDescriptionHost.h"
#include "AAX_IFeatureInfo.h"
#include "ACF/InterfaceHolder.h"

/** The host's answer for one feature. Owned by whoever acquired it. */
class AAX_VFeatureInfo final : public AAX_IFeatureInfo
{
public:
    /** Keeps the feature interface that the host's answer offers, if any. */
    AAX_VFeatureInfo (const AAX_Feature_UID& feature, IACFUnknown* hostAnswer);
    ~AAX_VFeatureInfo() override;

    AAX_Result SupportLevel (AAX_ESupportLevel& outLevel) const override;
    AAX_IPropertyMap* AcquireProperties() const override;
    const AAX_Feature_UID& FeatureId() const override;

private:
    AAX_Feature_UID mFeatureId;
    InterfaceHolder<AAX_IACFFeatureInfo> mIACFFeatureInfo;

    AAX_VFeatureInfo (const AAX_VFeatureInfo&) = delete;
    AAX_VFeatureInfo& operator= (const AAX_VFeatureInfo&) = delete;
};
