// Windows made ahead by prepare(): whatever the order of prepares, rates and samples, an engine
// must sound exactly like one that was never prepared, and allocate while processing only at
// rates that nobody prepared.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <new>
#include <vector>

using enginetest::bitsOf;

namespace
{
// NaN and infinity serve only as unsupported sample rates in the cases below.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Window allocations, counted apart for prepare() and for processSample().
struct AllocationCount
{
    // Shared by every case and reset before each one; countingAllocator adds to whichever bucket
    // the preparing flag selects.
    int inPrepare = 0, whileProcessing = 0;
};

AllocationCount allocationCount;
// Set true only around prepare() calls, so a flag left true would count processing allocations as
// preparation.
bool preparing = false;
// 0 turns failure off; a positive N makes the Nth and every later call in the current bucket
// return null. With N = 2 the first call succeeds and the second and third fail.
int failFromCall = 0;

double* countingAllocator (std::size_t length)
{
    int& count = preparing ? allocationCount.inPrepare : allocationCount.whileProcessing;
    ++count;
    // The count is raised before this check, so the failing call is still counted, which the
    // failure test's expected counts rely on.
    if (failFromCall > 0 && count >= failFromCall)
        return nullptr;
    // nothrow keeps a failed allocation a null return rather than an exception, and the trailing
    // () zero-fills the window.
    return new (std::nothrow) double[length]();
}

bool same (double a, double b)
{
    // Comparing bits makes NaNs with the same pattern equal and tells 0.0 from -0.0, which ==
    // would not.
    return bitsOf (a) == bitsOf (b);
}

struct Step
{
    bool prepare;
    double rate;
    // Ignored for prepare steps, which use only the rate.
    int samples;
};

Step prepareAt (double rate)
{
    return { true, rate, 0 };
}

Step run (double rate, int samples)
{
    return { false, rate, samples };
}

/** Plays the steps through one engine that is prepared and one that never is, with the same
    signal and parameters moving on every sample, then a window's length more at the last rate,
    so that windows holding something else would show too; fails at the first sample where they
    differ.
*/
::testing::AssertionResult playsLikeAnUnpreparedEngine (std::vector<Step> steps, DynamicsEngine& prepared)
{
    DynamicsEngine reference;
    DynamicsEngine::Settings settings;
    enginetest::VariedSignal signal (5);
    enginetest::Random random (9);
    int sample = 0;

    // steps must not be empty. The appended run is 0.3 s plus 100 samples, so at 48 kHz it adds
    // 14500 samples.
    const double lastRate = steps.back().rate;
    steps.push_back (run (lastRate, static_cast<int> (lastRate * 0.3) + 100));

    for (const auto& step : steps)
    {
        if (step.prepare)
        {
            preparing = true;
            prepared.prepare (step.rate);
            preparing = false;
            continue;
        }

        // One settings object feeds both engines, so any difference comes from preparation alone.
        settings.sampleRate = step.rate;

        for (int i = 0; i < step.samples; ++i, ++sample)
        {
            settings.main = enginetest::single (random.unit());
            settings.warmth = enginetest::single (random.unit());
            settings.output = enginetest::single (random.between (0.5, 1.0));
            // sample counts across all steps, so monitoring is on for samples 6000 to 7999 of
            // every 8000.
            settings.monitor = (sample / 2000) % 4 == 3;

            double inL, inR;
            // The signal is always generated at a positive rate: for 0, NaN or negative rates it
            // runs as at 48 kHz while the engines still receive the bad rate.
            signal.next (step.rate > 0.0 ? step.rate : 48000.0, inL, inR);

            double outs[2][2];
            DynamicsEngine* engines[] = { &prepared, &reference };
            for (int e = 0; e < 2; ++e)
                engines[e]->processSample (inL, inR, &outs[e][0], &outs[e][1], settings);

            // The level reading must match as well, so windows holding other contents would show
            // even where the outputs agree.
            if (! (same (outs[0][0], outs[1][0]) && same (outs[0][1], outs[1][1]) && same (prepared.getLevel(), reference.getLevel())))
                return ::testing::AssertionFailure() << "sample " << sample << " at " << step.rate << " Hz: "
                                                     << outs[0][0] << ", " << outs[0][1] << " vs "
                                                     << outs[1][0] << ", " << outs[1][1];
        }
    }

    return ::testing::AssertionSuccess();
}

//==============================================================================
TEST (EnginePreparation, SoundsLikeAnUnpreparedEngineAndAllocatesOnlyForUnpreparedRates)
{
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        AllocationCount expected;
    };

    // The expected counts come in threes, one set of three per rate. A prepare for the rate
    // already in use, or for a rate already prepared, is expected to allocate nothing.
    const Case cases[] = {
        { "prepared before the first sample", { prepareAt (48000.0), run (48000.0, 20000) }, { 3, 0 } },
        { "never prepared", { run (48000.0, 3000), run (96000.0, 3000) }, { 0, 6 } },
        { "prepared at the rate in use, mid-stream", { run (48000.0, 5000), prepareAt (48000.0), run (48000.0, 12000) }, { 0, 3 } },
        { "prepared for a new rate", { prepareAt (48000.0), run (48000.0, 20000), prepareAt (192000.0), run (192000.0, 60000) }, { 6, 0 } },
        { "back and forth between prepared rates",
          { prepareAt (44100.0), run (44100.0, 3000), prepareAt (192000.0), run (192000.0, 3000),
            prepareAt (44100.0), run (44100.0, 3000), prepareAt (192000.0), run (192000.0, 3000) },
          { 12, 0 } },
        { "the old rate goes on for a while after preparing",
          { prepareAt (48000.0), run (48000.0, 3000), prepareAt (96000.0), run (48000.0, 3000), run (96000.0, 3000) },
          { 6, 0 } },
        { "an unprepared rate before the prepared one",
          { prepareAt (48000.0), run (48000.0, 3000), prepareAt (96000.0), run (44100.0, 3000), run (96000.0, 3000) },
          { 6, 3 } },
        { "plans changed back to the rate in use",
          { prepareAt (48000.0), run (48000.0, 3000), prepareAt (96000.0), prepareAt (48000.0), run (48000.0, 3000), run (96000.0, 3000) },
          { 6, 3 } },
        { "plans changed to another new rate",
          { run (48000.0, 3000), prepareAt (96000.0), prepareAt (88200.0), run (96000.0, 3000), run (88200.0, 3000) },
          { 6, 6 } },
        { "prepared for a rate that never comes",
          { prepareAt (48000.0), run (48000.0, 3000), prepareAt (96000.0), run (48000.0, 3000) },
          { 6, 0 } },
        { "prepared twice for the same rate",
          { prepareAt (48000.0), run (48000.0, 3000), prepareAt (96000.0), prepareAt (96000.0), run (96000.0, 3000) },
          { 6, 0 } },
        { "unsupported rates prepare nothing",
          { prepareAt (0.0), prepareAt (nan), run (48000.0, 3000), prepareAt (-1.0), prepareAt (inf), prepareAt (1e10), run (48000.0, 3000) },
          { 0, 3 } },
        { "samples at an unsupported rate between the prepare and the prepared rate",
          { prepareAt (48000.0), run (48000.0, 3000), prepareAt (96000.0), run (0.0, 100), run (nan, 100), run (96000.0, 3000) },
          { 6, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Both globals are shared with the other test, so each case starts from zero with failures
        // off.
        allocationCount = {};
        failFromCall = 0;
        // Only this engine gets the counting allocator; the reference engine is default-built, so
        // its windows stay out of the counts.
        DynamicsEngine engine (countingAllocator);

        EXPECT_TRUE (playsLikeAnUnpreparedEngine (c.steps, engine));
        EXPECT_EQ (allocationCount.inPrepare, c.expected.inPrepare);
        EXPECT_EQ (allocationCount.whileProcessing, c.expected.whileProcessing);
    }
}

// Without memory for them nothing is prepared, and the first sample at the rate allocates as
// it would without a prepare.
TEST (EnginePreparation, FailedPreparationLeavesTheAllocationToTheFirstSample)
{
    for (const int failingCall : { 1, 2, 3 })
    {
        SCOPED_TRACE (failingCall);
        allocationCount = {};
        failFromCall = failingCall;
        DynamicsEngine engine (countingAllocator);

        preparing = true;
        engine.prepare (48000.0);
        preparing = false;
        // Preparation stops at its first failed allocation: failing from call 2 counts two calls,
        // one success and one failure.
        EXPECT_EQ (allocationCount.inPrepare, failingCall);

        // Failures are turned off so processing can allocate. Expecting all three allocations
        // there shows that nothing made before the failure is used.
        failFromCall = 0;
        EXPECT_TRUE (playsLikeAnUnpreparedEngine ({ run (48000.0, 3000) }, engine));
        EXPECT_EQ (allocationCount.whileProcessing, 3);
    }
}
} // namespace
