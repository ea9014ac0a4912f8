/*
 * Declares the host's automation calls keyed by parameter id. These calls register and unregister
 * the id, request or post normalized values, and bracket a user gesture with begin and end touch.
 */
#pragma once

#include "AAX.h"

/** The host's automation service for parameters. */
class AAX_IAutomationDelegate
{
public:
    virtual ~AAX_IAutomationDelegate() = default;

    virtual AAX_Result AttachId (AAX_CParamID id) = 0;                        // slot 1
    virtual AAX_Result DetachId (AAX_CParamID id) = 0;                        // slot 2
    virtual AAX_Result RequestValue (AAX_CParamID id, double normalized) = 0; // slot 3
    virtual AAX_Result PostValue (AAX_CParamID id, double normalized) = 0;    // slot 4
    virtual AAX_Result BeginTouch (AAX_CParamID id) = 0;                      // slot 5
    virtual AAX_Result EndTouch (AAX_CParamID id) = 0;                        // slot 6
    virtual AAX_Result Reserved7() = 0;                                       // slot 7
};
