#pragma once

#include <JuceHeader.h>

/** What a console host command is given: the plug-in file and the options after it. */
struct Arguments
{
    juce::String command;
    juce::File plugin;
    juce::StringArray words; // everything after the plug-in file, as given

    // The options most commands share, read from the words by readCommonOptions().
    juce::StringPairArray options; // "--name value"
    juce::StringArray settings;    // "--set Name=value", applied in order
    bool bypass = false;
    bool sharedOutput = false;
    bool raw = false;

    /** False at a word that is no common option. */
    bool readCommonOptions();

    juce::String get (const juce::String& key, const juce::String& fallback = {}) const;
};

/** One command of the console host, as the dispatch table in Main.cpp lists it. */
struct Command
{
    const char* name;
    /** Its lines in the usage text; "%EXTENSIONS%" stands for the audio file types. */
    const char* usage;
    int (*run) (const Arguments&);
    /** True for a command that reads Arguments::words itself, in order. */
    bool readsOwnOptions = false;
    /** What has to happen before the framework starts, or null. */
    void (*beforeFramework)() = nullptr;
};

/** The commands, each in a file of its own. */
namespace Commands
{
extern const Command info, parameters, process, getState, roundTrip, automate, check, demo, bench;
#if QUORVEL_HOST_SNAPSHOT
extern const Command snapshot;
#endif
} // namespace Commands

//==============================================================================
// What the commands share.

/** Prints the message on the error stream; returns the exit code of a failed command. */
int fail (const juce::String& message);

/** A loaded instance with the command's --set settings applied, or the reason there is none. */
struct PluginSession
{
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String error;
};

PluginSession openPlugin (const Arguments& args, double sampleRate = 44100.0, int blockSize = 512);

/** The largest block the console host prepares a plug-in for: what processing in blocks of
    this size takes on both sides (the framework's hosting and plug-in wrappers keep buffers of
    the prepared size in both precisions) is about 64 bytes a channel and sample, 128 MB in
    stereo, and no host asks for more. */
constexpr int maximumBlockSize = 1 << 20;

/** A block size option, or the fallback where it is not given; false, with the reason in
    error, for anything but a whole number from 1 to maximumBlockSize. */
bool readBlockSize (const Arguments& args, const juce::String& key, int fallback, int& blockSize, juce::String& error);

/** One line per host parameter: name, default, value, texts and steps. */
void printParameters (juce::AudioPluginInstance& instance);

/** Writes a state block to the --output file; the command's exit code. */
int writeState (const Arguments& args, const juce::MemoryBlock& state);
