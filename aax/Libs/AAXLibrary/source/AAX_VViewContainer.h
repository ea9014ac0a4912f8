#pragma once

#include "AAX_IACFViewContainer.h"
#include "AAX_IViewContainer.h"
#include "ACF/InterfaceHolder.h"

/** The host's view container for the GUI object and the framework. Holds references of its own to
    the versions that the host object offers and gives them back when it is deleted; whoever hands
    it the object keeps its own reference. Without the first version the view is of no type and
    has no native view; operations of a missing version answer -20009.
*/
class AAX_VViewContainer final : public AAX_IViewContainer
{
public:
    /** Without a host view container every holder stays null. */
    explicit AAX_VViewContainer (IACFUnknown* hostViewContainer);
    ~AAX_VViewContainer() override;

    AAX_EViewContainer_Type QueryViewType() override;
    void* QueryNativeView() override;
    AAX_Result GetModifiers (uint32_t* outModifiers) override;
    AAX_Result Reserved4() override;
    AAX_Result HandleParameterMouseDown (AAX_CParamID id, uint32_t modifiers) override;
    AAX_Result HandleParameterMouseDrag (AAX_CParamID id, uint32_t modifiers) override;
    AAX_Result HandleParameterMouseUp (AAX_CParamID id, uint32_t modifiers) override;
    AAX_Result SetViewSize (const AAX_Point& size) override;
    AAX_Result Reserved9() override;
    AAX_Result Reserved10() override;

private:
    // In order of acquisition: destruction gives the references back newest first.
    InterfaceHolder<AAX_IACFViewContainer> mIViewContainer;
    InterfaceHolder<AAX_IACFViewContainer_V2> mIViewContainerV2;

    AAX_VViewContainer (const AAX_VViewContainer&) = delete;
    AAX_VViewContainer& operator= (const AAX_VViewContainer&) = delete;
};
