/*
 * Wraps the host's plug-in collection for one registration. The constructor creates the host
 * object, and descriptors and property maps made here stay owned by the collection. Effects,
 * package data and properties are forwarded to the host, or answered with AAX_ERROR_NULL_OBJECT
 * when the host made no collection.
 */
#include "AAX_VCollection.h"

#include "AAX_Errors.h"
#include "AAX_UIDs.h"

AAX_VCollection::AAX_VCollection (IACFUnknown* hostUnknown)
    : mDescriptionHost (hostUnknown)
{
    // The shared host unknown is what each new descriptor and property map is built from.
    mHostUnknown.Share (hostUnknown);
    AcquireByCreate (hostUnknown, AAX_CLSID_Collection, AAX_IID_Collection, mIACFCollection);
}

AAX_VCollection::~AAX_VCollection() = default;

AAX_IEffectDescriptor* AAX_VCollection::NewDescriptor()
{
    mEffectDescriptors.push_back (std::make_unique<AAX_VEffectDescriptor> (mHostUnknown.Get()));
    // The unique_ptr keeps the descriptor in place as the vector grows, so the returned pointer
    // stays valid until the collection is destroyed.
    return mEffectDescriptors.back().get();
}

AAX_Result AAX_VCollection::AddEffect (const char* effectID, AAX_IEffectDescriptor* descriptor)
{
    // Only descriptors of type AAX_VEffectDescriptor can be handed to the host; any other
    // implementation, or null, answers AAX_ERROR_NULL_OBJECT.
    auto* ours = dynamic_cast<AAX_VEffectDescriptor*> (descriptor);

    if (! mIACFCollection || ours == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    return mIACFCollection->AddEffect (effectID, ours->HostEffectDescriptor());
}

AAX_Result AAX_VCollection::SetManufacturerName (const char* name)
{
    return mIACFCollection ? mIACFCollection->SetManufacturerName (name) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VCollection::AddPackageName (const char* name)
{
    return mIACFCollection ? mIACFCollection->AddPackageName (name) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VCollection::SetPackageVersion (uint32_t version)
{
    return mIACFCollection ? mIACFCollection->SetPackageVersion (version) : AAX_ERROR_NULL_OBJECT;
}

AAX_IPropertyMap* AAX_VCollection::NewPropertyMap()
{
    mPropertyMaps.push_back (AAX_VPropertyMap::Create (mHostUnknown.Get()));
    return mPropertyMaps.back().get();
}

AAX_Result AAX_VCollection::SetCollectionProperties (AAX_IPropertyMap* properties)
{
    return mIACFCollection ? mIACFCollection->SetProperties (NewestPropertyInterfaceOf (properties)) : AAX_ERROR_NULL_OBJECT;
}

const AAX_IDescriptionHost* AAX_VCollection::DescriptionHost() const
{
    return mDescriptionHost.IsSupported() ? &mDescriptionHost : nullptr;
}

AAX_IDescriptionHost* AAX_VCollection::DescriptionHost()
{
    return mDescriptionHost.IsSupported() ? &mDescriptionHost : nullptr;
}

IACFUnknown* AAX_VCollection::HostDefinition() const
{
    return mDescriptionHost.HostDefinition();
}
