// check: the host-behaviour checks that a plug-in validator makes, each a PASS or FAIL line.

#include "Command.h"
#include "PluginHost.h"
#include "TestSignal.h"

#include <atomic>
#include <iostream>
#include <thread>

namespace
{
// Counts FAIL lines; run turns that count into its exit code.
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

// Reuses one buffer for every block: silence clears it, otherwise the test signal is offset by b ×
// blockSize so the blocks join up. All blocks run even after one produces a non-finite value, and
// that value makes the result false.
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
            TestSignal::fill (buffer, sampleRate, b * blockSize);

        instance.processBlock (buffer, midi);
        finite = finite && TestSignal::allFinite (buffer);
    }

    return finite;
}

// Prepares for preparedBlock but processes blockSize, so a caller can feed blocks larger than the
// plug-in was told to expect.
bool runBlocks (juce::AudioPluginInstance& instance, double sampleRate, int preparedBlock, int blockSize, int numBlocks, bool silence)
{
    PluginHost::prepare (instance, sampleRate, preparedBlock);
    const bool finite = processBlocks (instance, sampleRate, blockSize, numBlocks, silence);
    instance.releaseResources();
    return finite;
}

void checkCreateDestroy (CheckContext& context)
{
    // With --cycles 50, fifty sessions are opened, run and destroyed in turn.
    const int cycles = context.args.get ("cycles", "50").getIntValue();
    bool ok = true;

    // Stops at the first failed cycle, and each session is destroyed at the end of its iteration.
    for (int i = 0; i < cycles && ok; ++i)
    {
        auto session = openPlugin (context.args);
        ok = session.instance != nullptr && runBlocks (*session.instance, 44100.0, 64, 64, 2, false);
    }

    context.report ("create and destroy " + juce::String (cycles) + " times", ok);
}

void checkRatesAndBlockSizes (CheckContext& context)
{
    auto session = openPlugin (context.args);

    if (session.instance == nullptr)
        return context.report ("sample rates and block sizes", false, session.error);

    // Twelve reports on one instance, prepared again each time, running jmax(2, 8192 / block)
    // blocks each. Block 1 runs 8192 blocks, 7 runs 1170, 512 runs 16 and 4096 runs 2.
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
    auto session = openPlugin (context.args);
    // Passes when 100 silent blocks of 512 frames all come back finite.
    context.report ("silence in", session.instance != nullptr && runBlocks (*session.instance, 44100.0, 512, 512, 100, true));
}

void checkOtherThread (CheckContext& context)
{
    auto session = openPlugin (context.args);

    if (session.instance == nullptr)
        return context.report ("processing on another thread", false, session.error);

    // Hosts prepare on the message thread and process on their audio thread.
    bool ok = false;
    // The instance is prepared on this thread, and the join comes before release, so processing
    // never overlaps preparing or releasing.
    PluginHost::prepare (*session.instance, 48000.0, 256);
    std::thread audio ([&]
                       { ok = processBlocks (*session.instance, 48000.0, 256, 50, false); });
    audio.join();
    session.instance->releaseResources();
    context.report ("processing on another thread", ok);
}

void checkStateWhileProcessing (CheckContext& context)
{
    auto session = openPlugin (context.args);

    if (session.instance == nullptr)
        return context.report ("state restored while processing", false, session.error);

    auto& instance = *session.instance;
    // Captured before Level changes, so the loop below alternates between two different states.
    juce::MemoryBlock defaults;
    instance.getStateInformation (defaults);

    // Without a Level parameter both states are the same, and the final check fails because level
    // is null.
    if (auto* level = PluginHost::findParameter (instance, "Level"))
        level->setValueNotifyingHost (0.75f);

    juce::MemoryBlock changed;
    instance.getStateInformation (changed);

    PluginHost::prepare (instance, 48000.0, 128);
    // Atomic because the audio thread reads running and writes finite while this thread restores
    // states.
    std::atomic<bool> running { true };
    std::atomic<bool> finite { true };

    std::thread audio ([&]
                       {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;

        for (int b = 0; running; ++b)
        {
            TestSignal::fill (buffer, 48000.0, b * 128);
            instance.processBlock (buffer, midi);

            if (! TestSignal::allFinite (buffer))
                finite = false;
        } });

    // Runs 200 restores about 1 ms apart; the last one, i = 199, is odd and loads changed, so
    // Level should end near 0.75.
    for (int i = 0; i < 200; ++i)
    {
        const auto& state = (i % 2 == 0) ? defaults : changed;
        instance.setStateInformation (state.getData(), (int) state.getSize());
        juce::Thread::sleep (1);
    }

    // The audio thread is stopped and joined before releasing resources, so no block runs during
    // release.
    running = false;
    audio.join();
    instance.releaseResources();

    const auto* level = PluginHost::findParameter (instance, "Level");
    context.report ("state restored while processing", finite && level != nullptr && level->getValue() > 0.7f);
}

void checkGarbageState (CheckContext& context)
{
    auto session = openPlugin (context.args);

    if (session.instance == nullptr)
        return context.report ("corrupted host state", false, session.error);

    auto& instance = *session.instance;
    const auto before = PluginHost::getPluginState (instance);
    // A fixed seed gives the same junk bytes on every run, so a failure can be repeated.
    juce::Random random (42);

    // The sizes include empty and odd lengths. Each blob goes through both setStateInformation and
    // PluginHost::setPluginState.
    for (int size : { 0, 1, 8, 9, 64, 4096 })
    {
        juce::MemoryBlock junk ((size_t) size);

        for (size_t i = 0; i < junk.getSize(); ++i)
            junk[i] = (char) random.nextInt (256);

        instance.setStateInformation (junk.getData(), (int) junk.getSize());
        PluginHost::setPluginState (instance, junk);
    }

    const auto after = PluginHost::getPluginState (instance);
    // Passes only when the state is non-empty and identical to the one before the junk, compared
    // as base64 text.
    context.report ("corrupted host state", after.getSize() > 0 && after.toBase64Encoding() == before.toBase64Encoding());
}

int run (const Arguments& args)
{
    CheckContext context { args };
    checkCreateDestroy (context);
    checkRatesAndBlockSizes (context);
    checkSilence (context);
    checkOtherThread (context);
    checkStateWhileProcessing (context);
    checkGarbageState (context);
    std::cout << (context.failures == 0 ? "all checks passed" : juce::String (context.failures) + " checks failed") << std::endl;
    // Returns exit code 1 if any check failed. SKIP lines are not counted as failures.
    return context.failures == 0 ? 0 : 1;
}
} // namespace

const Command Commands::check {
    "check",
    "  check                     [--cycles 50]: the host-behaviour checks of a plug-in validator\n",
    run
};
