/*
 * Holds two optional callbacks in atomics; while a callback is unset, CountRunningThreads answers
 * 0 and RunGUIIdle does nothing.
 */
#include "AAX_PlugInHooks.h"

#include <atomic>

namespace
{
std::atomic<AAX_PlugInHooks::CountFunction> gThreadCounter { nullptr };
std::atomic<AAX_PlugInHooks::IdleFunction> gIdleHandler { nullptr };
} // namespace

void AAX_PlugInHooks::SetRunningThreadCounter (CountFunction counter) noexcept
{
    gThreadCounter = counter;
}

void AAX_PlugInHooks::SetGUIIdleHandler (IdleFunction handler) noexcept
{
    gIdleHandler = handler;
}

int32_t AAX_PlugInHooks::CountRunningThreads() noexcept
{
    // Loading once means a concurrent reset to null cannot slip in between the check and the call.
    const auto counter = gThreadCounter.load();
    return counter != nullptr ? counter() : 0;
}

void AAX_PlugInHooks::RunGUIIdle()
{
    if (const auto handler = gIdleHandler.load())
        handler();
}
