#pragma once

#include <JuceHeader.h>

/** The console host's audio files, in the framework's formats chosen by the file's extension:
    WAV and AIFF everywhere, FLAC and Ogg Vorbis where the build has their libraries. */
namespace AudioFiles
{
struct Audio
{
    juce::AudioBuffer<double> signal;
    double sampleRate = 0.0;
    int bitsPerSample = 0; // 32 for floating-point files
};

/** Reads a whole file; false, with the reason in error, for a file it cannot read. */
bool read (const juce::File& file, Audio& audio, juce::String& error);

/** Whether write() knows the type of the file's extension; false, with the reason in error, if not. */
bool knowsType (const juce::File& file, juce::String& error);

/** Writes a file of the extension's type, with the given bit depth where that type has it and
    its deepest otherwise; an existing file is replaced only once the new one is complete. */
bool write (const juce::File& file, const Audio& audio, juce::String& error);

/** The extensions it knows, for the usage text and messages. */
juce::String knownExtensions();
} // namespace AudioFiles
