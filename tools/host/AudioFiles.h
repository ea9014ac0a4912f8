#pragma once

#include "FileHeaders.h"
#include "OutputFile.h"

/** The console host's audio files, in the framework's formats chosen by the file's extension:
    WAV and AIFF everywhere, FLAC and Ogg Vorbis where the build has their libraries. Both sides
    go a block at a time, so that a file of any length takes the same memory. */
namespace AudioFiles
{
/** A file read from its start to its end. */
class Reader
{
public:
    /** Opens the file and checks its header; false, with the reason in error, for a file it
        cannot read, before any sample is read. */
    bool open (const juce::File& file, juce::String& error);

    int getNumChannels() const
    {
        return (int) reader->numChannels;
    }

    double getSampleRate() const
    {
        return reader->sampleRate;
    }

    /** 32 for floating-point files. */
    int getBitsPerSample() const
    {
        return (int) reader->bitsPerSample;
    }

    juce::int64 getNumFrames() const
    {
        return reader->lengthInSamples;
    }

    /** The next numFrames frames into the start of each channel; false, with the reason, if the
        file turns out to hold less than its header said. */
    bool read (juce::AudioBuffer<double>& destination, int numFrames, juce::String& error);

private:
    juce::File file;
    std::unique_ptr<juce::AudioFormatReader> reader;
    FileHeaders::SplicedStream* spliced = nullptr; // owned by the reader, for WAV and AIFF
    juce::AudioBuffer<float> samples;
    juce::int64 position = 0;
};

/** Whether Writer knows the type of the file's extension; false, with the reason in error, if not. */
bool knowsType (const juce::File& file, juce::String& error);

/** A file of the extension's type, with the given bit depth where that type has it and its
    deepest otherwise, written under a temporary name that replaces an existing file only once
    the new one is complete (OutputFile). */
class Writer
{
public:
    bool open (const juce::File& file, double sampleRate, int numChannels, int bitsPerSample, juce::String& error);

    /** The first numFrames frames of each channel. */
    bool write (const juce::AudioBuffer<double>& source, int numFrames, juce::String& error);

    /** Completes the file and puts it in place; false, with the reason, if any write failed. */
    bool finish (juce::String& error);

private:
    std::unique_ptr<OutputFile> output;
    std::unique_ptr<juce::AudioFormatWriter> writer; // writes through output: goes first
    juce::AudioBuffer<float> samples;
};

/** The extensions it knows, for the usage text and messages. */
juce::String knownExtensions();
} // namespace AudioFiles
