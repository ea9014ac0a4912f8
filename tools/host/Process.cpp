// process: an audio file through the plug-in, as a host renders a track.

#include "AudioFiles.h"
#include "Command.h"
#include "FilePlatform.h"
#include "PluginHost.h"
#include "SignalFile.h"

#include <algorithm>

namespace
{
// Audio files come in and go out in the type their extension names, at their own rate and
// channel count, a few blocks at a time; --raw takes and gives the bare doubles of SignalFile
// instead, whole.
class Input
{
public:
    // An audio file gives its own rate, channels, bit depth and length, and then --rate and
    // --channels are refused. Raw input defaults to 44100 and 2 channels, and it is read whole
    // here.
    bool open (const Arguments& args, juce::String& error)
    {
        const juce::File input (args.get ("input"));
        raw = args.raw;

        if (! raw)
        {
            if (args.options.containsKey ("rate") || args.options.containsKey ("channels"))
            {
                error = "--rate and --channels describe raw input (--raw); an audio file gives its own";
                return false;
            }

            if (! reader.open (input, error))
                return false;

            numChannels = reader.getNumChannels();
            sampleRate = reader.getSampleRate();
            bitsPerSample = reader.getBitsPerSample();
            numFrames = reader.getNumFrames();
            return true;
        }

        sampleRate = args.get ("rate", "44100").getDoubleValue();

        // Written as "not above zero", so a rate that is missing or fails to parse as a number
        // ends in the same error as a bad file.
        if (! (sampleRate > 0.0) || ! SignalFile::read (input, args.get ("channels", "2").getIntValue(), whole))
        {
            error = "cannot read the raw input " + input.getFullPathName() + " at that rate and channel count";
            return false;
        }

        numChannels = whole.getNumChannels();
        numFrames = whole.getNumSamples();
        return true;
    }

    // For raw input it copies length frames from the current position; the caller never asks past
    // numFrames.
    bool read (juce::AudioBuffer<double>& chunk, int length, juce::String& error)
    {
        if (! raw)
            return reader.read (chunk, length, error);

        for (int channel = 0; channel < numChannels; ++channel)
            chunk.copyFrom (channel, 0, whole, channel, (int) position, length);

        position += length;
        return true;
    }

    int numChannels = 0;
    double sampleRate = 0.0;
    int bitsPerSample = 0;
    juce::int64 numFrames = 0;

private:
    bool raw = false;
    AudioFiles::Reader reader;
    juce::AudioBuffer<double> whole;
    juce::int64 position = 0;
};

// Mirrors Input. An audio file is written through the writer as chunks arrive, at the input's
// rate, channels and bit depth. Raw output collects every chunk in memory and is written once, in
// finish.
class Output
{
public:
    bool open (const Arguments& args, const Input& input, juce::String& error)
    {
        file = juce::File (args.get ("output"));
        raw = args.raw;

        if (! raw)
            return writer.open (file, input.sampleRate, input.numChannels, input.bitsPerSample, error);

        // Sized up front to the whole input, so each write only copies into place.
        whole.setSize (input.numChannels, (int) input.numFrames);
        return true;
    }

    bool write (const juce::AudioBuffer<double>& chunk, int length, juce::String& error)
    {
        if (! raw)
            return writer.write (chunk, length, error);

        for (int channel = 0; channel < whole.getNumChannels(); ++channel)
            whole.copyFrom (channel, (int) position, chunk, channel, 0, length);

        position += length;
        return true;
    }

    // Must come after the last write; the raw file is encoded and replaced only here.
    bool finish (juce::String& error)
    {
        if (! raw)
            return writer.finish (error);

        const auto data = SignalFile::encode (whole);
        return OutputFile::replaceWithData (file, data.getData(), data.getSize(), error);
    }

private:
    bool raw = false;
    juce::File file;
    AudioFiles::Writer writer;
    juce::AudioBuffer<double> whole;
    juce::int64 position = 0;
};

// The order matters: both files are checked before the plug-in loads, the channels are set before
// preparing, and the output is opened only once everything before it has succeeded.
int run (const Arguments& args)
{
    int blockSize = 0, preparedBlock = 0;
    juce::String error;

    // The prepared block defaults to the processing block.
    if (! readBlockSize (args, "block", 512, blockSize, error) || ! readBlockSize (args, "prepare-block", blockSize, preparedBlock, error))
        return fail (error);

    // Any value other than "double" means single precision.
    const bool doublePrecision = args.get ("precision", "single") == "double";
    const juce::File inputFile (args.get ("input")), outputFile (args.get ("output"));
    Input input;

    if (! input.open (args, error) || (! args.raw && ! AudioFiles::knowsType (outputFile, error)))
        return fail (error);

    // The output replaces its file only at the end, but a user who names the input twice, or a
    // link to it, has made a mistake that would cost the input.
    if (FilePlatform::sameFile (inputFile, outputFile))
        return fail ("the output " + outputFile.getFullPathName() + " is the input file; write to another file");

    const int numChannels = input.numChannels;
    const double sampleRate = input.sampleRate;
    auto session = openPlugin (args, sampleRate, preparedBlock);

    if (session.instance == nullptr)
        return fail (session.error);

    auto& instance = *session.instance;

    if (doublePrecision && ! instance.supportsDoublePrecisionProcessing())
        return fail ("the plug-in does not offer double precision");

    if (! PluginHost::setMainChannels (instance, numChannels))
        return fail ("the plug-in does not take " + juce::String (numChannels) + "-channel audio");

    instance.setProcessingPrecision (doublePrecision ? juce::AudioProcessor::doublePrecision
                                                     : juce::AudioProcessor::singlePrecision);
    instance.setPlayConfigDetails (numChannels, numChannels, sampleRate, preparedBlock);

    if (! PluginHost::prepareWithin (instance, sampleRate, preparedBlock, juce::jmax (preparedBlock, blockSize), error))
        return fail (error);

    // A few blocks at a time: the same blocks as over the whole signal at once.
    const int chunkFrames = blockSize * juce::jmax (1, 8192 / blockSize);
    // Example: blocks of 512 give 16 per chunk, 8192 frames; blocks of 3000 give 2, 6000 frames;
    // blocks of 10000 give 1, since 8192 / 10000 is 0.
    juce::AudioBuffer<double> chunk (numChannels, chunkFrames);
    // Unused in double precision, so it gets no frames then.
    juce::AudioBuffer<float> narrow (numChannels, doublePrecision ? 0 : chunkFrames);

    // A zero-length call asks whether the VST2 path is there before any output is started.
    if (args.sharedOutput && ! doublePrecision)
    {
        juce::AudioBuffer<float> none (numChannels, 0);

        if (! PluginHost::processIntoOneOutput (instance, none, blockSize))
            return fail ("--shared-output needs a VST2 plug-in");
    }

    Output output;

    if (! output.open (args, input, error))
        return fail (error);

    for (juce::int64 done = 0; done < input.numFrames;)
    {
        // The last chunk is shorter: 20000 frames in chunks of 8192 run as 8192, 8192 and 3616.
        const int length = (int) juce::jmin ((juce::int64) chunkFrames, input.numFrames - done);

        if (! input.read (chunk, length, error))
            return fail (error);

        if (doublePrecision)
        {
            // Wraps chunk's own memory, so the plug-in processes it in place.
            juce::AudioBuffer<double> part (chunk.getArrayOfWritePointers(), numChannels, length);
            PluginHost::process (instance, part, blockSize, args.bypass);
        }
        else
        {
            // Single precision goes through narrow and is copied back, so the output is always
            // written from doubles.
            juce::AudioBuffer<float> part (narrow.getArrayOfWritePointers(), numChannels, length);

            for (int channel = 0; channel < numChannels; ++channel)
                std::transform (chunk.getReadPointer (channel), chunk.getReadPointer (channel) + length, part.getWritePointer (channel),
                                [] (double x)
                                { return (float) x; });

            // --shared-output takes no account of --bypass. Its result is not checked here, since
            // the probe above already succeeded for this instance.
            if (args.sharedOutput)
                PluginHost::processIntoOneOutput (instance, part, blockSize);
            else
                PluginHost::process (instance, part, blockSize, args.bypass);

            for (int channel = 0; channel < numChannels; ++channel)
                std::copy (part.getReadPointer (channel), part.getReadPointer (channel) + length, chunk.getWritePointer (channel));
        }

        if (! output.write (chunk, length, error))
            return fail (error);

        // Checked only between chunks, so a request takes effect after the current chunk has been
        // written.
        if (FilePlatform::interruptionRequested())
            return fail ("interrupted: " + outputFile.getFullPathName() + " is left as it was");

        done += length;
    }

    // The plug-in is released before the output is finished; a failed finish still returns the
    // error.
    instance.releaseResources();
    return output.finish (error) ? 0 : fail (error);
}
} // namespace

// printUsage replaces %EXTENSIONS% with the file types AudioFiles knows.
const Command Commands::process {
    "process",
    "  process                   --input F --output F [--block 512] [--prepare-block N]\n"
    "                            [--precision single|double] [--set Name=value]... [--bypass]: an audio file\n"
    "                            through the plug-in at its own rate and channel count, the types chosen by\n"
    "                            the extensions (%EXTENSIONS%), the output in the input's sample format\n"
    "                            where its type has it; --raw [--channels 2] [--rate 44100]: both files\n"
    "                            little-endian doubles, one channel after the other; blocks of 1 to 1048576\n",
    run
};
