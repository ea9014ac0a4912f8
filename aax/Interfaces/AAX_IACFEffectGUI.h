/*
 * Declares, as pure virtual operations in a fixed slot order, the calls a host makes on a
 * plug-in's editor object. These calls connect and disconnect the host, hand over the view
 * container to draw into, and report the view size. The host also uses them for regular idling,
 * for telling the editor that a parameter changed, and for asking it to highlight a control. Slots
 * 0 to 2 belong to the IACFUnknown base, so the editor's own operations start at 3.
 */
#pragma once

#include "AAX_Enums.h"

/** The effect-GUI interface that the host calls on the plug-in's GUI object. */
class AAX_IACFEffectGUI : public IACFUnknown
{
public:
    // Declaration order sets the slot in each trailing comment; adding, removing or reordering any
    // line here, reserved ones included, moves every later slot.
    virtual AAX_Result ConnectGUIHost (IACFUnknown* hostUnknown) = 0;                                                         // slot 3
    virtual AAX_Result DisconnectGUIHost() = 0;                                                                               // slot 4
    virtual AAX_Result Reserved5() = 0;                                                                                       // slot 5
    virtual AAX_Result AttachViewContainer (IACFUnknown* viewContainer) = 0;                                                  // slot 6
    virtual AAX_Result GetViewSize (AAX_Point* outSize) const = 0;                                                            // slot 7
    virtual AAX_Result Reserved8() = 0;                                                                                       // slot 8
    virtual AAX_Result HostIdle() = 0;                                                                                        // slot 9: called regularly by the host
    virtual AAX_Result ParameterUpdated (AAX_CParamID id) = 0;                                                                // slot 10
    virtual AAX_Result Reserved11() = 0;                                                                                      // slot 11
    virtual AAX_Result SetControlHighlightInfo (AAX_CParamID id, AAX_CBoolean isHighlighted, AAX_EHighlightColor colour) = 0; // slot 12

protected:
    // Protected so that no caller can delete the object through this interface.
    ~AAX_IACFEffectGUI() = default;
};
