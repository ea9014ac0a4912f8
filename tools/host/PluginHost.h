#pragma once

#include <JuceHeader.h>

/** Loads a plug-in file through the framework's own hosting (VST3 bundle or VST2 library)
    and gives the console host and its tests the few things they need from an instance.
*/
namespace PluginHost
{
/** Loads the first plug-in in the file; the format comes from the extension (".vst3" or not). */
std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& file, double sampleRate, int blockSize, juce::String& error);

juce::String formatName (const juce::File& file);

/** Finds a host parameter by its display name; null if there is none. */
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name);

/** Sets parameters from "Name=value" settings (normalised values); false, with the reason in
    error, at the first name the plug-in does not have. */
bool applySettings (juce::AudioPluginInstance& instance, const juce::StringArray& settings, juce::String& error);

/** Gives the main input and output buses the framework's usual layout of that many channels;
    false if the plug-in refuses it. */
bool setMainChannels (juce::AudioPluginInstance& instance, int numChannels);

/** Stereo in and out, at the given rate and largest block. */
void prepare (juce::AudioPluginInstance& instance, double sampleRate, int preparedBlock);

/** Prepares the instance as it is laid out, once what processing in blocks of up to
    largestBlock samples takes on both sides has been found free; false, with the reason, where
    the memory is not there. */
bool prepareWithin (juce::AudioPluginInstance& instance, double sampleRate, int preparedBlock, int largestBlock, juce::String& error);

/** The plug-in's own state block, read and written through the format's interface
    (the VST3 component state, the VST2 chunk) rather than the host's wrapping of it. */
juce::MemoryBlock getPluginState (juce::AudioPluginInstance& instance);
bool setPluginState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state);

/** Runs a whole signal through the instance in blocks of the given size. Channel-major samples. */
template <typename Sample>
void process (juce::AudioPluginInstance& instance, juce::AudioBuffer<Sample>& signal, int blockSize, bool bypassed);
/** Single precision through a VST2 plug-in's own process call, handing it one buffer for both
    outputs as hosts do for outputs they do not use; the left output comes back in both channels.
    False for other formats. */
bool processIntoOneOutput (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& signal, int blockSize);
} // namespace PluginHost
