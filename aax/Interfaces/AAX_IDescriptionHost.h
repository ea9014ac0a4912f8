#pragma once

#include "AAX_IFeatureInfo.h"

/** The host's description services, through which features are asked for. */
class AAX_IDescriptionHost
{
public:
    virtual ~AAX_IDescriptionHost() = default;

    /** A new feature info that the caller owns, or null when the host cannot answer. */
    virtual AAX_IFeatureInfo* AcquireFeatureProperties (const AAX_Feature_UID& feature) const = 0; // slot 1
};
