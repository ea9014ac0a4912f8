// Hands the processor's setStateInformation whatever libFuzzer makes of the seed states, then
// checks what a host relies on afterwards: every parameter a finite number from 0 to 1, and a
// block of audio that comes out finite. The sanitizers watch everything in between.

#include <QuorvelAudioProcessor.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
void require (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "state fuzzer: %s\n", what);
        std::abort();
    }
}

struct Fixture
{
    Fixture()
    {
        processor.setPlayConfigDetails (2, 2, 44100.0, blockSize);
        processor.prepareToPlay (44100.0, blockSize);
    }

    static constexpr int blockSize = 64;
    juce::ScopedJuceInitialiser_GUI framework;
    QuorvelAudioProcessor processor;
    juce::AudioBuffer<float> block { 2, blockSize };
    juce::MidiBuffer midi;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static Fixture fixture;
    auto& processor = fixture.processor;

    // From the same values each time, away from the defaults, with the processing on.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (0.6f);

    processor.setStateInformation (data, (int) juce::jmin (size, (std::size_t) std::numeric_limits<int>::max()));

    for (auto* parameter : processor.getParameters())
    {
        const float value = parameter->getValue();
        require (std::isfinite (value) && value >= 0.0f && value <= 1.0f, "a parameter outside 0..1");
    }

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < Fixture::blockSize; ++i)
            fixture.block.setSample (channel, i, 0.5f * std::sin (0.05f * (float) (i + 7 * channel)));

    processor.processBlock (fixture.block, fixture.midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < Fixture::blockSize; ++i)
            require (std::isfinite (fixture.block.getSample (channel, i)), "a block that is not finite");

    return 0;
}
