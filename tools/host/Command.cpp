/*
 * Shared helpers for the console host's commands. readCommonOptions fills the Arguments fields
 * that the other helpers read through get(): openPlugin takes the --set settings, readBlockSize
 * takes a named option, and writeState takes --output.
 */
#include "Command.h"

#include "OutputFile.h"
#include "PluginHost.h"

#include <iostream>

bool Arguments::readCommonOptions()
{
    // Flags take no value, while --set and any other --name take the next word. A --name as the
    // last word, or a word not starting with --, stops reading with false. A repeated --name keeps
    // its last value; repeated --set words accumulate in order.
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

    // If any setting fails, the instance is dropped and only the error is kept, so a returned
    // instance has had every setting applied.
    if (session.instance != nullptr && ! PluginHost::applySettings (*session.instance, args.settings, session.error))
        session.instance.reset();

    return session;
}

bool readBlockSize (const Arguments& args, const juce::String& key, int fallback, int& blockSize, juce::String& error)
{
    const auto text = args.get (key, juce::String (fallback));
    juce::int64 value = 0;

    // Only digits are taken, and the loop stops once the value passes the maximum, so it cannot
    // overflow. For example, "99999999" passes 1048576 at its seventh digit and falls to 0. An
    // empty text, a sign or any other character also leaves 0, which the range check rejects.
    for (auto c : text)
    {
        if (c < '0' || c > '9' || value > maximumBlockSize)
        {
            value = 0;
            break;
        }

        value = value * 10 + (c - '0');
    }

    if (value < 1 || value > maximumBlockSize)
    {
        error = "block sizes start at 1 and end at " + juce::String (maximumBlockSize) + " (--" + key + " " + text + ")";
        return false;
    }

    blockSize = (int) value;
    return true;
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
    juce::String error;
    // The exit code is 0 when the file is replaced, otherwise 1 with the reason printed.
    return OutputFile::replaceWithData (juce::File (args.get ("output")), state.getData(), state.getSize(), error) ? 0 : fail ("cannot write the state: " + error);
}
