#pragma once

#include <JuceHeader.h>

#include <functional>

namespace juce
{
// The framework's one-step message dispatch, as its plug-in wrappers use it: our programs and
// tests are built without modal loops, so they drive the message loop with it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** The framework's message loop run by hand, a step at a time. */
namespace MessageLoop
{
/** Runs the message loop for a while. */
inline void runMessageLoop (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    do
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }

        juce::Thread::sleep (1);
    } while (juce::Time::getMillisecondCounter() < end);
}

/** Runs the framework's pending messages until the condition holds, for at most timeoutMs;
    returns the condition.
*/
inline bool dispatchMessagesUntil (const std::function<bool()>& condition, int timeoutMs = 10000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}
} // namespace MessageLoop
