/*
 * Wraps the host's view container. The constructor queries the host object for the first and
 * second versions, and each method forwards to the version that carries it. The type, native view,
 * modifiers and parameter mouse events use the first version; the size and the last two reserved
 * slots use the second.
 */
#include "AAX_VViewContainer.h"

#include "AAX_Errors.h"
#include "AAX_UIDs.h"

AAX_VViewContainer::AAX_VViewContainer (IACFUnknown* hostViewContainer)
{
    AcquireByQuery (hostViewContainer, AAX_IID_ViewContainer, mIViewContainer);
    AcquireByQuery (hostViewContainer, AAX_IID_ViewContainerV2, mIViewContainerV2);
}

AAX_VViewContainer::~AAX_VViewContainer() = default;

AAX_EViewContainer_Type AAX_VViewContainer::QueryViewType()
{
    // Without the first version the type is the null type and the native view is null, so callers
    // can test either one to see whether a host view exists.
    return mIViewContainer ? static_cast<AAX_EViewContainer_Type> (mIViewContainer->GetType()) : AAX_eViewContainer_Type_NULL;
}

void* AAX_VViewContainer::QueryNativeView()
{
    return mIViewContainer ? mIViewContainer->GetPtr() : nullptr;
}

AAX_Result AAX_VViewContainer::GetModifiers (uint32_t* outModifiers)
{
    return mIViewContainer ? mIViewContainer->GetModifiers (outModifiers) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VViewContainer::Reserved4()
{
    // This slot answers success, not the unimplemented result, when the first version is missing.
    return mIViewContainer ? mIViewContainer->Reserved6() : AAX_SUCCESS;
}

AAX_Result AAX_VViewContainer::HandleParameterMouseDown (AAX_CParamID id, uint32_t modifiers)
{
    return mIViewContainer ? mIViewContainer->HandleParameterMouseDown (id, modifiers) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VViewContainer::HandleParameterMouseDrag (AAX_CParamID id, uint32_t modifiers)
{
    return mIViewContainer ? mIViewContainer->HandleParameterMouseDrag (id, modifiers) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VViewContainer::HandleParameterMouseUp (AAX_CParamID id, uint32_t modifiers)
{
    return mIViewContainer ? mIViewContainer->HandleParameterMouseUp (id, modifiers) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VViewContainer::SetViewSize (const AAX_Point& size)
{
    return mIViewContainerV2 ? mIViewContainerV2->SetViewSize (size) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VViewContainer::Reserved9()
{
    return mIViewContainerV2 ? mIViewContainerV2->Reserved11() : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VViewContainer::Reserved10()
{
    return mIViewContainerV2 ? mIViewContainerV2->Reserved12() : AAX_ERROR_UNIMPLEMENTED;
}
