// A small console host: loads the built plug-in through the framework's own hosting and
// describes it, runs audio through it, moves its state and puts it through the checks a
// plug-in validator makes. The tests drive it; tools/build.sh runs its demo.

#include "AudioFiles.h"
#include "PluginHost.h"
#include "SignalFile.h"

#if QUORVEL_HOST_SNAPSHOT
    #include "Snapshot.h"
    #if JUCE_LINUX
        #include "WindowManagerAtoms.h"
    #endif
#endif

#include <atomic>
#include <iostream>
#include <thread>

namespace
{
struct Arguments
{
    juce::String command;
    juce::File plugin;
    juce::StringPairArray options;
    juce::StringArray settings; // "Name=value", applied in order
    bool bypass = false;
    bool sharedOutput = false;
    bool raw = false;

    juce::String get (const juce::String& key, const juce::String& fallback = {}) const
    {
        return options.containsKey (key) ? options[key] : fallback;
    }
};

bool parse (const juce::StringArray& args, Arguments& out)
{
    if (args.size() < 2)
        return false;

    out.command = args[0];
    out.plugin = juce::File::getCurrentWorkingDirectory().getChildFile (args[1]);

    for (int i = 2; i < args.size(); ++i)
    {
        const auto& arg = args[i];

        if (arg == "--bypass")
            out.bypass = true;
        else if (arg == "--shared-output")
            out.sharedOutput = true;
        else if (arg == "--raw")
            out.raw = true;
        else if (arg == "--set" && i + 1 < args.size())
            out.settings.add (args[++i]);
        else if (arg.startsWith ("--") && i + 1 < args.size())
            out.options.set (arg.substring (2), args[++i]);
        else
            return false;
    }

    return true;
}

int fail (const juce::String& message)
{
    std::cerr << "quorvel_host: " << message << std::endl;
    return 1;
}

struct Session
{
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String error;
};

Session open (const Arguments& args, double sampleRate = 44100.0, int blockSize = 512)
{
    Session session;
    session.instance = PluginHost::load (args.plugin, sampleRate, blockSize, session.error);

    if (session.instance != nullptr && ! PluginHost::applySettings (*session.instance, args.settings, session.error))
        session.instance.reset();

    return session;
}

//==============================================================================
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

int info (const Arguments& args)
{
    auto session = open (args);

    if (session.instance == nullptr)
        return fail (session.error);

    auto& instance = *session.instance;
    const auto description = instance.getPluginDescription();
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

//==============================================================================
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

int processFile (const Arguments& args)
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
    auto session = open (args, sampleRate, preparedBlock);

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

//==============================================================================
int getState (const Arguments& args)
{
    auto session = open (args);

    if (session.instance == nullptr)
        return fail (session.error);

    const auto state = PluginHost::getPluginState (*session.instance);
    return juce::File (args.get ("output")).replaceWithData (state.getData(), state.getSize()) ? 0 : fail ("cannot write the state");
}

// Hands the plug-in a state of its own, saves it the way the host saves a project, restores that
// into a fresh instance and writes what the fresh instance then holds.
int roundTrip (const Arguments& args)
{
    juce::MemoryBlock pluginState;

    if (! juce::File (args.get ("input")).loadFileAsData (pluginState))
        return fail ("cannot read the state");

    auto first = open (args);

    if (first.instance == nullptr)
        return fail (first.error);

    if (! PluginHost::setPluginState (*first.instance, pluginState))
        return fail ("the format refused the state");

    juce::MemoryBlock project;
    first.instance->getStateInformation (project);
    first.instance.reset();

    Arguments fresh = args;
    fresh.settings.clear();
    auto second = open (fresh);

    if (second.instance == nullptr)
        return fail (second.error);

    second.instance->setStateInformation (project.getData(), (int) project.getSize());
    printParameters (*second.instance);

    const auto restored = PluginHost::getPluginState (*second.instance);
    return juce::File (args.get ("output")).replaceWithData (restored.getData(), restored.getSize()) ? 0 : fail ("cannot write the state");
}

//==============================================================================
bool allFinite (const juce::AudioBuffer<float>& buffer);
void fillTestSignal (juce::AudioBuffer<float>& buffer, double sampleRate, int offset = 0);

// Sets the parameters from another thread, as a host's automation does, runs one block of the test
// signal and writes the plug-in's own state. In VST3 the values then reach the plug-in through the
// processor's parameter queue alone, with no message loop to pass them to its controller.
int automate (const Arguments& args)
{
    Arguments unset = args;
    unset.settings.clear();
    auto session = open (unset);

    if (session.instance == nullptr)
        return fail (session.error);

    auto& instance = *session.instance;
    bool applied = false;
    std::thread automation ([&]
                            { applied = PluginHost::applySettings (instance, args.settings, session.error); });
    automation.join();

    if (! applied)
        return fail (session.error);

    PluginHost::prepare (instance, 44100.0, 512);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    fillTestSignal (block, 44100.0);
    instance.processBlock (block, midi);
    instance.releaseResources();
    std::cout << "finite: " << (allFinite (block) ? 1 : 0) << std::endl;

    const auto state = PluginHost::getPluginState (instance);
    return juce::File (args.get ("output")).replaceWithData (state.getData(), state.getSize()) ? 0 : fail ("cannot write the state");
}

//==============================================================================
bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;

    return true;
}

void fillTestSignal (juce::AudioBuffer<float>& buffer, double sampleRate, int offset)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const double t = (offset + i) / sampleRate;
            buffer.setSample (channel, i, (float) (0.6 * std::sin (2.0 * juce::MathConstants<double>::pi * (220.0 + 110.0 * channel) * t)));
        }
}

struct CheckContext
{
    const Arguments& args;
    int failures = 0;

    void report (const juce::String& name, bool passed, const juce::String& detail = {})
    {
        std::cout << (passed ? "PASS " : "FAIL ") << name << (detail.isNotEmpty() ? " (" + detail + ")" : juce::String()) << std::endl;

        if (! passed)
            ++failures;
    }
};

bool processBlocks (juce::AudioPluginInstance& instance, double sampleRate, int blockSize, int numBlocks, bool silence)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    bool finite = true;

    for (int b = 0; b < numBlocks; ++b)
    {
        if (silence)
            buffer.clear();
        else
            fillTestSignal (buffer, sampleRate, b * blockSize);

        instance.processBlock (buffer, midi);
        finite = finite && allFinite (buffer);
    }

    return finite;
}

bool runBlocks (juce::AudioPluginInstance& instance, double sampleRate, int preparedBlock, int blockSize, int numBlocks, bool silence)
{
    PluginHost::prepare (instance, sampleRate, preparedBlock);
    const bool finite = processBlocks (instance, sampleRate, blockSize, numBlocks, silence);
    instance.releaseResources();
    return finite;
}

void checkCreateDestroy (CheckContext& context)
{
    const int cycles = context.args.get ("cycles", "50").getIntValue();
    bool ok = true;

    for (int i = 0; i < cycles && ok; ++i)
    {
        auto session = open (context.args);
        ok = session.instance != nullptr && runBlocks (*session.instance, 44100.0, 64, 64, 2, false);
    }

    context.report ("create and destroy " + juce::String (cycles) + " times", ok);
}

void checkRatesAndBlockSizes (CheckContext& context)
{
    auto session = open (context.args);

    if (session.instance == nullptr)
        return context.report ("sample rates and block sizes", false, session.error);

    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const int block : { 1, 7, 512, 4096 })
            context.report ("rate " + juce::String (rate, 0) + " block " + juce::String (block),
                            runBlocks (*session.instance, rate, block, block, juce::jmax (2, 8192 / block), false));

    // VST3 forbids blocks above the announced maximum, and the framework's VST3 wrapper sizes its
    // scratch buffers by it, so only the other formats are held to this.
    if (PluginHost::formatName (context.args.plugin) == "VST3")
        std::cout << "SKIP block larger than prepared (not allowed in VST3)" << std::endl;
    else
        context.report ("block larger than prepared", runBlocks (*session.instance, 48000.0, 512, 4096, 3, false));
}

void checkSilence (CheckContext& context)
{
    auto session = open (context.args);
    context.report ("silence in", session.instance != nullptr && runBlocks (*session.instance, 44100.0, 512, 512, 100, true));
}

void checkOtherThread (CheckContext& context)
{
    auto session = open (context.args);

    if (session.instance == nullptr)
        return context.report ("processing on another thread", false, session.error);

    // Hosts prepare on the message thread and process on their audio thread.
    bool ok = false;
    PluginHost::prepare (*session.instance, 48000.0, 256);
    std::thread audio ([&]
                       { ok = processBlocks (*session.instance, 48000.0, 256, 50, false); });
    audio.join();
    session.instance->releaseResources();
    context.report ("processing on another thread", ok);
}

void checkStateWhileProcessing (CheckContext& context)
{
    auto session = open (context.args);

    if (session.instance == nullptr)
        return context.report ("state restored while processing", false, session.error);

    auto& instance = *session.instance;
    juce::MemoryBlock defaults;
    instance.getStateInformation (defaults);

    if (auto* level = PluginHost::findParameter (instance, "Level"))
        level->setValueNotifyingHost (0.75f);

    juce::MemoryBlock changed;
    instance.getStateInformation (changed);

    PluginHost::prepare (instance, 48000.0, 128);
    std::atomic<bool> running { true };
    std::atomic<bool> finite { true };

    std::thread audio ([&]
                       {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;

        for (int b = 0; running; ++b)
        {
            fillTestSignal (buffer, 48000.0, b * 128);
            instance.processBlock (buffer, midi);

            if (! allFinite (buffer))
                finite = false;
        } });

    for (int i = 0; i < 200; ++i)
    {
        const auto& state = (i % 2 == 0) ? defaults : changed;
        instance.setStateInformation (state.getData(), (int) state.getSize());
        juce::Thread::sleep (1);
    }

    running = false;
    audio.join();
    instance.releaseResources();

    const auto* level = PluginHost::findParameter (instance, "Level");
    context.report ("state restored while processing", finite && level != nullptr && level->getValue() > 0.7f);
}

void checkGarbageState (CheckContext& context)
{
    auto session = open (context.args);

    if (session.instance == nullptr)
        return context.report ("corrupted host state", false, session.error);

    auto& instance = *session.instance;
    const auto before = PluginHost::getPluginState (instance);
    juce::Random random (42);

    for (int size : { 0, 1, 8, 9, 64, 4096 })
    {
        juce::MemoryBlock junk ((size_t) size);

        for (size_t i = 0; i < junk.getSize(); ++i)
            junk[i] = (char) random.nextInt (256);

        instance.setStateInformation (junk.getData(), (int) junk.getSize());
        PluginHost::setPluginState (instance, junk);
    }

    const auto after = PluginHost::getPluginState (instance);
    context.report ("corrupted host state", after.getSize() > 0 && after.toBase64Encoding() == before.toBase64Encoding());
}

int check (const Arguments& args)
{
    CheckContext context { args };
    checkCreateDestroy (context);
    checkRatesAndBlockSizes (context);
    checkSilence (context);
    checkOtherThread (context);
    checkStateWhileProcessing (context);
    checkGarbageState (context);
    std::cout << (context.failures == 0 ? "all checks passed" : juce::String (context.failures) + " checks failed") << std::endl;
    return context.failures == 0 ? 0 : 1;
}

//==============================================================================
struct Levels
{
    double peak = 0.0, rms = 0.0;
};

Levels measure (const juce::AudioBuffer<float>& buffer)
{
    Levels levels;
    double sum = 0.0;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const double x = buffer.getSample (channel, i);
            levels.peak = juce::jmax (levels.peak, std::abs (x));
            sum += x * x;
        }

    levels.rms = std::sqrt (sum / juce::jmax (1, buffer.getNumChannels() * buffer.getNumSamples()));
    return levels;
}

juce::String describe (const Levels& levels)
{
    return "peak " + juce::String (juce::Decibels::gainToDecibels (levels.peak, -150.0), 2) + " dBFS, RMS " + juce::String (juce::Decibels::gainToDecibels (levels.rms, -150.0), 2) + " dBFS";
}

// A few seconds of a drum-like stereo signal, through the plug-in at a few settings.
int demo (const Arguments& args)
{
    const double sampleRate = 48000.0;
    juce::AudioBuffer<float> input (2, (int) sampleRate * 3);
    juce::Random random (7);

    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        const double t = i / sampleRate;
        const double beat = std::fmod (t, 0.5);
        const double kick = std::exp (-beat * 18.0) * std::sin (2.0 * juce::MathConstants<double>::pi * 55.0 * beat);
        const double hat = std::exp (-std::fmod (t, 0.125) * 60.0) * (random.nextDouble() * 2.0 - 1.0);
        const double pad = 0.12 * std::sin (2.0 * juce::MathConstants<double>::pi * 330.0 * t);
        input.setSample (0, i, (float) (0.5 * kick + 0.15 * hat + pad));
        input.setSample (1, i, (float) (0.5 * kick - 0.15 * hat + pad * 0.8));
    }

    std::cout << "input:  " << describe (measure (input)) << std::endl;

    const juce::StringArray settings[] = { { "Level=0", "Warmth=0", "Output=0.995" },
                                           { "Level=0.5", "Warmth=0.5", "Output=0.995" },
                                           { "Level=1", "Warmth=1", "Output=0.995" },
                                           { "Level=1", "Warmth=0", "Output=0.5" } };

    for (const auto& setting : settings)
    {
        Arguments withSettings = args;
        withSettings.settings = setting;
        auto session = open (withSettings, sampleRate, 512);

        if (session.instance == nullptr)
            return fail (session.error);

        juce::AudioBuffer<float> output;
        output.makeCopyOf (input);
        PluginHost::prepare (*session.instance, sampleRate, 512);
        PluginHost::process (*session.instance, output, 512, false);
        session.instance->releaseResources();
        std::cout << setting.joinIntoString (" ").paddedRight (' ', 34) << " output: " << describe (measure (output)) << std::endl;
    }

    return 0;
}

// The whole plug-in as a host sees it: ten seconds of stereo audio in 512-sample blocks.
int bench (const Arguments& args)
{
    const double sampleRate = 48000.0;
    const int blockSize = args.get ("block", "512").getIntValue();
    const bool doublePrecision = args.get ("precision", "single") == "double";
    auto session = open (args, sampleRate, blockSize);

    if (session.instance == nullptr)
        return fail (session.error);

    auto& instance = *session.instance;
    instance.setProcessingPrecision (doublePrecision ? juce::AudioProcessor::doublePrecision : juce::AudioProcessor::singlePrecision);
    PluginHost::prepare (instance, sampleRate, blockSize);

    const int numBlocks = (int) (sampleRate * 10.0) / blockSize;
    juce::AudioBuffer<float> narrow (2, blockSize);
    juce::AudioBuffer<double> wide (2, blockSize);
    juce::MidiBuffer midi;
    double seconds = 0.0;

    for (int b = 0; b < numBlocks; ++b)
    {
        fillTestSignal (narrow, sampleRate, b * blockSize);
        wide.makeCopyOf (narrow, true);
        const auto start = juce::Time::getHighResolutionTicks();

        if (doublePrecision)
            instance.processBlock (wide, midi);
        else
            instance.processBlock (narrow, midi);

        seconds += juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
    }

    instance.releaseResources();
    const double frames = (double) numBlocks * blockSize;
    std::cout << PluginHost::formatName (args.plugin) << " " << (doublePrecision ? "double" : "single")
              << " block " << blockSize << ": " << juce::String (seconds * 1e9 / frames, 1) << " ns per stereo sample, real-time factor "
              << juce::String (frames / sampleRate / seconds, 1) << std::endl;
    return 0;
}

const char* const usage =
    "usage: quorvel_host <command> <plug-in file> [options]\n"
    "  info                      name, maker, version, buses and parameters\n"
    "  process                   --input F --output F [--block 512] [--prepare-block N]\n"
    "                            [--precision single|double] [--set Name=value]... [--bypass]: an audio file\n"
    "                            through the plug-in at its own rate and channel count, the types chosen by\n"
    "                            the extensions (%EXTENSIONS%), the output in the input's sample format\n"
    "                            where its type has it; --raw [--channels 2] [--rate 44100]: both files\n"
    "                            little-endian doubles, one channel after the other\n"
    "  get-state                 --output F [--set Name=value]...: the plug-in's own state block\n"
    "  roundtrip                 --input F --output F: state in, saved by the host, restored into a fresh instance\n"
    "  automate                  --output F --set Name=value...: set from another thread, one block, the state\n"
    "  check                     [--cycles 50]: the host-behaviour checks of a plug-in validator\n"
    "  demo                      a generated stereo signal at a few settings, with peak and RMS\n"
    "  bench                     [--block 512] [--precision single|double]: processing speed at 48 kHz\n"
#if QUORVEL_HOST_SNAPSHOT
    QUORVEL_SNAPSHOT_USAGE
#endif
    ;

int printUsage()
{
    std::cerr << juce::String (usage).replace ("%EXTENSIONS%", AudioFiles::knownExtensions());
    return 2;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray list;

    for (int i = 1; i < argc; ++i)
        list.add (juce::String::fromUTF8 (argv[i]));

#if QUORVEL_HOST_SNAPSHOT
    if (list[0] == "snapshot")
    {
    #if JUCE_LINUX
        // Before the framework connects to the display, which may be a bare one.
        nameWindowManagerAtoms();
    #endif
        juce::ScopedJuceInitialiser_GUI framework;
        return runSnapshot (juce::StringArray (list.begin() + 1, list.size() - 1));
    }
#endif

    juce::ScopedJuceInitialiser_GUI framework;
    Arguments args;

    if (! parse (list, args))
        return printUsage();

    if (! args.plugin.exists())
        return fail ("no such file: " + args.plugin.getFullPathName());

    if (args.command == "info")
        return info (args);
    if (args.command == "process")
        return processFile (args);
    if (args.command == "get-state")
        return getState (args);
    if (args.command == "roundtrip")
        return roundTrip (args);
    if (args.command == "automate")
        return automate (args);
    if (args.command == "check")
        return check (args);
    if (args.command == "demo")
        return demo (args);
    if (args.command == "bench")
        return bench (args);

    return printUsage();
}
