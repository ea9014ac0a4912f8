#include "AudioFiles.h"

#include <limits>

namespace AudioFiles
{
namespace
{
struct Formats
{
    Formats()
    {
        manager.registerBasicFormats();
    }

    juce::AudioFormat* forFile (const juce::File& file, juce::String& error)
    {
        if (auto* format = manager.findFormatForFileExtension (file.getFileExtension()))
            return format;

        error = file.getFullPathName() + ": no audio file type has the extension \"" + file.getFileExtension() + "\" (known: " + knownExtensions() + "; raw doubles need --raw)";
        return nullptr;
    }

    juce::AudioFormatManager manager;
};
} // namespace

bool read (const juce::File& file, Audio& audio, juce::String& error)
{
    Formats formats;
    auto* format = formats.forFile (file, error);

    if (format == nullptr)
        return false;

    auto stream = file.existsAsFile() ? file.createInputStream() : nullptr;

    if (stream == nullptr)
    {
        error = "cannot open " + file.getFullPathName();
        return false;
    }

    std::unique_ptr<juce::AudioFormatReader> reader (format->createReaderFor (stream.release(), true));

    if (reader == nullptr || reader->numChannels == 0 || reader->sampleRate <= 0.0)
    {
        error = file.getFullPathName() + " is not a " + format->getFormatName() + " that can be read";
        return false;
    }

    if (reader->lengthInSamples > std::numeric_limits<int>::max())
    {
        error = file.getFullPathName() + " is too long";
        return false;
    }

    const auto numSamples = (int) reader->lengthInSamples;
    juce::AudioBuffer<float> samples ((int) reader->numChannels, numSamples);

    if (! reader->read (&samples, 0, numSamples, 0, true, true))
    {
        error = "cannot read the samples of " + file.getFullPathName();
        return false;
    }

    audio.signal.makeCopyOf (samples);
    audio.sampleRate = reader->sampleRate;
    audio.bitsPerSample = (int) reader->bitsPerSample;
    return true;
}

bool knowsType (const juce::File& file, juce::String& error)
{
    Formats formats;
    return formats.forFile (file, error) != nullptr;
}

bool write (const juce::File& file, const Audio& audio, juce::String& error)
{
    Formats formats;
    auto* format = formats.forFile (file, error);

    if (format == nullptr)
        return false;

    const auto depths = format->getPossibleBitDepths();
    const int bits = depths.contains (audio.bitsPerSample) || depths.isEmpty() ? audio.bitsPerSample : depths.getLast();
    const int numChannels = audio.signal.getNumChannels();
    // Compressed formats get their best quality: lossless ones are lossless at every setting.
    const int quality = juce::jmax (0, format->getQualityOptions().size() - 1);

    juce::TemporaryFile temporary (file);
    auto stream = temporary.getFile().createOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer;

    if (stream != nullptr && stream->openedOk())
        writer.reset (format->createWriterFor (stream.get(), audio.sampleRate, (unsigned int) numChannels, bits, {}, quality));

    if (writer == nullptr)
    {
        error = "cannot write " + juce::String (numChannels) + "-channel audio at " + juce::String (audio.sampleRate) + " Hz to " + file.getFullPathName() + " as " + format->getFormatName();
        return false;
    }

    auto* written = stream.release();
    juce::AudioBuffer<float> samples;
    samples.makeCopyOf (audio.signal);
    bool ok = writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples());
    written->flush();
    ok = ok && written->getStatus().wasOk();
    writer.reset();

    if (! ok || ! temporary.overwriteTargetFileWithTemporary())
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }

    return true;
}

juce::String knownExtensions()
{
    Formats formats;
    juce::StringArray extensions;

    for (auto* format : formats.manager)
        extensions.addArray (format->getFileExtensions());

    extensions.removeDuplicates (true);
    return extensions.joinIntoString (" ");
}
} // namespace AudioFiles
