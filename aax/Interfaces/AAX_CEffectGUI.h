#pragma once

#include "AAX_IController.h"
#include "AAX_IEffectGUI.h"
#include "AAX_IEffectParameters.h"
#include "AAX_ITransport.h"
#include "AAX_IViewContainer.h"
#include "ACF/InterfaceHolder.h"

class AAX_VController;
class AAX_VTransport;
class AAX_VViewContainer;

/** Base class of the plug-in's GUI object: connected to the host, given the host's view
    container, and building its view through the hooks that the derived class supplies.
*/
class AAX_CEffectGUI : public AAX_IEffectGUI
{
public:
    AAX_CEffectGUI();
    ~AAX_CEffectGUI() override;

    AAX_Result ConnectGUIHost (IACFUnknown* hostUnknown) override;
    AAX_Result DisconnectGUIHost() override;
    AAX_Result Reserved5() override;
    AAX_Result AttachViewContainer (IACFUnknown* viewContainer) override;
    AAX_Result GetViewSize (AAX_Point* outSize) const override;
    AAX_Result Reserved8() override;
    /** Runs the plug-in's idle handler (AAX_PlugInHooks), which keeps its view alive where the
        host pumps nothing for it.
    */
    AAX_Result HostIdle() override;
    AAX_Result ParameterUpdated (AAX_CParamID id) override;
    AAX_Result Reserved11() override;
    AAX_Result SetControlHighlightInfo (AAX_CParamID id, AAX_CBoolean isHighlighted, AAX_EHighlightColor colour) override;

    /** Builds the view's contents; called on connection and before a view is attached. */
    virtual void CreateViewContents() = 0;
    /** A view container has been attached. */
    virtual void CreateViewContainer() = 0;
    /** The view container is going away. */
    virtual void DeleteViewContainer() = 0;
    /** Tells ParameterUpdated about every parameter of the connected effect, in its order. */
    virtual void RefreshAllParameters();

    /** The effect-parameters object that the host connected, when it is one of this library's;
        null for any other object.
    */
    AAX_IEffectParameters* GetEffectParameters();
    const AAX_IEffectParameters* GetEffectParameters() const;
    AAX_IViewContainer* GetViewContainer();
    const AAX_IViewContainer* GetViewContainer() const;
    AAX_EViewContainer_Type GetViewContainerType();
    void* GetViewContainerPtr();
    AAX_IController* Controller();
    const AAX_IController* Controller() const;
    AAX_ITransport* Transport();
    const AAX_ITransport* Transport() const;

protected:
    AAX_VController* mControllerWrapper;
    InterfaceHolder<AAX_IACFEffectParameters> mHostEffectParameters;
    AAX_VViewContainer* mViewContainerWrapper;
    AAX_VTransport* mTransportWrapper;

private:
    void DeleteHostWrappers() noexcept;

    AAX_CEffectGUI (const AAX_CEffectGUI&) = delete;
    AAX_CEffectGUI& operator= (const AAX_CEffectGUI&) = delete;
};
