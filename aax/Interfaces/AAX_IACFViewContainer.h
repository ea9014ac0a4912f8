#pragma once

#include "AAX_Enums.h"

/** The host's view container: the native window area that it gives the plug-in's view. Two
    versions of one interface; the second continues the first one's slots.
*/
class AAX_IACFViewContainer : public IACFUnknown
{
public:
    virtual int32_t GetType() = 0;                                                         // slot 3: AAX_EViewContainer_Type
    virtual void* GetPtr() = 0;                                                            // slot 4: the native view
    virtual AAX_Result GetModifiers (uint32_t* outModifiers) = 0;                          // slot 5
    virtual AAX_Result Reserved6() = 0;                                                    // slot 6
    virtual AAX_Result HandleParameterMouseDown (AAX_CParamID id, uint32_t modifiers) = 0; // slot 7
    virtual AAX_Result HandleParameterMouseDrag (AAX_CParamID id, uint32_t modifiers) = 0; // slot 8
    virtual AAX_Result HandleParameterMouseUp (AAX_CParamID id, uint32_t modifiers) = 0;   // slot 9

protected:
    ~AAX_IACFViewContainer() = default;
};

class AAX_IACFViewContainer_V2 : public AAX_IACFViewContainer
{
public:
    virtual AAX_Result SetViewSize (const AAX_Point& size) = 0; // slot 10
    virtual AAX_Result Reserved11() = 0;                        // slot 11
    virtual AAX_Result Reserved12() = 0;                        // slot 12

protected:
    ~AAX_IACFViewContainer_V2() = default;
};
