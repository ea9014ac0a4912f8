// The built plug-in files, loaded by the console host through the framework's own hosting,
// compared with the processor run in this process.

#include "PluginTestUtilities.h"
#include "WavFile.h"

#include <QuorvelIdentity.h>
#include <SignalFile.h>

#include <map>
#include <vector>

namespace
{
// One plug-in format under test: its display name and the path of the built plug-in file.
struct Format
{
    const char* name;
    const char* file;
};

// GoogleTest calls this to print a parameter, so failure messages show the format's name instead
// of raw bytes.
void PrintTo (const Format& format, std::ostream* os)
{
    *os << format.name;
}

// Each TEST_P below runs once for each entry, through the instantiation at the end.
const Format formats[] = { { "VST3", QUORVEL_VST3_FILE }, { "VST2", QUORVEL_VST2_FILE } };

using HostRun = quorvel_test::ProgramRun;

// Every host command starts with the host's path, followed by the subcommand and its options.
HostRun runHost (const juce::StringArray& args)
{
    juce::StringArray command { QUORVEL_HOST };
    command.addArray (args);
    return quorvel_test::runProgram (command);
}

// Returns what follows the first ": " on the first line that starts with the key and ": " — for
// "inputs: 2" with key "inputs" that is "2" — or an empty string when no line matches.
juce::String valueOf (const juce::String& output, const juce::String& key)
{
    for (const auto& line : juce::StringArray::fromLines (output))
        if (line.startsWith (key + ": "))
            return line.fromFirstOccurrenceOf (": ", false, false);

    return {};
}

// Kept in the order printed, so index i is the i-th parameter the host lists.
juce::StringArray parameterLines (const juce::String& output)
{
    juce::StringArray lines;

    for (const auto& line : juce::StringArray::fromLines (output))
        if (line.startsWith ("parameter: "))
            lines.add (line.fromFirstOccurrenceOf ("parameter: ", false, false));

    return lines;
}

// Splits on '|', trims each part and returns what follows the first '=' of the part that starts
// with the key; for "Level | value=0 | text=0.00" with key "text" that is "0.00", and a missing
// key gives an empty string.
juce::String field (const juce::String& parameterLine, const juce::String& key)
{
    for (const auto& part : juce::StringArray::fromTokens (parameterLine, "|", ""))
        if (part.trim().startsWith (key + "="))
            return part.trim().fromFirstOccurrenceOf ("=", false, false);

    return {};
}

// Parameterised by Format; each test gets a fresh temporary folder.
class Host : public ::testing::TestWithParam<Format>
{
protected:
    juce::String plugin() const
    {
        return GetParam().file;
    }

    // Only names a file in the test's folder; nothing is created.
    juce::File temporary (const juce::String& name)
    {
        auto file = folder.getChildFile (name);
        return file;
    }

    void SetUp() override
    {
        folder = juce::File::createTempFile ("quorvel-host-test");
        folder.createDirectory();
    }

    void TearDown() override
    {
        folder.deleteRecursively();
    }

    /** The signal through the hosted plug-in, in the given precision and settings. */
    juce::AudioBuffer<double> hosted (const juce::AudioBuffer<double>& input, const juce::String& precision,
                                      const juce::StringArray& settings, bool bypass = false)
    {
        const auto in = temporary ("in.raw"), out = temporary ("out.raw");
        EXPECT_TRUE (SignalFile::write (in, input));
        // Raw files carry no header, so the channel count and rate are given here; the 512-sample
        // block matches the one inProcess uses, so both run with the same block boundaries.
        juce::StringArray args { "process", plugin(), "--input", in.getFullPathName(), "--output", out.getFullPathName(), "--raw",
                                 "--channels", "2", "--rate", "44100", "--block", "512", "--precision", precision };

        for (const auto& s : settings)
            args.addArray ({ "--set", s });

        if (bypass)
            args.add ("--bypass");

        const auto run = runHost (args);
        // EXPECT rather than ASSERT so a value is still returned; after a failed run the buffer
        // comes back in whatever state read left it, and the comparisons that follow fail on it.
        EXPECT_EQ (run.exitCode, 0) << run.output;
        juce::AudioBuffer<double> output;
        EXPECT_TRUE (SignalFile::read (out, 2, output));
        return output;
    }

    juce::File writeWav (const juce::String& name, const WavFile::Contents& contents)
    {
        const auto file = temporary (name);
        const auto data = WavFile::encode (contents);
        EXPECT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
        return file;
    }

    /** The console host's process command from one file to another; the run, and the output if
        it is a WAV file that reads. */
    HostRun process (const juce::File& in, const juce::File& out, const juce::StringArray& options, WavFile::Contents* output = nullptr)
    {
        juce::StringArray args { "process", plugin(), "--input", in.getFullPathName(), "--output", out.getFullPathName() };
        args.addArray (options);
        const auto run = runHost (args);
        juce::MemoryBlock data;

        if (output != nullptr)
        {
            // Loads and decodes only when the caller asked for the output, and a failure is
            // reported together with the host's own output.
            EXPECT_TRUE (out.loadFileAsData (data) && WavFile::decode (data, *output)) << run.output;
        }

        return run;
    }

    juce::File folder;
};

::testing::AssertionResult within (const juce::AudioBuffer<double>& a, const juce::AudioBuffer<double>& b, double tolerance)
{
    // Buffers of different shapes fail at once instead of being compared sample by sample.
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return ::testing::AssertionFailure() << "sizes differ";

    // Stops at the first sample that differs by more than the tolerance and reports its channel,
    // index and both values.
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (std::abs (a.getSample (channel, i) - b.getSample (channel, i)) > tolerance)
                return ::testing::AssertionFailure() << "channel " << channel << " sample " << i << ": "
                                                     << a.getSample (channel, i) << " vs " << b.getSample (channel, i);

    return ::testing::AssertionSuccess();
}

/** The same signal through a processor in this process. */
template <typename Sample>
juce::AudioBuffer<double> inProcess (const juce::AudioBuffer<double>& input, float main, float warmth, float output, bool enable,
                                     double sampleRate = 44100.0)
{
    // A new processor on each call, so no state from an earlier signal reaches this one.
    QuorvelAudioProcessor processor;
    const auto& parameters = processor.getPluginParameters();
    // Values are set in the normalised 0..1 range, the same values the host's --set options give.
    parameters.enable.setValueNotifyingHost (enable ? 1.0f : 0.0f);
    parameters.main.setValueNotifyingHost (main);
    parameters.warmth.setValueNotifyingHost (warmth);
    parameters.output.setValueNotifyingHost (output);
    quorvel_test::prepare (processor, sampleRate, 512, input.getNumChannels());

    // Sample picks the precision: float for the host's "single" run and double for "double".
    juce::AudioBuffer<Sample> signal;
    signal.makeCopyOf (input);
    quorvel_test::processInBlocks (processor, signal, 512);
    juce::AudioBuffer<double> result;
    // Widened back to double so it can be compared with the host's output.
    result.makeCopyOf (signal);
    return result;
}
} // namespace

TEST_P (Host, DescribesThePlugin)
{
    const auto run = runHost ({ "info", plugin() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    EXPECT_EQ (valueOf (run.output, "name"), QuorvelIdentity::name);
    EXPECT_EQ (valueOf (run.output, "maker"), QuorvelIdentity::manufacturer);
    // Only a prefix is required, so text the host adds after the identity's version does not fail
    // the test.
    EXPECT_TRUE (valueOf (run.output, "version").startsWith (QuorvelIdentity::version)) << valueOf (run.output, "version");
    EXPECT_EQ (valueOf (run.output, "inputs"), "2");
    EXPECT_EQ (valueOf (run.output, "outputs"), "2");
    EXPECT_EQ (valueOf (run.output, "double precision"), "1");

    if (juce::String (GetParam().name) == "VST3")
    {
        EXPECT_EQ (valueOf (run.output, "category"), "Fx");
        EXPECT_EQ (valueOf (run.output, "input bus"), "Input");
        EXPECT_EQ (valueOf (run.output, "output bus"), "Output");
    }

    const auto lines = parameterLines (run.output);
    // At least five lines: the VST3 list can hold more, such as the wrapper's own bypass.
    ASSERT_GE (lines.size(), 5);
    const char* names[] = { "Enable", "Level", "Warmth", "Output", "Monitor" };
    // Normalised defaults and their texts: an Output of 0.995 shows as "1.00" at two decimals.
    const char* values[] = { "1", "0", "0", "0.995", "0" };
    const char* texts[] = { "On", "0.00", "0.00", "1.00", "Off" };

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_TRUE (lines[i].startsWith (names[i])) << lines[i];
        EXPECT_EQ (field (lines[i], "value"), values[i]) << lines[i];
        EXPECT_EQ (field (lines[i], "text"), texts[i]) << lines[i];

        // VST2 has no notion of a default value.
        if (juce::String (GetParam().name) == "VST3")
        {
            EXPECT_EQ (field (lines[i], "default"), values[i]) << lines[i];
        }
    }

    const auto half = runHost ({ "info", plugin(), "--set", "Output=0.5" });
    ASSERT_EQ (half.exitCode, 0) << half.output;
    // Index 3 is Output, the fourth parameter listed, so setting 0.5 shows up as the text "0.50".
    EXPECT_EQ (field (parameterLines (half.output)[3], "text"), "0.50");
}

TEST_P (Host, ProcessesExactlyAsTheProcessorInProcess)
{
    const auto input = quorvel_test::makeSignal (2, 20000, 44100.0, 5);
    // "Level" is the host-side name of the parameter that inProcess sets as main.
    const juce::StringArray settings { "Level=0.6", "Warmth=0.3", "Output=0.8" };

    // Exact equality, in single and in double precision, each compared with the in-process
    // processor of the same precision.
    EXPECT_TRUE (quorvel_test::buffersEqual (hosted (input, "single", settings), inProcess<float> (input, 0.6f, 0.3f, 0.8f, true)));
    EXPECT_TRUE (quorvel_test::buffersEqual (hosted (input, "double", settings), inProcess<double> (input, 0.6f, 0.3f, 0.8f, true)));
}

// Numbers whose squares overflow, in double precision, put values that are not finite into the
// engine; once they stop, the instance must sound exactly as a fresh one given the same signal.
TEST_P (Host, RecoversFromHugeInputAsAFreshInstance)
{
    const auto signal = quorvel_test::makeSignal (2, 20000, 44100.0, 8);
    const int burst = 300;
    juce::AudioBuffer<double> poisoned (2, burst + signal.getNumSamples());

    for (int channel = 0; channel < 2; ++channel)
    {
        // Alternating 1e300 and -1e299: their squares exceed the largest double (about 1.8e308),
        // so the engine meets values that are not finite.
        for (int i = 0; i < burst; ++i)
            poisoned.setSample (channel, i, (i % 2 == 0 ? 1e300 : -1e299));

        // The ordinary signal follows the burst, so the recovered part can be lined up with a
        // fresh run.
        poisoned.copyFrom (channel, burst, signal, channel, 0, signal.getNumSamples());
    }

    const juce::StringArray settings { "Level=0.7", "Warmth=0.2" };
    const auto recovered = hosted (poisoned, "double", settings);
    // The same settings on a new host process, giving the fresh instance's output.
    const auto fresh = hosted (signal, "double", settings);
    ASSERT_EQ (recovered.getNumSamples(), poisoned.getNumSamples());

    juce::AudioBuffer<double> afterBurst (2, signal.getNumSamples());

    // Drops the first 300 samples so the remainder lines up with the fresh output sample by
    // sample.
    for (int channel = 0; channel < 2; ++channel)
        afterBurst.copyFrom (channel, 0, recovered, channel, burst, signal.getNumSamples());

    EXPECT_TRUE (quorvel_test::buffersEqual (afterBurst, fresh));
}

TEST_P (Host, EnableOffAndHostBypassPassTheSignal)
{
    auto input = quorvel_test::makeSignal (2, 3000, 44100.0, 6);

    for (const auto* precision : { "single", "double" })
    {
        // Level=1 would change the signal if it were applied, so equality shows Enable=0 passes
        // the audio untouched.
        EXPECT_TRUE (quorvel_test::buffersEqual (hosted (input, precision, { "Enable=0", "Level=1" }), input)) << precision;
        // Enable stays at its default here and only the host's bypass is set, so the pass-through
        // comes from bypass alone.
        EXPECT_TRUE (quorvel_test::buffersEqual (hosted (input, precision, { "Level=1" }, true), input)) << precision;
    }
}

TEST_P (Host, ProcessesAudioFilesAtTheirOwnRateChannelsAndSampleFormat)
{
    struct Case
    {
        int numChannels, sampleRate, bitsPerSample;
    };

    // Mono and stereo at several rates and sample depths, each of which must come out unchanged in
    // rate and depth.
    const Case cases[] = { { 2, 48000, 32 }, { 1, 96000, 32 }, { 2, 44100, 16 }, { 1, 22050, 24 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.numChannels) + " channels, " + juce::String (c.sampleRate) + " Hz, " + juce::String (c.bitsPerSample) + " bits");
        WavFile::Contents input { c.sampleRate, c.bitsPerSample, quorvel_test::makeSignal (c.numChannels, 8000, c.sampleRate, 7) };
        WavFile::quantise (input);

        WavFile::Contents output;
        const auto run = process (writeWav ("in.wav", input), temporary ("out.wav"), { "--set", "Level=0.6", "--set", "Warmth=0.3", "--set", "Output=0.8" }, &output);
        ASSERT_EQ (run.exitCode, 0) << run.output;
        EXPECT_EQ (output.sampleRate, c.sampleRate);
        EXPECT_EQ (output.bitsPerSample, c.bitsPerSample);

        // Integers are written at the framework's scale, a step short of the reader's at full scale.
        const auto expected = inProcess<float> (input.signal, 0.6f, 0.3f, 0.8f, true, c.sampleRate);
        // The tolerance is two of the output's quantisation steps, allowing for rounding on the
        // way in and on the way out.
        EXPECT_TRUE (within (output.signal, expected, 2.0 * output.step()));
    }
}

TEST_P (Host, CarriesAudioThroughTheOtherLosslessTypes)
{
    WavFile::Contents input { 48000, 24, quorvel_test::makeSignal (2, 6000, 48000.0, 8) };
    WavFile::quantise (input);
    const auto in = writeWav ("in.wav", input);

    // The WAV goes out as AIFF or FLAC, chosen by the middle file's extension, and comes back as
    // WAV.
    for (const auto* type : { "aiff", "flac" })
    {
#if JUCE_WINDOWS
        if (juce::String (type) == "flac")
            continue; // the Windows build has no FLAC library
#endif
        SCOPED_TRACE (type);
        const auto middle = temporary (juce::String ("middle.") + type);
        const auto first = process (in, middle, { "--set", "Enable=0" });
        ASSERT_EQ (first.exitCode, 0) << first.output;

        WavFile::Contents output;
        const auto second = process (middle, temporary ("back.wav"), { "--set", "Enable=0" }, &output);
        ASSERT_EQ (second.exitCode, 0) << second.output;
        EXPECT_EQ (output.sampleRate, 48000);
        EXPECT_EQ (output.bitsPerSample, 24);
        // The depth, rate and samples must survive both conversions within two steps.
        EXPECT_TRUE (within (output.signal, input.signal, 2.0 * output.step()));
    }
}

TEST_P (Host, RefusesAudioFilesItCannotRead)
{
    WavFile::Contents stereo { 44100, 16, quorvel_test::makeSignal (2, 1000, 44100.0) };
    WavFile::Contents threeChannels { 44100, 16, quorvel_test::makeSignal (3, 1000, 44100.0) };
    WavFile::quantise (stereo);
    WavFile::quantise (threeChannels);
    writeWav ("in.wav", stereo);
    // WAV bytes under an unknown extension, so the refusal comes from the extension and not from
    // the content.
    writeWav ("in.xyz", stereo);
    writeWav ("three.wav", threeChannels);
    // A file named .wav that holds plain text.
    temporary ("text.wav").replaceWithText ("not audio at all");

    struct Case
    {
        const char* input;
        const char* output;
        juce::StringArray options;
        const char* message;
    };

    const Case cases[] = {
        { "missing.wav", "out.wav", {}, "cannot open" },
        { "text.wav", "out.wav", {}, "is not a WAV file" },
        { "in.xyz", "out.wav", {}, "no audio file type has the extension \".xyz\"" },
        { "in.wav", "out.xyz", {}, "no audio file type has the extension \".xyz\"" },
        { "three.wav", "out.wav", {}, "does not take 3-channel audio" },
        { "in.wav", "out.wav", { "--rate", "48000" }, "describe raw input" },
        { "in.wav", "out.wav", { "--block", "0" }, "block sizes start at 1" },
    };

    for (const auto& c : cases)
    {
        const auto out = temporary (c.output);
        const auto run = process (temporary (c.input), out, c.options);
        EXPECT_EQ (run.exitCode, 1) << c.input << ": " << run.output;
        EXPECT_TRUE (run.output.contains (c.message)) << c.input << ": " << run.output;
        // A refused run must not create the output file.
        EXPECT_FALSE (out.exists()) << c.input;
    }
}

TEST_P (Host, StateSavedByTheHostRestoresEverything)
{
    QuorvelAudioProcessor source;
    // The saved values give every parameter a value other than its default; 0.126 shows up below
    // as the text "0.13".
    quorvel_test::setSavedValues (source, { 0.0f, 0.25f, 0.5f, 0.126f, 1.0f, true });
    juce::MemoryBlock state;
    source.getStateInformation (state);

    const auto in = temporary ("state.bin"), out = temporary ("restored.bin");
    in.replaceWithData (state.getData(), state.getSize());
    // The roundtrip command loads the state into the hosted plug-in and saves it back out.
    const auto run = runHost ({ "roundtrip", plugin(), "--input", in.getFullPathName(), "--output", out.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    juce::MemoryBlock restored;
    out.loadFileAsData (restored);
    // Compared as Base64 text, so the bytes must match exactly; the restored text is printed when
    // they differ.
    EXPECT_EQ (restored.toBase64Encoding(), state.toBase64Encoding()) << restored.toString();

    const auto lines = parameterLines (run.output);
    ASSERT_GE (lines.size(), 5);
    EXPECT_EQ (field (lines[0], "text"), "Off");
    EXPECT_EQ (field (lines[1], "text"), "0.25");
    EXPECT_EQ (field (lines[2], "text"), "0.50");
    EXPECT_EQ (field (lines[3], "text"), "0.13");
    EXPECT_EQ (field (lines[4], "text"), "On");
}

TEST_P (Host, CorruptedStateChangesNothing)
{
    // A restore snaps values to the parameter step, so the reference is the untouched default
    // state taken through the same round trip.
    const auto roundTrip = [this] (const std::string& bytes)
    {
        const auto in = temporary ("in.bin"), out = temporary ("restored.bin");
        in.replaceWithData (bytes.data(), bytes.size());
        const auto run = runHost ({ "roundtrip", plugin(), "--input", in.getFullPathName(), "--output", out.getFullPathName() });
        EXPECT_EQ (run.exitCode, 0) << run.output;
        juce::MemoryBlock restored;
        out.loadFileAsData (restored);
        return restored.toBase64Encoding();
    };

    QuorvelAudioProcessor fresh;
    juce::MemoryBlock defaults;
    fresh.getStateInformation (defaults);
    // Each corrupted state must leave the plug-in in exactly the state this produces.
    const auto expected = roundTrip (std::string (static_cast<const char*> (defaults.getData()), defaults.getSize()));

    // The framework's binary framing of a text.
    const auto frame = [] (const std::string& text)
    {
        const auto length = (juce::uint32) text.size();
        // "VC2!" and then the text's length as 32 bits, least significant byte first: a length of
        // 300 gives 0x2c 0x01 0x00 0x00.
        const char header[] = { 'V', 'C', '2', '!', (char) (length & 0xff), (char) ((length >> 8) & 0xff), (char) ((length >> 16) & 0xff), (char) (length >> 24) };
        // The framed text ends with a single NUL byte.
        return std::string (header, sizeof (header)) + text + std::string (1, '\0');
    };

    // Thousands of levels, or an entity that names itself, would take the framework's XML reader
    // through the host's stack.
    std::string deep = "<MYPLUGINSETTINGS dbMain=\"1\">";

    // 30000 nested elements that are never closed.
    for (int i = 0; i < 30000; ++i)
        deep += "<a>";

    // The magic on its own; the magic with a length of 0xffffffff in front of 30 bytes of text,
    // which is why the string is built with an explicit length of 38 (8 + 30); text with no
    // framing; the deep nesting; and an entity that refers to itself.
    const std::string corrupt[] = { "VC2!", std::string ("VC2!\xff\xff\xff\xff<MYPLUGINSETTINGS dbMain=\"1\"/>", 38), "not a state at all",
                                    frame (deep), frame ("<!DOCTYPE r [<!ENTITY e \"x&e;\">]><MYPLUGINSETTINGS dbMain=\"&e;\"/>") };

    for (const auto& bytes : corrupt)
        EXPECT_EQ (roundTrip (bytes), expected) << bytes.substr (0, 100);
}

// Values that are not numbers, or lie outside 0..1, set the way hosts set them: on the message
// thread (VST2 setParameter, VST3 setParamNormalized) and from another thread before a block (in
// VST3 the processor's parameter queue). The plug-in's own state shows what its parameters hold.
TEST_P (Host, ParametersHoldOnlyNumbersFromZeroToOne)
{
    struct Case
    {
        juce::StringArray settings;
        // The second case shows clamping: -1 and -inf become 0, while inf, 2 and 1e30 become 1;
        // NaN leaves each default, 0.995 stored as a float and read back as 0.9950000047683716.
        const char* expected; // dbEnable, dbMain, dbWarmth, dbOutput, dbMonitor as saved
    };
    const Case cases[] = {
        { { "Enable=nan", "Level=nan", "Warmth=nan", "Output=nan", "Monitor=nan" }, "1 0.0 0.0 0.9950000047683716 0" },
        { { "Enable=-1", "Level=inf", "Warmth=-inf", "Output=2", "Monitor=1e30" }, "0 1.0 0.0 1.0 1" },
    };

    const auto savedValues = [] (const juce::File& file)
    {
        juce::MemoryBlock state;
        file.loadFileAsData (state);
        // Any state that does not parse as framed XML gives "no state", which matches neither
        // expected string.
        const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());

        if (xml == nullptr)
            return juce::String ("no state");

        juce::StringArray values;

        for (const auto* id : { "dbEnable", "dbMain", "dbWarmth", "dbOutput", "dbMonitor" })
            values.add (xml->getStringAttribute (id));

        return values.joinIntoString (" ");
    };

    for (const auto& c : cases)
    {
        // get-state and automate apply the values along the two routes the comment above
        // describes; both must save the same clamped values.
        for (const auto* command : { "get-state", "automate" })
        {
            const auto out = temporary ("state.bin");
            juce::StringArray args { command, plugin(), "--output", out.getFullPathName() };

            for (const auto& setting : c.settings)
                args.addArray ({ "--set", setting });

            const auto run = runHost (args);
            ASSERT_EQ (run.exitCode, 0) << run.output;
            EXPECT_EQ (savedValues (out), c.expected) << command << " " << c.settings.joinIntoString (" ");

            if (juce::String (command) == "automate")
            {
                // automate also reports whether its output stayed finite, which it must after
                // these values.
                EXPECT_EQ (valueOf (run.output, "finite"), "1") << c.settings.joinIntoString (" ");
            }
        }
    }

    // A VST2 host reads the values back from the plug-in itself.
    if (juce::String (GetParam().name) == "VST2")
    {
        const auto run = runHost ({ "info", plugin(), "--set", "Output=nan", "--set", "Monitor=2" });
        ASSERT_EQ (run.exitCode, 0) << run.output;
        // Read back from the plug-in: NaN leaves Output at 0.995 and 2 clamps Monitor to 1.
        EXPECT_EQ (field (parameterLines (run.output)[3], "value"), "0.995");
        EXPECT_EQ (field (parameterLines (run.output)[4], "value"), "1");
    }
}

// What hosts read of each parameter, as the built plug-ins answer through the framework's hosting:
// one row per property, one column per parameter in the host's order. The VST3 rows cover the
// wrapper's own bypass too; a VST2 host makes up steps, defaults and texts at other values
// itself, so only what it asks the plug-in is listed (the plug-in's own VST2 texts are in the
// VST2 tests).
TEST_P (Host, ShowsHostsEveryParameterPropertyAsItAlwaysHas)
{
    struct Row
    {
        const char* property;
        const char* columns; // separated by '|'
    };

    // Each string joins the six values of one property with '|', one per parameter, the wrapper's
    // own Bypass last.
    static const Row vst3[] = {
        { "id", "1343375265|808326999|1847211479|1636711199|1540873980|1652125811" },
        { "name", "Enable|Level|Warmth|Output|Monitor|Bypass" },
        { "short name", "Enable|Level|Warmth|Output|Monitor|Bypass" },
        { "label", "|||||" },
        { "default", "1.000000000|0.000000000|0.000000000|0.995000064|0.000000000|0.000000000" },
        { "value", "1.000000000|0.000000000|0.000000000|0.995000064|0.000000000|0.000000000" },
        { "steps", "2|2147483647|2147483647|2147483647|2|2" },
        { "discrete", "1|0|0|0|1|1" },
        { "boolean", "0|0|0|0|0|0" },
        { "automatable", "1|1|1|1|1|1" },
        { "meta", "0|0|0|0|0|0" },
        { "inverted", "0|0|0|0|0|0" },
        { "category", "0|0|0|0|0|0" },
        { "value strings", "|||||" },
        { "current text", "On|0.00|0.00|1.00|Off|Off" },
        { "text 0.0000", "Off|0.00|0.00|0.00|Off|Off" },
        { "text 0.0004", "Off|0.00|0.00|0.00|Off|Off" },
        { "text 0.0005", "Off|0.00|0.00|0.00|Off|Off" },
        { "text 0.0040", "Off|0.00|0.00|0.00|Off|Off" },
        { "text 0.0050", "Off|0.01|0.01|0.01|Off|Off" },
        { "text 0.2500", "Off|0.25|0.25|0.25|Off|Off" },
        { "text 0.4999", "Off|0.50|0.50|0.50|Off|Off" },
        { "text 0.5000", "On|0.50|0.50|0.50|On|On" },
        { "text 0.7500", "On|0.75|0.75|0.75|On|On" },
        { "text 0.9949", "On|1.00|1.00|1.00|On|On" },
        { "text 0.9950", "On|1.00|1.00|1.00|On|On" },
        { "text 1.0000", "On|1.00|1.00|1.00|On|On" },
        { "text 0.75 of 2", "On|0.|0.|0.|On|On" },
        // A text that holds no number (nor, for a switch, a word for on or off) leaves the value.
        { "value of \"On\"", "1.000000000|0.000000000|0.000000000|0.995000064|1.000000000|1.000000000" },
        { "value of \"off\"", "0.000000000|0.000000000|0.000000000|0.995000064|0.000000000|0.000000000" },
        { "value of \"YES\"", "1.000000000|0.000000000|0.000000000|0.995000064|1.000000000|1.000000000" },
        { "value of \"no\"", "0.000000000|0.000000000|0.000000000|0.995000064|0.000000000|0.000000000" },
        { "value of \"true\"", "1.000000000|0.000000000|0.000000000|0.995000064|1.000000000|1.000000000" },
        { "value of \"0\"", "0.000000000|0.000000000|0.000000000|0.000000000|0.000000000|0.000000000" },
        { "value of \"1\"", "1.000000000|1.000000000|1.000000000|1.000000000|1.000000000|1.000000000" },
        { "value of \"0.5\"", "0.000000000|0.500000000|0.500000000|0.500000000|0.000000000|0.000000000" },
        { "value of \"0.25\"", "0.000000000|0.250000000|0.250000000|0.250000000|0.000000000|0.000000000" },
        { "value of \"0.1234\"", "0.000000000|0.123000003|0.123000003|0.123000003|0.000000000|0.000000000" },
        { "value of \"-1\"", "1.000000000|0.000000000|0.000000000|0.000000000|1.000000000|1.000000000" },
        { "value of \"2\"", "1.000000000|1.000000000|1.000000000|1.000000000|1.000000000|1.000000000" },
        { "value of \"abc\"", "1.000000000|0.000000000|0.000000000|0.995000064|0.000000000|0.000000000" },
        { "value of \"\"", "1.000000000|0.000000000|0.000000000|0.995000064|0.000000000|0.000000000" },
        { "value of \"nan\"", "1.000000000|0.000000000|0.000000000|0.995000064|0.000000000|0.000000000" },
        { "value of \"inf\"", "1.000000000|0.000000000|0.000000000|0.995000064|0.000000000|0.000000000" },
    };

    static const Row vst2[] = {
        { "id", "0|1|2|3|4" },
        { "name", "Enable|Level|Warmth|Output|Monitor" },
        { "label", "||||" },
        { "value", "1.000000000|0.000000000|0.000000000|0.995000064|0.000000000" },
        { "automatable", "1|1|1|1|1" },
        { "current text", "On|0.00|0.00|1.00|Off" },
    };

    const auto run = runHost ({ "parameters", plugin() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    // "parameter <index> <property>=<value>" lines, gathered by property.
    std::map<juce::String, juce::StringArray> shown;

    for (const auto& line : juce::StringArray::fromLines (run.output))
    {
        if (! line.startsWith ("parameter "))
            continue;

        // Strips "parameter " and the index that follows it, leaving "<property>=<value>".
        const auto rest = line.fromFirstOccurrenceOf ("parameter ", false, false).fromFirstOccurrenceOf (" ", false, false);
        // Values are appended in the order printed, so each property's list follows the host's
        // parameter order; everything after the first '=' is kept.
        shown[rest.upToFirstOccurrenceOf ("=", false, false)].add (rest.fromFirstOccurrenceOf ("=", false, false));
    }

    const bool isVst3 = juce::String (GetParam().name) == "VST3";
    // Copied into a vector so one loop can serve either table.
    const auto rows = isVst3 ? std::vector<Row> (std::begin (vst3), std::end (vst3)) : std::vector<Row> (std::begin (vst2), std::end (vst2));

    // A property the host never printed comes out as an empty string; six empty labels join as
    // "|||||", so even the empty rows check how many parameters there are.
    for (const auto& row : rows)
        EXPECT_EQ (shown[row.property].joinIntoString ("|"), row.columns) << row.property;
}

TEST_P (Host, PassesTheValidatorChecks)
{
    const auto run = runHost ({ "check", plugin() });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    // The exit code and the closing message must both report success.
    EXPECT_TRUE (run.output.contains ("all checks passed")) << run.output;
}

TEST_P (Host, DemoAndBenchRunThePluginAtTheirSettings)
{
    // tools/build.sh shows the demo's levels after installing the plug-ins.
    const auto demo = runHost ({ "demo", plugin() });
    ASSERT_EQ (demo.exitCode, 0) << demo.output;
    std::vector<double> rms;

    // Takes the number after the last "RMS " on each output line, in the order the demo prints
    // them.
    for (const auto& line : juce::StringArray::fromLines (demo.output))
        if (line.contains (" output: peak "))
            rms.push_back (line.fromLastOccurrenceOf ("RMS ", false, false).getDoubleValue());

    // Level 0, 0.5 and 1 at full output, then level 1 at half output.
    ASSERT_EQ (rms.size(), 4u) << demo.output;
    // The levels must rise with the Level setting, and halving the output must lower the last
    // level below the third.
    EXPECT_LT (rms[0], rms[1]) << demo.output;
    EXPECT_LT (rms[1], rms[2]) << demo.output;
    EXPECT_LT (rms[3], rms[2]) << demo.output;

    const auto bench = runHost ({ "bench", plugin(), "--block", "4096", "--precision", "double" });
    ASSERT_EQ (bench.exitCode, 0) << bench.output;
    // The bench reports a line for the requested precision and block size.
    EXPECT_TRUE (bench.output.contains (" double block 4096: ")) << bench.output;
}

// The name function makes each test's suffix VST3 or VST2 instead of an index.
INSTANTIATE_TEST_SUITE_P (Formats, Host, ::testing::ValuesIn (formats),
                          [] (const auto& test)
                          { return std::string (test.param.name); });
