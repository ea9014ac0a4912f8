// roundtrip: a state through a saved project and back into a fresh instance.

#include "Command.h"
#include "PluginHost.h"

namespace
{
// Hands the plug-in a state of its own, saves it the way the host saves a project, restores that
// into a fresh instance and writes what the fresh instance then holds.
int run (const Arguments& args)
{
    juce::MemoryBlock pluginState;

    if (! juce::File (args.get ("input")).loadFileAsData (pluginState))
        return fail ("cannot read the state");

    auto first = openPlugin (args);

    if (first.instance == nullptr)
        return fail (first.error);

    if (! PluginHost::setPluginState (*first.instance, pluginState))
        return fail ("the format refused the state");

    juce::MemoryBlock project;
    first.instance->getStateInformation (project);
    first.instance.reset();

    Arguments fresh = args;
    fresh.settings.clear();
    auto second = openPlugin (fresh);

    if (second.instance == nullptr)
        return fail (second.error);

    second.instance->setStateInformation (project.getData(), (int) project.getSize());
    printParameters (*second.instance);
    return writeState (args, PluginHost::getPluginState (*second.instance));
}
} // namespace

const Command Commands::roundTrip {
    "roundtrip",
    "  roundtrip                 --input F --output F: state in, saved by the host, restored into a fresh instance\n",
    run
};
