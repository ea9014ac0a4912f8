/*
 * Tests of QuorvelAudioProcessor: its defaults, what its parameters report and how they convert to
 * and from text, programs, bus layouts, and that processing gives the same bits as a bare
 * DynamicsEngine run one sample at a time. Signals come from makeSignal, run through
 * processInBlocks, and are compared with buffersEqual. buffersEqual compares with memcmp, so -0.0
 * and 0.0, or two NaNs with different bits, count as different. Each test builds its own
 * processor, so no state carries from one test to the next.
 */
#include "PluginTestUtilities.h"

#include <DynamicsEngine.h>
#include <QuorvelIdentity.h>

#include <map>

using namespace quorvel_test;

namespace
{
// Sets four of the five parameters; enable is left as it is, which on a new processor is on.
// monitor becomes exactly 1 or 0.
void setParameters (QuorvelAudioProcessor& processor, float main, float warmth, float output, bool monitor)
{
    const auto& parameters = processor.getPluginParameters();
    parameters.main.setValueNotifyingHost (main);
    parameters.warmth.setValueNotifyingHost (warmth);
    parameters.output.setValueNotifyingHost (output);
    parameters.monitor.setValueNotifyingHost (monitor ? 1.0f : 0.0f);
}
} // namespace

TEST (Processor, StartsWithItsDefaults)
{
    QuorvelAudioProcessor processor;

    EXPECT_EQ (processor.getMeterLevel(), 0.0);
    EXPECT_FALSE (processor.isDecibelReadout());
    const auto& parameters = processor.getPluginParameters();
    EXPECT_TRUE (parameters.enable.get());
    EXPECT_EQ (parameters.main.get(), 0.0f);
    EXPECT_EQ (parameters.warmth.get(), 0.0f);
    // The stored default is the float nearest 0.995, which prints as 0.995000064 in the wrappers'
    // table below.
    EXPECT_EQ (parameters.output.get(), 0.995f);
    EXPECT_FALSE (parameters.monitor.get());

    EXPECT_EQ (processor.getName(), QuorvelIdentity::name);
    EXPECT_TRUE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    // None of the five parameters is handed out as the bypass parameter; bypassed blocks go
    // through processBlockBypassed, tested further down.
    EXPECT_EQ (processor.getBypassParameter(), nullptr);

    EXPECT_EQ (processor.getBusCount (true), 1);
    EXPECT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getChannelLayoutOfBus (true, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getChannelLayoutOfBus (false, 0), juce::AudioChannelSet::stereo());
}

TEST (Processor, ParametersInHostOrderWithTheirTexts)
{
    QuorvelAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // ASSERT ends the test here if the count differs, so the loop below never indexes past the
    // end.
    ASSERT_EQ (parameters.size(), 5);

    const char* ids[] = { "dbEnable", "dbMain", "dbWarmth", "dbOutput", "dbMonitor" };
    const char* names[] = { "Enable", "Level", "Warmth", "Output", "Monitor" };

    for (int i = 0; i < 5; ++i)
    {
        // The cast is needed to read paramID; a null result means a parameter without an ID, and
        // the ASSERT stops there.
        auto* parameter = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->paramID, ids[i]);
        EXPECT_EQ (parameter->getName (100), names[i]);
        EXPECT_EQ (parameter->getLabel(), "");
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_EQ (parameter->getVersionHint(), 0);
    }

    const auto& typed = processor.getPluginParameters();

    for (auto* continuous : { &typed.main, &typed.warmth, &typed.output })
    {
        // An interval of 0.001 is why setting 0.12345 reads back as 0.123 further down.
        EXPECT_FLOAT_EQ (continuous->range.interval, 0.001f);
        EXPECT_EQ (continuous->range.skew, 1.0f);
        EXPECT_FALSE (continuous->range.symmetricSkew);
        // The text keeps the 2 decimals of the framework's default 0.01 step.
        EXPECT_EQ (static_cast<juce::AudioProcessorParameter*> (continuous)->getText (0.1234f, 100), "0.12");
    }

    // 0.995 rounded to the two decimals of the text gives "1.00".
    EXPECT_EQ (typed.output.getCurrentValueAsText(), "1.00");
    typed.output.setValueNotifyingHost (0.5f);
    EXPECT_EQ (typed.output.getCurrentValueAsText(), "0.50");
    typed.main.setValueNotifyingHost (0.12345f);
    // 0.12345 snaps to the nearest multiple of 0.001, 0.123; FLOAT_EQ allows a few ULPs because
    // 0.123 has no exact float.
    EXPECT_FLOAT_EQ (typed.main.get(), 0.123f);

    EXPECT_EQ (typed.enable.getCurrentValueAsText(), "On");
    EXPECT_EQ (typed.monitor.getCurrentValueAsText(), "Off");
}

TEST (Processor, ProgramsAreASingleEmptyOne)
{
    QuorvelAudioProcessor processor;
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // Indices outside the single program, -1 and 99, must neither move the current program off 0
    // nor give a name.
    for (int index : { -1, 0, 1, 99 })
    {
        processor.setCurrentProgram (index);
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        EXPECT_EQ (processor.getProgramName (index), "");
    }
}

TEST (Processor, AcceptsOnlyMonoToMonoAndStereoToStereo)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set input, output;
        bool supported;
    };
    // Only equal mono or stereo pairs pass; mixed widths, a disabled input and matching
    // multichannel sets are all refused.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::createLCR(), Set::createLCR(), false },
    };

    QuorvelAudioProcessor processor;

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.supported)
            << c.input.getDescription() << " to " << c.output.getDescription();
    }
}

// The processor is a thin loop around the engine: the same signal and settings through a bare
// engine, sample by sample, must give the same bits, level value included.
TEST (Processor, RunsTheEngineOnEverySampleInPlace)
{
    struct Case
    {
        float main, warmth, output;
        bool monitor;
        int blockSize;
    };
    // Defaults with 512-sample blocks, an odd block size of 7 so blocks end at uneven points, and
    // single-sample blocks with the extremes and monitor on.
    const Case cases[] = {
        { 0.0f, 0.0f, 0.995f, false, 512 },
        { 0.5f, 0.25f, 0.8f, false, 7 },
        { 1.0f, 1.0f, 0.0f, true, 1 },
    };

    for (const auto& c : cases)
    {
        QuorvelAudioProcessor processor;
        setParameters (processor, c.main, c.warmth, c.output, c.monitor);
        prepare (processor, 48000.0, c.blockSize);

        auto signal = makeSignal (2, 9000, 48000.0);
        // The copy is taken before processing, so expected holds the untouched input that the bare
        // engine then overwrites in place.
        auto expected = signal;
        processInBlocks (processor, signal, c.blockSize);

        // A fresh engine that was never prepared; the sample rate reaches it only through the
        // settings passed with each sample.
        DynamicsEngine engine;
        for (int i = 0; i < expected.getNumSamples(); ++i)
        {
            auto* l = expected.getWritePointer (0) + i;
            auto* r = expected.getWritePointer (1) + i;
            // The values are read back from the processor rather than taken from the case, so the
            // engine sees them after the 0.001 step snap, just as the processor does.
            const auto& parameters = processor.getPluginParameters();
            engine.processSample (*l, *r, l, r, { 48000.0, parameters.main.get(), parameters.warmth.get(), parameters.output.get(), c.monitor, false });
        }

        EXPECT_TRUE (buffersEqual (signal, expected)) << "block size " << c.blockSize;
        // The processor's meter must be the engine's level after the last sample, bit for bit.
        EXPECT_EQ (processor.getMeterLevel(), engine.getLevel());
    }
}

TEST (Processor, SinglePrecisionIsTheDoublePathNarrowed)
{
    // 2048 is larger than the 512 passed to prepare, so one case also covers blocks longer than
    // prepared.
    for (const int blockSize : { 64, 512, 2048 })
    {
        QuorvelAudioProcessor doubleProcessor, singleProcessor;

        for (auto* p : { &doubleProcessor, &singleProcessor })
        {
            setParameters (*p, 0.7f, 0.4f, 0.9f, false);
            prepare (*p, 44100.0, 512); // 2048 is larger than prepared, and still works
        }

        // makeSignal rounds every sample to float, so the float copy holds exactly the same input
        // as the double buffer.
        auto wide = makeSignal (2, 6000, 44100.0, 3);
        juce::AudioBuffer<float> narrow;
        narrow.makeCopyOf (wide);

        processInBlocks (doubleProcessor, wide, blockSize);
        processInBlocks (singleProcessor, narrow, blockSize);

        juce::AudioBuffer<float> expected;
        // Narrowing the double result to float must give the float path's result exactly.
        expected.makeCopyOf (wide);
        EXPECT_TRUE (buffersEqual (narrow, expected)) << "block size " << blockSize;
    }
}

TEST (Processor, EnableOffPassesTheBlockBitForBit)
{
    QuorvelAudioProcessor processor;
    // Enable is turned off first; setParameters never touches it, so the extreme settings that
    // follow cannot be what makes the block pass through.
    processor.getPluginParameters().enable.setValueNotifyingHost (0.0f);
    setParameters (processor, 1.0f, 1.0f, 0.0f, false);
    prepare (processor, 44100.0, 256);

    auto wide = makeSignal (2, 1000, 44100.0);
    // A denormal and a negative zero are planted because any arithmetic on the samples could flush
    // the first or turn -0.0 into 0.0, and memcmp would catch either.
    wide.setSample (0, 3, std::numeric_limits<double>::denorm_min());
    wide.setSample (1, 4, -0.0);
    const auto wideIn = wide;
    juce::AudioBuffer<float> narrow;
    narrow.makeCopyOf (wide);
    const auto narrowIn = narrow;

    processInBlocks (processor, wide, 256);
    processInBlocks (processor, narrow, 256);

    EXPECT_TRUE (buffersEqual (wide, wideIn));
    EXPECT_TRUE (buffersEqual (narrow, narrowIn));
    // With enable off no sample reaches the engine, so the meter keeps its starting 0.
    EXPECT_EQ (processor.getMeterLevel(), 0.0);
}

TEST (Processor, BypassedBlocksPassUnchanged)
{
    QuorvelAudioProcessor processor;
    setParameters (processor, 1.0f, 1.0f, 0.0f, false);
    prepare (processor, 44100.0, 256);

    auto wide = makeSignal (2, 256, 44100.0);
    const auto wideIn = wide;
    juce::AudioBuffer<float> narrow;
    narrow.makeCopyOf (wide);
    const auto narrowIn = narrow;
    juce::MidiBuffer midi;

    // Both precisions go through the same processor, with extreme settings that would change the
    // sound if the bypassed path ran the engine.
    processor.processBlockBypassed (wide, midi);
    processor.processBlockBypassed (narrow, midi);

    EXPECT_TRUE (buffersEqual (wide, wideIn));
    EXPECT_TRUE (buffersEqual (narrow, narrowIn));
}

TEST (Processor, MonoLayoutWritesChannelZeroOnly)
{
    QuorvelAudioProcessor processor;
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    // Everything after depends on the mono layout, so the test stops if it is refused.
    ASSERT_TRUE (processor.setBusesLayout (mono));
    setParameters (processor, 1.0f, 0.5f, 0.9f, false);
    // These two calls are made directly instead of prepare, which would pass two channels each way
    // to setPlayConfigDetails over the mono layout just set.
    processor.setRateAndBufferSizeDetails (44100.0, 512);
    processor.prepareToPlay (44100.0, 512);

    // A host may hand over a spare second channel; it must come back untouched.
    auto signal = makeSignal (2, 4000, 44100.0);
    const auto before = signal;
    processInBlocks (processor, signal, 512);

    DynamicsEngine engine;
    // A sentinel stands in for the right output; the engine is fed the left sample as both inputs
    // and, with the last flag set, must leave this value alone, as checked below.
    double spareRight = 12345.0;
    for (int i = 0; i < before.getNumSamples(); ++i)
    {
        double left = before.getSample (0, i);
        const auto& parameters = processor.getPluginParameters();
        engine.processSample (left, left, &left, &spareRight, { 44100.0, parameters.main.get(), parameters.warmth.get(), parameters.output.get(), false, true });
        // ASSERT stops at the first mismatch instead of reporting thousands.
        ASSERT_EQ (signal.getSample (0, i), left) << "sample " << i;
    }

    EXPECT_EQ (spareRight, 12345.0);
    // The spare second channel must still hold its input exactly.
    for (int i = 0; i < before.getNumSamples(); ++i)
        ASSERT_EQ (signal.getSample (1, i), before.getSample (1, i));
}

TEST (Processor, EmptyBlockChangesNothing)
{
    QuorvelAudioProcessor processor;
    prepare (processor, 44100.0, 64);
    auto signal = makeSignal (2, 64, 44100.0);
    processInBlocks (processor, signal, 64);
    // A nonzero level is required first, so a reset to 0 by the empty block would show up.
    const double level = processor.getMeterLevel();
    ASSERT_NE (level, 0.0);

    // Two channels, zero samples: processBlock must not move the meter.
    juce::AudioBuffer<double> empty (2, 0);
    juce::MidiBuffer midi;
    processor.processBlock (empty, midi);
    EXPECT_EQ (processor.getMeterLevel(), level);
}

// Every way a host sets a value ends in the parameter's setValue: a value that is not a number
// leaves the last one, others are clamped, and one inside the range stays as it is.
TEST (Processor, ParametersHoldOnlyNumbersFromZeroToOne)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Every case first sets 0.25, so the NaN case can show that the previous value is kept.
    const float before = 0.25f;

    struct Case
    {
        float value, expected;
    };
    const Case cases[] = { { nan, before }, { inf, 1.0f }, { -inf, 0.0f }, { 2.0f, 1.0f }, { -1.0f, 0.0f }, { 1e30f, 1.0f }, { 0.7f, 0.7f }, { 0.0f, 0.0f }, { 1.0f, 1.0f } };

    QuorvelAudioProcessor processor;

    for (auto* parameter : processor.getParameters())
    {
        // The continuous parameters also snap to their step, as they always have.
        auto* continuous = dynamic_cast<ContinuousParameter*> (parameter);
        // For continuous parameters the expected value goes through convertFrom0to1 and back,
        // applying the same step snap the parameter applies; switches store the value as given, so
        // 0.7 stays 0.7.
        const auto stored = [continuous] (float v)
        { return continuous != nullptr ? continuous->convertTo0to1 (continuous->convertFrom0to1 (v)) : v; };

        for (const auto& c : cases)
        {
            parameter->setValueNotifyingHost (before);
            parameter->setValueNotifyingHost (c.value);
            EXPECT_EQ (parameter->getValue(), stored (c.expected)) << parameter->getName (100) << " set to " << c.value;
        }
    }
}

// Values that are not numbers, set between blocks the way a host's automation would, leave the
// sound exactly as it would have been without them.
TEST (Processor, ValuesThatAreNotNumbersLeaveTheSoundAlone)
{
    // Both processors get the same settings and rate, so up to the NaNs they are in the same
    // state.
    QuorvelAudioProcessor hostile, plain;

    for (auto* p : { &hostile, &plain })
    {
        setParameters (*p, 0.6f, 0.3f, 0.9f, false);
        prepare (*p, 44100.0, 256);
    }

    // Different seeds for the two stretches; the second, longer one gives any disturbance time to
    // show.
    auto first = makeSignal (2, 3000, 44100.0, 11), second = makeSignal (2, 30000, 44100.0, 12);
    auto firstCopy = first, secondCopy = second;

    processInBlocks (hostile, first, 256);
    processInBlocks (plain, firstCopy, 256);

    // Every parameter, switches included, is sent NaN; by the previous test each keeps its last
    // value.
    for (auto* parameter : hostile.getParameters())
        parameter->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());

    processInBlocks (hostile, second, 256);
    processInBlocks (plain, secondCopy, 256);
    // The second stretch must match bit for bit, meter included.
    EXPECT_TRUE (buffersEqual (second, secondCopy));
    EXPECT_EQ (hostile.getMeterLevel(), plain.getMeterLevel());
}

// What every format's wrapper reads of each parameter: one row per property, one column per
// parameter in the processor's order.
TEST (Processor, ParametersShowWrappersWhatTheyAlwaysHave)
{
    // Expected readings, built below as one text per parameter per property.
    static const struct
    {
        const char* property;
        // Splitting on '|' gives one column per parameter, so a label row of four bars holds five
        // empty labels.
        const char* columns; // separated by '|'
    } rows[] = {
        { "id", "dbEnable|dbMain|dbWarmth|dbOutput|dbMonitor" },
        { "version hint", "0|0|0|0|0" },
        { "name", "Enable|Level|Warmth|Output|Monitor" },
        { "name of 4", "Enab|Leve|Warm|Outp|Moni" },
        { "label", "||||" },
        { "category", "0|0|0|0|0" },
        { "steps", "2|2147483647|2147483647|2147483647|2" },
        { "discrete", "1|0|0|0|1" },
        { "boolean", "1|0|0|0|1" },
        { "automatable", "1|1|1|1|1" },
        { "meta", "0|0|0|0|0" },
        { "inverted", "0|0|0|0|0" },
        { "value strings", "Off,On||||Off,On" },
        { "range", "0 1 1 1 0|0 1 0.001 1 0|0 1 0.001 1 0|0 1 0.001 1 0|0 1 1 1 0" },
        { "default", "1.000000000|0.000000000|0.000000000|0.995000064|0.000000000" },
        { "value", "1.000000000|0.000000000|0.000000000|0.995000064|0.000000000" },
        { "current text", "On|0.00|0.00|1.00|Off" },
        { "text 0", "Off|0.00|0.00|0.00|Off" },
        { "text 0.0004", "Off|0.00|0.00|0.00|Off" },
        { "text 0.0005", "Off|0.00|0.00|0.00|Off" },
        { "text 0.004", "Off|0.00|0.00|0.00|Off" },
        { "text 0.005", "Off|0.01|0.01|0.01|Off" },
        { "text 0.25", "Off|0.25|0.25|0.25|Off" },
        { "text 0.4999", "Off|0.50|0.50|0.50|Off" },
        { "text 0.5", "On|0.50|0.50|0.50|On" },
        { "text 0.7", "On|0.70|0.70|0.70|On" },
        { "text 0.9949", "On|1.00|1.00|1.00|On" },
        { "text 1", "On|1.00|1.00|1.00|On" },
        { "text 0.75 of 2", "On|0.|0.|0.|On" },
        // A text that holds no number (nor, for a switch, a word for on or off) leaves the value.
        { "value of \"On\"", "1.000000000|0.000000000|0.000000000|0.995000064|1.000000000" },
        { "value of \"off\"", "0.000000000|0.000000000|0.000000000|0.995000064|0.000000000" },
        { "value of \"YES\"", "1.000000000|0.000000000|0.000000000|0.995000064|1.000000000" },
        { "value of \"no\"", "0.000000000|0.000000000|0.000000000|0.995000064|0.000000000" },
        { "value of \"true\"", "1.000000000|0.000000000|0.000000000|0.995000064|1.000000000" },
        { "value of \"0\"", "0.000000000|0.000000000|0.000000000|0.000000000|0.000000000" },
        { "value of \"1\"", "1.000000000|1.000000000|1.000000000|1.000000000|1.000000000" },
        { "value of \"0.5\"", "0.000000000|0.500000000|0.500000000|0.500000000|0.000000000" },
        { "value of \"0.25\"", "0.000000000|0.250000000|0.250000000|0.250000000|0.000000000" },
        { "value of \"0.1234\"", "0.000000000|0.123000003|0.123000003|0.123000003|0.000000000" },
        { "value of \"-1\"", "1.000000000|0.000000000|0.000000000|0.000000000|1.000000000" },
        { "value of \"2\"", "1.000000000|1.000000000|1.000000000|1.000000000|1.000000000" },
        { "value of \"abc\"", "1.000000000|0.000000000|0.000000000|0.995000064|0.000000000" },
        { "value of \"\"", "1.000000000|0.000000000|0.000000000|0.995000064|0.000000000" },
        { "value of \"nan\"", "1.000000000|0.000000000|0.000000000|0.995000064|0.000000000" },
        { "value of \"inf\"", "1.000000000|0.000000000|0.000000000|0.995000064|0.000000000" },
    };

    QuorvelAudioProcessor processor;
    // Keyed by property; each parameter adds one text under each key, so every StringArray ends up
    // as one row with one entry per parameter in getParameters order.
    std::map<juce::String, juce::StringArray> shown;

    for (auto* parameter : processor.getParameters())
    {
        const auto add = [&shown] (const juce::String& property, const juce::String& text)
        { shown[property].add (text); };

        auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
        ASSERT_NE (withID, nullptr);
        add ("id", withID->paramID);
        add ("version hint", juce::String (parameter->getVersionHint()));
        add ("name", parameter->getName (100));
        add ("name of 4", parameter->getName (4));
        add ("label", parameter->getLabel());
        add ("category", juce::String ((int) parameter->getCategory()));
        add ("steps", juce::String (parameter->getNumSteps()));
        add ("discrete", juce::String ((int) parameter->isDiscrete()));
        add ("boolean", juce::String ((int) parameter->isBoolean()));
        add ("automatable", juce::String ((int) parameter->isAutomatable()));
        add ("meta", juce::String ((int) parameter->isMetaParameter()));
        add ("inverted", juce::String ((int) parameter->isOrientationInverted()));
        add ("value strings", parameter->getAllValueStrings().joinIntoString (","));

        // getNormalisableRange is only reachable through RangedAudioParameter, so every parameter
        // must be one.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        const auto& range = ranged->getNormalisableRange();
        // Start, end, interval, skew and the symmetric flag as 0 or 1, space-separated: the
        // continuous ones read "0 1 0.001 1 0".
        add ("range", juce::StringArray { juce::String (range.start), juce::String (range.end), juce::String (range.interval),
                                          juce::String (range.skew), juce::String ((int) range.symmetricSkew) }
                          .joinIntoString (" "));
        // Nine decimals expose the float's real value: 0.995f shows as 0.995000064.
        add ("default", juce::String (parameter->getDefaultValue(), 9));
        add ("value", juce::String (parameter->getValue(), 9));
        add ("current text", parameter->getCurrentValueAsText());

        // The key is built from juce::String of the float, so each value's text must match a row
        // name such as "text 0.0004". The values straddle the two-decimal rounding (0.004 shows
        // 0.00, 0.005 shows 0.01) and the switches' threshold (0.4999 Off, 0.5 On).
        for (const float value : { 0.0f, 0.0004f, 0.0005f, 0.004f, 0.005f, 0.25f, 0.4999f, 0.5f, 0.7f, 0.9949f, 1.0f })
            add ("text " + juce::String (value), parameter->getText (value, 100));

        // With a maximum length of 2 the continuous texts are cut to "0.", while the switch's "On"
        // fits.
        add ("text 0.75 of 2", parameter->getText (0.75f, 2));

        // getValueForText only returns a value and leaves the parameter as it was, so every typed
        // text is read against the defaults; a text it cannot read returns the current value, for
        // example 0.995000064 for output given "abc".
        for (const char* typed : { "On", "off", "YES", "no", "true", "0", "1", "0.5", "0.25", "0.1234", "-1", "2", "abc", "", "nan", "inf" })
            add ("value of \"" + juce::String (typed) + "\"", juce::String (parameter->getValueForText (typed), 9));
    }

    for (const auto& row : rows)
        EXPECT_EQ (shown[row.property].joinIntoString ("|"), row.columns) << row.property;

    // shown[] in the loop above inserts any missing key, so the map's size equals the row count
    // only if the code adds no property that has no row.
    EXPECT_EQ (shown.size(), std::size (rows));
}
