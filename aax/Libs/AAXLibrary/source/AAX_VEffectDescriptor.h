#pragma once

#include "AAX_IACFEffectDescriptor.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_VComponentDescriptor.h"
#include "AAX_VPropertyMap.h"

#include <memory>
#include <vector>

/** A host effect descriptor. Owns every component descriptor and property map created through it. */
class AAX_VEffectDescriptor final : public AAX_IEffectDescriptor
{
public:
    /** Keeps a reference to the host unknown (may be null). Throws ACF_E_POINTER as a 32-bit
        integer when the host reports a component factory that it does not deliver.
    */
    explicit AAX_VEffectDescriptor (IACFUnknown* hostUnknown);
    ~AAX_VEffectDescriptor() override;

    AAX_IComponentDescriptor* NewComponentDescriptor() override;
    AAX_Result AddComponent (AAX_IComponentDescriptor* componentDescriptor) override;
    AAX_Result AddName (const char* name) override;
    AAX_Result AddCategory (uint32_t category) override;
    AAX_Result AddResourceInfo (AAX_EResourceType type, const char* info) override;
    AAX_Result AddProcPtr (void* procedure, AAX_CProcPtrID procedureID) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_Result SetProperties (AAX_IPropertyMap* properties) override;
    AAX_Result Reserved9() override;
    AAX_Result AddMeterDescription (AAX_CTypeID meterID, const char* name, AAX_IPropertyMap* properties) override;
    AAX_Result Reserved11() override;

    /** The host's effect descriptor, or null when the host made none. */
    IACFUnknown* HostEffectDescriptor() const noexcept
    {
        return mIACFEffectDescriptor.Get();
    }

private:
    // Declared so that destruction gives the host references back newest first.
    InterfaceHolder<IACFUnknown> mHostUnknown;
    InterfaceHolder<AAX_IACFEffectDescriptor> mIACFEffectDescriptor;
    InterfaceHolder<AAX_IACFEffectDescriptor_V2> mIACFEffectDescriptorV2;
    std::vector<std::unique_ptr<AAX_VPropertyMap>> mPropertyMaps;
    std::vector<std::unique_ptr<AAX_VComponentDescriptor>> mComponentDescriptors;

    AAX_VEffectDescriptor (const AAX_VEffectDescriptor&) = delete;
    AAX_VEffectDescriptor& operator= (const AAX_VEffectDescriptor&) = delete;
};
