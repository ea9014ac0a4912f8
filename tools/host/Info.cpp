// info: what a host learns of the plug-in when it scans it.

#include "Command.h"

#include <iostream>

namespace
{
// Opens the plug-in with the command's arguments, prints its description and main buses one "key:
// value" line each, then its parameters.
int run (const Arguments& args)
{
    auto session = openPlugin (args);

    // A null instance means loading failed; session.error carries the reason to fail, which gives
    // the exit code.
    if (session.instance == nullptr)
        return fail (session.error);

    auto& instance = *session.instance;
    const auto description = instance.getPluginDescription();
    // Only bus 0 on each side is named, and a side without any bus prints an empty name instead of
    // reaching for a bus that is not there. Double precision prints as 1 or 0.
    std::cout << "name: " << description.name << std::endl
              << "maker: " << description.manufacturerName << std::endl
              << "version: " << description.version << std::endl
              << "format: " << description.pluginFormatName << std::endl
              << "category: " << description.category << std::endl
              << "inputs: " << instance.getTotalNumInputChannels() << std::endl
              << "outputs: " << instance.getTotalNumOutputChannels() << std::endl
              << "input bus: " << (instance.getBusCount (true) > 0 ? instance.getBus (true, 0)->getName() : juce::String()) << std::endl
              << "output bus: " << (instance.getBusCount (false) > 0 ? instance.getBus (false, 0)->getName() : juce::String()) << std::endl
              << "double precision: " << (instance.supportsDoublePrecisionProcessing() ? 1 : 0) << std::endl;
    printParameters (instance);
    return 0;
}
} // namespace

// Main finds this entry by its name, "info", and prints its usage line with the others.
const Command Commands::info {
    "info",
    "  info                      name, maker, version, buses and parameters\n",
    run
};
