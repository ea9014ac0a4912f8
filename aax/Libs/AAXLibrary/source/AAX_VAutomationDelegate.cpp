/*
 * Forwards each automation call for a parameter id to the host's automation interface, which the
 * constructor acquires once by query. While that interface is absent, each call answers
 * AAX_ERROR_NULL_OBJECT without reaching the host.
 */
#include "AAX_VAutomationDelegate.h"

#include "AAX_Errors.h"
#include "AAX_UIDs.h"

AAX_VAutomationDelegate::AAX_VAutomationDelegate (IACFUnknown* hostUnknown)
{
    if (hostUnknown != nullptr)
        AcquireByQuery (hostUnknown, AAX_IID_AutomationDelegate, mIAutomationDelegate);
}

AAX_VAutomationDelegate::~AAX_VAutomationDelegate() = default;

AAX_Result AAX_VAutomationDelegate::AttachId (AAX_CParamID id)
{
    // The host's result comes back unchanged.
    return mIAutomationDelegate ? mIAutomationDelegate->AttachId (id) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VAutomationDelegate::DetachId (AAX_CParamID id)
{
    return mIAutomationDelegate ? mIAutomationDelegate->DetachId (id) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VAutomationDelegate::RequestValue (AAX_CParamID id, double normalized)
{
    return mIAutomationDelegate ? mIAutomationDelegate->RequestValue (id, normalized) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VAutomationDelegate::PostValue (AAX_CParamID id, double normalized)
{
    return mIAutomationDelegate ? mIAutomationDelegate->PostValue (id, normalized) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VAutomationDelegate::BeginTouch (AAX_CParamID id)
{
    return mIAutomationDelegate ? mIAutomationDelegate->BeginTouch (id) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VAutomationDelegate::EndTouch (AAX_CParamID id)
{
    return mIAutomationDelegate ? mIAutomationDelegate->EndTouch (id) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VAutomationDelegate::Reserved7()
{
    // This wrapper's Reserved7 forwards to the host interface's Reserved9.
    return mIAutomationDelegate ? mIAutomationDelegate->Reserved9() : AAX_ERROR_NULL_OBJECT;
}
