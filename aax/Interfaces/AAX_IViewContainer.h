#pragma once

#include "AAX_Enums.h"

/** The host's view container: the native window area in which the plug-in draws. */
class AAX_IViewContainer
{
public:
    virtual ~AAX_IViewContainer() = default;

    virtual AAX_EViewContainer_Type QueryViewType() = 0;                                   // slot 1
    virtual void* QueryNativeView() = 0;                                                   // slot 2
    virtual AAX_Result GetModifiers (uint32_t* outModifiers) = 0;                          // slot 3
    virtual AAX_Result Reserved4() = 0;                                                    // slot 4
    virtual AAX_Result HandleParameterMouseDown (AAX_CParamID id, uint32_t modifiers) = 0; // slot 5
    virtual AAX_Result HandleParameterMouseDrag (AAX_CParamID id, uint32_t modifiers) = 0; // slot 6
    virtual AAX_Result HandleParameterMouseUp (AAX_CParamID id, uint32_t modifiers) = 0;   // slot 7
    virtual AAX_Result SetViewSize (const AAX_Point& size) = 0;                            // slot 8
    virtual AAX_Result Reserved9() = 0;                                                    // slot 9
    virtual AAX_Result Reserved10() = 0;                                                   // slot 10
};
