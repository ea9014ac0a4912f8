// Input so large that its squares or sums overflow leaves values in the engine that are not
// finite; the engine must start again by itself, after which it behaves exactly as a new one.

#include "EngineTestSupport.h"
#include "ReferenceEngine.h"

#include <gtest/gtest.h>

#include <limits>

using namespace enginetest;

namespace
{
constexpr double sampleRate = 48000.0;

using Settings = DynamicsEngine::Settings;

Settings usual()
{
    return { sampleRate, 0.6, 0.4, 0.9, false, false };
}

struct Case
{
    const char* what;
    Settings settings;

    // The poison: samples of alternating sign, with the drive's parameter not a number if asked.
    double left, right;
    int count;
    bool driveNotANumber;
};

const Case cases[] = {
    { "huge input on both sides", usual(), 1e300, -3e299, 64, false },
    { "near the largest number, on one side", usual(), 0.1, std::numeric_limits<double>::max() / 4.0, 16, false },
    { "one huge sample", usual(), 1e250, 1e250, 1, false },
    { "huge input in mono, monitoring", { sampleRate, 1.0, 0.0, 0.995, true, true }, 1e300, 1e300, 32, false },
    { "a drive that is not a number", usual(), 0.5, 0.25, 8, true },

    // At 16 kHz the mid band's split coefficient is above 1, and its stages swing up on input
    // that alternates in sign until they overflow. With a drive of exactly 0 that reaches
    // neither the sums nor the envelopes: the right side's NaN loses to the left side's 0 in the
    // band peak.
    { "overflowing band split without drive", { 16000.0, -1000.0, 0.4, 0.9, false, false }, 0.1, std::numeric_limits<double>::max() / 64.0, 4, false },
};

// Two window lengths after the poison: whatever the windows held has gone round twice.
const int after = static_cast<int> (sampleRate * 0.3) * 2;

void addSignal (Run& run, const Settings& settings, int count, std::uint64_t seed)
{
    VariedSignal signal (seed);
    for (int i = 0; i < count; ++i)
    {
        double left, right;
        signal.next (sampleRate, left, right);
        run.add (left, right, settings);
    }
}

/** Some signal, the poison, then the signal that the recovered engine must play as a new one. */
Run poisoned (const Case& c, int lead, int tail)
{
    Run run;
    addSignal (run, c.settings, lead, 3);

    Settings poisonSettings = c.settings;
    if (c.driveNotANumber)
        poisonSettings.main = std::numeric_limits<double>::quiet_NaN();

    for (int i = 0; i < c.count; ++i)
    {
        const double sign = (i % 2 == 0) ? 1.0 : -1.0;
        run.add (sign * c.left, sign * c.right, poisonSettings);
    }

    addSignal (run, c.settings, tail, 9);
    return run;
}

::testing::AssertionResult sameBits (const std::vector<double>& a, std::size_t fromA, const std::vector<double>& b, std::size_t fromB, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (bitsOf (a[fromA + i]) != bitsOf (b[fromB + i]))
            return ::testing::AssertionFailure() << "at " << i << ": " << a[fromA + i] << " vs " << b[fromB + i];

    return ::testing::AssertionSuccess();
}

template <typename Engine>
void expectRecoveryAsANewEngine()
{
    constexpr int lead = 5000;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Engine poisonedEngine, freshEngine;
        const auto recovered = playPerSample (poisonedEngine, poisoned (c, lead, after));

        Run clean;
        addSignal (clean, c.settings, after, 9);
        const auto expected = playPerSample (freshEngine, clean);

        const auto start = static_cast<std::size_t> (lead + c.count);
        const auto length = static_cast<std::size_t> (after);
        EXPECT_TRUE (sameBits (recovered.left, start, expected.left, 0, length));
        EXPECT_TRUE (sameBits (recovered.right, start, expected.right, 0, length));
        EXPECT_TRUE (sameBits (recovered.level, start, expected.level, 0, length));
    }
}
} // namespace

TEST (DynamicsEngine, RecoversFromOverflowAsANewEngine)
{
    expectRecoveryAsANewEngine<DynamicsEngine>();
}

TEST (ReferenceEngine, RecoversFromOverflowAsANewEngine)
{
    expectRecoveryAsANewEngine<ReferenceEngine>();
}

// In blocks the engine works through a chunk of samples step by step, and the sample that makes
// it start again may sit anywhere in the chunk, with samples of the same chunk after it: the
// samples after it must sound as they do sample by sample.
TEST (DynamicsEngine, RecoversInsideABlockAsSampleBySample)
{
    for (const auto& c : cases)
    {
        for (int lead = 3000; lead < 3000 + 33; ++lead)
        {
            SCOPED_TRACE (testing::Message() << c.what << ", after " << lead << " samples");
            const auto run = poisoned (c, lead, 3000);
            DynamicsEngine perSample, inBlocks;
            const auto expected = playPerSample (perSample, run);
            const auto blocks = playInBlocks (inBlocks, run);

            ASSERT_TRUE (sameBits (blocks.left, 0, expected.left, 0, run.size()));
            ASSERT_TRUE (sameBits (blocks.right, 0, expected.right, 0, run.size()));
            for (std::size_t k = 0; k < blocks.blockEnds.size(); ++k)
                ASSERT_EQ (bitsOf (blocks.level[k]), bitsOf (expected.level[blocks.blockEnds[k]])) << "block " << k;
        }
    }
}
