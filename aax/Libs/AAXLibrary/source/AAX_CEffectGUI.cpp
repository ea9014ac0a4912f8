/*
 * Connects a plug-in view to the host. ConnectGUIHost wraps the host's controller, effect
 * parameters and transport and then lets the derived class build its contents. AttachViewContainer
 * wraps the window the host offers and calls CreateViewContainer and then RefreshAllParameters.
 * DisconnectGUIHost detaches the container before freeing the host wrappers, so the derived view
 * leaves the container while the connection still exists. Most of the other virtual methods are
 * defaults that do nothing.
 */
#include "AAX_CEffectGUI.h"

#include "AAX_CString.h"
#include "AAX_Errors.h"
#include "AAX_PlugInHooks.h"
#include "AAX_UIDs.h"
#include "AAX_VController.h"
#include "AAX_VTransport.h"
#include "AAX_VViewContainer.h"

AAX_CEffectGUI::AAX_CEffectGUI()
    : mControllerWrapper (nullptr)
    , mViewContainerWrapper (nullptr)
    , mTransportWrapper (nullptr)
{
}

AAX_CEffectGUI::~AAX_CEffectGUI()
{
    // The derived part is gone: its detach hook cannot run any more.
    delete mViewContainerWrapper;
    mViewContainerWrapper = nullptr;
    DeleteHostWrappers();
}

// Each pointer is nulled after deletion, so a second call deletes nothing twice.
void AAX_CEffectGUI::DeleteHostWrappers() noexcept
{
    mHostEffectParameters.ReleaseAndClear();
    delete mControllerWrapper;
    mControllerWrapper = nullptr;
    delete mTransportWrapper;
    mTransportWrapper = nullptr;
}

AAX_Result AAX_CEffectGUI::ConnectGUIHost (IACFUnknown* hostUnknown)
{
    // A second connection replaces the first one's wrappers instead of losing them.
    DeleteHostWrappers();

    // The controller wrapper is made even for a null host and stays until the next disconnect or
    // destruction; a null host then gets NOT_INITIALIZED, with no transport and no view contents.
    mControllerWrapper = new AAX_VController (hostUnknown);

    if (hostUnknown == nullptr)
        return AAX_ERROR_NOT_INITIALIZED;

    // Holds a reference on the host's effect-parameters interface when the query finds one;
    // RefreshAllParameters and GetEffectParameters depend on it.
    AcquireByQuery (hostUnknown, AAX_IID_EffectParameters, mHostEffectParameters);
    mTransportWrapper = new AAX_VTransport (hostUnknown);

    CreateViewContents();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::DisconnectGUIHost()
{
    if (mViewContainerWrapper != nullptr)
        AttachViewContainer (nullptr);

    DeleteHostWrappers();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::Reserved5()
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::AttachViewContainer (IACFUnknown* viewContainer)
{
    if (viewContainer == nullptr)
    {
        // Detaching calls DeleteViewContainer even when no container was attached.
        DeleteViewContainer();
        delete mViewContainerWrapper;
        mViewContainerWrapper = nullptr;
        return AAX_SUCCESS;
    }

    // The new wrapper is made before the old one goes.
    auto* attached = new AAX_VViewContainer (viewContainer);

    // The view still attached to the old container must leave it before the container goes.
    if (mViewContainerWrapper != nullptr)
    {
        DeleteViewContainer();
        delete mViewContainerWrapper;
    }

    mViewContainerWrapper = attached;
    // Once the view sits in the new container, each parameter id the host names is passed to
    // ParameterUpdated.
    CreateViewContainer();
    RefreshAllParameters();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::GetViewSize (AAX_Point*) const
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::Reserved8()
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::HostIdle()
{
    AAX_PlugInHooks::RunGUIIdle();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::ParameterUpdated (AAX_CParamID)
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::Reserved11()
{
    return AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_CEffectGUI::SetControlHighlightInfo (AAX_CParamID, AAX_CBoolean, AAX_EHighlightColor)
{
    return AAX_SUCCESS;
}

void AAX_CEffectGUI::RefreshAllParameters()
{
    // Without a connected effect-parameters interface, no parameter is refreshed.
    if (! mHostEffectParameters)
        return;

    int32_t count = 0;

    if (mHostEffectParameters->CountParameters (&count) != AAX_SUCCESS || count < 0)
        return;

    for (int32_t index = 0; index < count; ++index)
    {
        // An id that the host cannot give is skipped.
        AAX_CString id ("");

        if (mHostEffectParameters->GetParameterIdAt (index, &id) == AAX_SUCCESS)
            ParameterUpdated (id.Get());
    }
}

AAX_IEffectParameters* AAX_CEffectGUI::GetEffectParameters()
{
    // Null before a connection, or when the host object is not an AAX_IEffectParameters.
    return dynamic_cast<AAX_IEffectParameters*> (mHostEffectParameters.Get());
}

const AAX_IEffectParameters* AAX_CEffectGUI::GetEffectParameters() const
{
    return dynamic_cast<const AAX_IEffectParameters*> (mHostEffectParameters.Get());
}

AAX_IViewContainer* AAX_CEffectGUI::GetViewContainer()
{
    return mViewContainerWrapper;
}

const AAX_IViewContainer* AAX_CEffectGUI::GetViewContainer() const
{
    return mViewContainerWrapper;
}

AAX_EViewContainer_Type AAX_CEffectGUI::GetViewContainerType()
{
    return mViewContainerWrapper != nullptr ? mViewContainerWrapper->QueryViewType() : AAX_eViewContainer_Type_NULL;
}

void* AAX_CEffectGUI::GetViewContainerPtr()
{
    return mViewContainerWrapper != nullptr ? mViewContainerWrapper->QueryNativeView() : nullptr;
}

AAX_IController* AAX_CEffectGUI::Controller()
{
    return mControllerWrapper;
}

const AAX_IController* AAX_CEffectGUI::Controller() const
{
    return mControllerWrapper;
}

AAX_ITransport* AAX_CEffectGUI::Transport()
{
    return mTransportWrapper;
}

const AAX_ITransport* AAX_CEffectGUI::Transport() const
{
    return mTransportWrapper;
}
