#pragma once

#include "AAX_IACFDescriptionHost.h"
#include "AAX_IDescriptionHost.h"
#include "ACF/InterfaceHolder.h"

/** The host's description services. Lives inside the collection. */
class AAX_VDescriptionHost final : public AAX_IDescriptionHost
{
public:
    /** Keeps the host's two description interfaces, when it offers them. */
    explicit AAX_VDescriptionHost (IACFUnknown* hostUnknown);
    ~AAX_VDescriptionHost() override;

    AAX_IFeatureInfo* AcquireFeatureProperties (const AAX_Feature_UID& feature) const override;

    /** True when the host offers its first description interface. */
    bool IsSupported() const noexcept
    {
        return static_cast<bool> (mIACFDescriptionHost);
    }
    IACFUnknown* HostDefinition() const noexcept
    {
        return mIACFHostDefinition.Get();
    }

private:
    // In order of acquisition: destruction gives the references back newest first.
    InterfaceHolder<AAX_IACFDescriptionHost> mIACFDescriptionHost;
    InterfaceHolder<IACFUnknown> mIACFHostDefinition;

    AAX_VDescriptionHost (const AAX_VDescriptionHost&) = delete;
    AAX_VDescriptionHost& operator= (const AAX_VDescriptionHost&) = delete;
};
