// A small console host: loads the built plug-in through the framework's own hosting and
// describes it, runs audio through it, moves its state and puts it through the checks a
// plug-in validator makes. The tests drive it; tools/build.sh runs its demo.
// Each command lives in a file of its own; this file only finds the one that was asked for.

#include "AudioFiles.h"
#include "Command.h"

#include <iostream>

namespace
{
// In the order of the usage text.
const Command* const commands[] = {
    &Commands::info,
    &Commands::parameters,
    &Commands::process,
    &Commands::getState,
    &Commands::roundTrip,
    &Commands::automate,
    &Commands::check,
    &Commands::demo,
    &Commands::bench,
#if QUORVEL_HOST_SNAPSHOT
    &Commands::snapshot,
#endif
};

const Command* find (const juce::String& name)
{
    for (const auto* command : commands)
        if (name == command->name)
            return command;

    return nullptr;
}

int printUsage()
{
    juce::String usage = "usage: quorvel_host <command> <plug-in file> [options]\n";

    for (const auto* command : commands)
        usage << command->usage;

    std::cerr << usage.replace ("%EXTENSIONS%", AudioFiles::knownExtensions());
    return 2;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray list;

    for (int i = 1; i < argc; ++i)
        list.add (juce::String::fromUTF8 (argv[i]));

    const auto* command = find (list[0]);

    if (command != nullptr && command->beforeFramework != nullptr)
        command->beforeFramework();

    juce::ScopedJuceInitialiser_GUI framework;

    if (command == nullptr || list.size() < 2)
        return printUsage();

    Arguments args;
    args.command = list[0];
    args.plugin = juce::File::getCurrentWorkingDirectory().getChildFile (list[1]);
    args.words = juce::StringArray (list.begin() + 2, list.size() - 2);

    if (! command->readsOwnOptions && ! args.readCommonOptions())
        return printUsage();

    if (! args.plugin.exists())
        return fail ("no such file: " + args.plugin.getFullPathName());

    return command->run (args);
}
