#include "Command.h"

#include "PluginHost.h"

#include <iostream>

bool Arguments::readCommonOptions()
{
    for (int i = 0; i < words.size(); ++i)
    {
        const auto& word = words[i];

        if (word == "--bypass")
            bypass = true;
        else if (word == "--shared-output")
            sharedOutput = true;
        else if (word == "--raw")
            raw = true;
        else if (word == "--set" && i + 1 < words.size())
            settings.add (words[++i]);
        else if (word.startsWith ("--") && i + 1 < words.size())
            options.set (word.substring (2), words[++i]);
        else
            return false;
    }

    return true;
}

juce::String Arguments::get (const juce::String& key, const juce::String& fallback) const
{
    return options.containsKey (key) ? options[key] : fallback;
}

//==============================================================================
int fail (const juce::String& message)
{
    std::cerr << "quorvel_host: " << message << std::endl;
    return 1;
}

PluginSession openPlugin (const Arguments& args, double sampleRate, int blockSize)
{
    PluginSession session;
    session.instance = PluginHost::load (args.plugin, sampleRate, blockSize, session.error);

    if (session.instance != nullptr && ! PluginHost::applySettings (*session.instance, args.settings, session.error))
        session.instance.reset();

    return session;
}

void printParameters (juce::AudioPluginInstance& instance)
{
    for (auto* parameter : instance.getParameters())
    {
        std::cout << "parameter: " << parameter->getName (256)
                  << " | default=" << parameter->getDefaultValue()
                  << " | value=" << parameter->getValue()
                  << " | text=" << parameter->getCurrentValueAsText()
                  << " | half=" << parameter->getText (0.5f, 256)
                  << " | steps=" << parameter->getNumSteps()
                  << std::endl;
    }
}

int writeState (const Arguments& args, const juce::MemoryBlock& state)
{
    return juce::File (args.get ("output")).replaceWithData (state.getData(), state.getSize()) ? 0 : fail ("cannot write the state");
}
