#pragma once

#include "AAX_IACFCollection.h"
#include "AAX_ICollection.h"
#include "AAX_VDescriptionHost.h"
#include "AAX_VEffectDescriptor.h"
#include "AAX_VPropertyMap.h"

#include <memory>
#include <vector>

/** The host's plug-in collection for one registration. Owns every effect descriptor and property
    map created through it.
*/
class AAX_VCollection final : public AAX_ICollection
{
public:
    /** Keeps a reference to the host unknown (may be null). Throws ACF_E_POINTER as a 32-bit
        integer when the host reports a component factory that it does not deliver.
    */
    explicit AAX_VCollection (IACFUnknown* hostUnknown);
    ~AAX_VCollection() override;

    AAX_IEffectDescriptor* NewDescriptor() override;
    AAX_Result AddEffect (const char* effectID, AAX_IEffectDescriptor* descriptor) override;
    AAX_Result SetManufacturerName (const char* name) override;
    AAX_Result AddPackageName (const char* name) override;
    AAX_Result SetPackageVersion (uint32_t version) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_Result SetCollectionProperties (AAX_IPropertyMap* properties) override;
    const AAX_IDescriptionHost* DescriptionHost() const override;
    AAX_IDescriptionHost* DescriptionHost() override;
    IACFUnknown* HostDefinition() const override;

    /** The host's collection object, or null when the host made none. */
    AAX_IACFCollection* HostCollection() const noexcept
    {
        return mIACFCollection.Get();
    }

private:
    // Declared so that destruction gives the host references back newest first.
    InterfaceHolder<IACFUnknown> mHostUnknown;
    InterfaceHolder<AAX_IACFCollection> mIACFCollection;
    AAX_VDescriptionHost mDescriptionHost;
    std::vector<std::unique_ptr<AAX_VPropertyMap>> mPropertyMaps;
    std::vector<std::unique_ptr<AAX_VEffectDescriptor>> mEffectDescriptors;

    AAX_VCollection (const AAX_VCollection&) = delete;
    AAX_VCollection& operator= (const AAX_VCollection&) = delete;
};
