#pragma once

#include "AAX.h"

class AAX_ICollection;

/** Registers the plug-in: wraps the host's collection, has the effect described into it and hands
    the host the plug-in definition that its collection exposes. Turns every exception into a
    result code with one error trace.
*/
AAX_Result AAXRegisterPlugin (IACFUnknown* hostUnknown, IACFPluginDefinition** outDefinition);

/** Creates the host services for a host unknown, or deletes them for null. */
void UpdateGlobalHostServices (IACFUnknown* hostUnknown);
