#include "MessagePump.h"

#include <JuceHeader.h>

static_assert (JUCE_MAJOR_VERSION == 7 && JUCE_MINOR_VERSION == 0 && JUCE_BUILDNUMBER == 5,
               "the message loop's step below is declared as JUCE 7.0.5 defines it: check it against this version's first");

namespace juce
{
// The framework's own step of its Linux message loop (juce_linux_Messaging.cpp), which its
// plug-in wrappers drive the same way.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

void runPendingMessages()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr || ! messageManager->isThisTheMessageThread())
        return;

    // Bounded, so that messages which post further messages cannot keep the host's call forever.
    constexpr int maxEventBatches = 64;

    for (int batch = 0; batch < maxEventBatches; ++batch)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            return;
}
