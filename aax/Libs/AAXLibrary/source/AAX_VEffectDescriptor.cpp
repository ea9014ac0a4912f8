/*
 * Builds an effect description on the host's effect descriptor and keeps every component
 * descriptor and property map it hands out alive for its own lifetime. Calls forward to the host
 * descriptor when it exists and answer AAX_ERROR_NULL_OBJECT otherwise. The one call that needs
 * the second version answers AAX_ERROR_UNIMPLEMENTED instead.
 */
#include "AAX_VEffectDescriptor.h"

#include "AAX_Errors.h"
#include "AAX_UIDs.h"

AAX_VEffectDescriptor::AAX_VEffectDescriptor (IACFUnknown* hostUnknown)
{
    mHostUnknown.Share (hostUnknown);
    AcquireByCreate (hostUnknown, AAX_CLSID_EffectDescriptor, AAX_IID_EffectDescriptor, mIACFEffectDescriptor);
    // The second version is queried from the created descriptor rather than from the host unknown.
    AcquireByQuery (mIACFEffectDescriptor.Get(), AAX_IID_EffectDescriptorV2, mIACFEffectDescriptorV2);
}

AAX_VEffectDescriptor::~AAX_VEffectDescriptor() = default;

AAX_IComponentDescriptor* AAX_VEffectDescriptor::NewComponentDescriptor()
{
    // Each component descriptor gets the same host unknown. The vector holds unique pointers, so
    // the returned pointer stays valid while this descriptor lives, even as the vector grows.
    mComponentDescriptors.push_back (std::make_unique<AAX_VComponentDescriptor> (mHostUnknown.Get()));
    return mComponentDescriptors.back().get();
}

AAX_Result AAX_VEffectDescriptor::AddComponent (AAX_IComponentDescriptor* componentDescriptor)
{
    if (! mIACFEffectDescriptor)
        return AAX_ERROR_NULL_OBJECT;

    // A descriptor not created by this library casts to null, and null is then passed to the host.
    auto* ours = dynamic_cast<AAX_VComponentDescriptor*> (componentDescriptor);
    return mIACFEffectDescriptor->AddComponent (ours != nullptr ? ours->HostComponentDescriptor() : nullptr);
}

AAX_Result AAX_VEffectDescriptor::AddName (const char* name)
{
    return mIACFEffectDescriptor ? mIACFEffectDescriptor->AddName (name) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VEffectDescriptor::AddCategory (uint32_t category)
{
    return mIACFEffectDescriptor ? mIACFEffectDescriptor->AddCategory (category) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VEffectDescriptor::AddResourceInfo (AAX_EResourceType type, const char* info)
{
    return mIACFEffectDescriptor ? mIACFEffectDescriptor->AddResourceInfo (type, info) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VEffectDescriptor::AddProcPtr (void* procedure, AAX_CProcPtrID procedureID)
{
    return mIACFEffectDescriptor ? mIACFEffectDescriptor->AddProcPtr (procedure, procedureID) : AAX_ERROR_NULL_OBJECT;
}

AAX_IPropertyMap* AAX_VEffectDescriptor::NewPropertyMap()
{
    // As with component descriptors, the maps stay owned here, so callers must not delete them.
    mPropertyMaps.push_back (AAX_VPropertyMap::Create (mHostUnknown.Get()));
    return mPropertyMaps.back().get();
}

AAX_Result AAX_VEffectDescriptor::SetProperties (AAX_IPropertyMap* properties)
{
    return mIACFEffectDescriptor ? mIACFEffectDescriptor->SetProperties (NewestPropertyInterfaceOf (properties)) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VEffectDescriptor::Reserved9()
{
    return mIACFEffectDescriptor ? mIACFEffectDescriptor->Reserved9() : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VEffectDescriptor::AddMeterDescription (AAX_CTypeID meterID, const char* name, AAX_IPropertyMap* properties)
{
    return mIACFEffectDescriptor ? mIACFEffectDescriptor->AddMeterDescription (meterID, name, NewestPropertyInterfaceOf (properties)) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VEffectDescriptor::Reserved11()
{
    return mIACFEffectDescriptorV2 ? mIACFEffectDescriptorV2->Reserved11() : AAX_ERROR_UNIMPLEMENTED;
}
