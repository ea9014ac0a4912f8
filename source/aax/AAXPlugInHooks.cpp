// Connects the AAX library's hooks to the plug-in when the AAX plug-in's library is loaded.

#include "MessagePump.h"
#include "UpdateCheck.h"

#include <AAX_PlugInHooks.h>

namespace
{
int32_t countRunningUpdateWorkers()
{
    return static_cast<int32_t> (getNumRunningUpdateWorkers());
}

const bool hooksSet = []
{
    AAX_PlugInHooks::SetRunningThreadCounter (&countRunningUpdateWorkers);
    AAX_PlugInHooks::SetGUIIdleHandler (&runPendingMessages);
    return true;
}();
} // namespace
