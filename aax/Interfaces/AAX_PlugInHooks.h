#pragma once

#include <cstdint>

/** What the plug-in built on this library adds to the library's own work, without the library
    knowing the framework. The plug-in sets each hook once while its library loads; a hook that
    is not set does nothing.
*/
namespace AAX_PlugInHooks
{
/** Counts the plug-in's own threads that may still run code of the library's module. */
using CountFunction = int32_t (*)();
/** Runs on the thread of the host's regular GUI call. */
using IdleFunction = void (*)();

/** ACFCanUnloadNow adds this count to the live objects. */
void SetRunningThreadCounter (CountFunction counter) noexcept;
/** Every effect-GUI object's HostIdle (slot 9) runs this. */
void SetGUIIdleHandler (IdleFunction handler) noexcept;

int32_t CountRunningThreads() noexcept;
void RunGUIIdle();
} // namespace AAX_PlugInHooks
