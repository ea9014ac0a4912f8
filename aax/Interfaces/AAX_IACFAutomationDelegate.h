#pragma once

#include "AAX.h"

/** The host's automation service: the parameters attach to it, ask it for value changes inside
    touches and post the values that they take.
*/
class AAX_IACFAutomationDelegate : public IACFUnknown
{
public:
    virtual AAX_Result AttachId (AAX_CParamID id) = 0;                        // slot 3
    virtual AAX_Result DetachId (AAX_CParamID id) = 0;                        // slot 4
    virtual AAX_Result RequestValue (AAX_CParamID id, double normalized) = 0; // slot 5
    virtual AAX_Result PostValue (AAX_CParamID id, double normalized) = 0;    // slot 6
    virtual AAX_Result BeginTouch (AAX_CParamID id) = 0;                      // slot 7
    virtual AAX_Result EndTouch (AAX_CParamID id) = 0;                        // slot 8
    virtual AAX_Result Reserved9() = 0;                                       // slot 9

protected:
    ~AAX_IACFAutomationDelegate() = default;
};
