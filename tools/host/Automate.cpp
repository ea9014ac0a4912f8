// automate: parameters set from another thread, as a host's automation sets them.

#include "Command.h"
#include "PluginHost.h"
#include "TestSignal.h"

#include <iostream>
#include <thread>

namespace
{
// Sets the parameters from another thread, runs one block of the test signal and writes the
// plug-in's own state. In VST3 the values then reach the plug-in through the processor's parameter
// queue alone, with no message loop to pass them to its controller.
int run (const Arguments& args)
{
    Arguments unset = args;
    unset.settings.clear();
    auto session = openPlugin (unset);

    if (session.instance == nullptr)
        return fail (session.error);

    auto& instance = *session.instance;
    bool applied = false;
    std::thread automation ([&]
                            { applied = PluginHost::applySettings (instance, args.settings, session.error); });
    automation.join();

    if (! applied)
        return fail (session.error);

    PluginHost::prepare (instance, 44100.0, 512);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    TestSignal::fill (block, 44100.0);
    instance.processBlock (block, midi);
    instance.releaseResources();
    std::cout << "finite: " << (TestSignal::allFinite (block) ? 1 : 0) << std::endl;

    return writeState (args, PluginHost::getPluginState (instance));
}
} // namespace

const Command Commands::automate {
    "automate",
    "  automate                  --output F --set Name=value...: set from another thread, one block, the state\n",
    run
};
