// process: an audio file through the plug-in, as a host renders a track.

#include "AudioFiles.h"
#include "Command.h"
#include "PluginHost.h"
#include "SignalFile.h"

namespace
{
// Audio files come in and go out in the type their extension names, at their own rate and
// channel count; --raw takes and gives the bare doubles of SignalFile instead.
bool readInput (const Arguments& args, AudioFiles::Audio& audio, juce::String& error)
{
    const juce::File input (args.get ("input"));

    if (! args.raw)
    {
        if (args.options.containsKey ("rate") || args.options.containsKey ("channels"))
        {
            error = "--rate and --channels describe raw input (--raw); an audio file gives its own";
            return false;
        }

        return AudioFiles::read (input, audio, error);
    }

    audio.sampleRate = args.get ("rate", "44100").getDoubleValue();

    if (! (audio.sampleRate > 0.0) || ! SignalFile::read (input, args.get ("channels", "2").getIntValue(), audio.signal))
    {
        error = "cannot read the raw input " + input.getFullPathName() + " at that rate and channel count";
        return false;
    }

    return true;
}

bool writeOutput (const Arguments& args, const AudioFiles::Audio& audio, juce::String& error)
{
    const juce::File output (args.get ("output"));

    if (! args.raw)
        return AudioFiles::write (output, audio, error);

    if (SignalFile::write (output, audio.signal))
        return true;

    error = "cannot write " + output.getFullPathName();
    return false;
}

int run (const Arguments& args)
{
    const int blockSize = args.get ("block", "512").getIntValue();
    const int preparedBlock = args.get ("prepare-block", juce::String (blockSize)).getIntValue();
    const bool doublePrecision = args.get ("precision", "single") == "double";

    if (blockSize < 1 || preparedBlock < 1)
        return fail ("block sizes start at 1");

    AudioFiles::Audio audio;
    juce::String error;

    if (! readInput (args, audio, error) || (! args.raw && ! AudioFiles::knowsType (juce::File (args.get ("output")), error)))
        return fail (error);

    auto& signal = audio.signal;
    const double sampleRate = audio.sampleRate;
    auto session = openPlugin (args, sampleRate, preparedBlock);

    if (session.instance == nullptr)
        return fail (session.error);

    auto& instance = *session.instance;

    if (doublePrecision && ! instance.supportsDoublePrecisionProcessing())
        return fail ("the plug-in does not offer double precision");

    if (! PluginHost::setMainChannels (instance, signal.getNumChannels()))
        return fail ("the plug-in does not take " + juce::String (signal.getNumChannels()) + "-channel audio");

    instance.setProcessingPrecision (doublePrecision ? juce::AudioProcessor::doublePrecision
                                                     : juce::AudioProcessor::singlePrecision);
    instance.setPlayConfigDetails (signal.getNumChannels(), signal.getNumChannels(), sampleRate, preparedBlock);
    instance.prepareToPlay (sampleRate, preparedBlock);

    if (doublePrecision)
    {
        PluginHost::process (instance, signal, blockSize, args.bypass);
    }
    else
    {
        juce::AudioBuffer<float> narrow;
        narrow.makeCopyOf (signal);

        if (args.sharedOutput)
        {
            if (! PluginHost::processIntoOneOutput (instance, narrow, blockSize))
                return fail ("--shared-output needs a VST2 plug-in");
        }
        else
        {
            PluginHost::process (instance, narrow, blockSize, args.bypass);
        }

        signal.makeCopyOf (narrow);
    }

    instance.releaseResources();
    return writeOutput (args, audio, error) ? 0 : fail (error);
}
} // namespace

const Command Commands::process {
    "process",
    "  process                   --input F --output F [--block 512] [--prepare-block N]\n"
    "                            [--precision single|double] [--set Name=value]... [--bypass]: an audio file\n"
    "                            through the plug-in at its own rate and channel count, the types chosen by\n"
    "                            the extensions (%EXTENSIONS%), the output in the input's sample format\n"
    "                            where its type has it; --raw [--channels 2] [--rate 44100]: both files\n"
    "                            little-endian doubles, one channel after the other\n",
    run
};
