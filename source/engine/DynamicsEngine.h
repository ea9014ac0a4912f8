#pragma once

#include "PeakLimiter.h"
#include "PeakingFilter.h"
#include "SplitLowpass.h"

#include <cstddef>
#include <cstdint>
#include <memory>

/** The plug-in's sound: a per-sample stereo loudness maximiser.

    For every sample it tilts the undriven input with the warmth equaliser, splits it into
    three bands, drives and compresses each band, sums the bands through a stereo-linked
    peak limiter and applies the output gain (or, with monitor on, divides the drive out).

    Plain C++ with no framework include; used by one thread at a time.
*/
class DynamicsEngine
{
public:
    /** What steers one sample; read afresh for every sample, so automation is followed sample
        by sample.
    */
    struct Settings
    {
        double sampleRate = 44100.0;

        /** Normalised 0..1: the drive, 0 to +18 dB. */
        double main = 0.0;

        /** Normalised 0..1: the warmth equaliser's amount. */
        double warmth = 0.0;

        /** Normalised 0..1: the output gain, -20 to 0 dB. */
        double output = 1.0;

        /** Divides the drive out again, in place of the output gain. */
        bool monitor = false;

        /** The left side alone; the right output is not written. */
        bool mono = false;
    };

    /** Returns a zeroed array of the given length made with new[], or nullptr when there is no
        memory.
    */
    using WindowAllocator = double* (*) (std::size_t length);

    DynamicsEngine();

    /** An engine whose RMS windows come from the given allocator, so that tests can count the
        allocations or make them fail.
    */
    explicit DynamicsEngine (WindowAllocator allocator);

    ~DynamicsEngine();

    DynamicsEngine (const DynamicsEngine&) = delete;
    DynamicsEngine& operator= (const DynamicsEngine&) = delete;

    /** Allocates the RMS windows for a sample rate ahead of time, so that the first sample at
        that rate takes them over instead of allocating on the audio thread. A rate already in
        use, or one the engine does not support, allocates nothing. Also frees windows that an
        earlier switch of rate left behind: call it where playback is prepared, never while
        processSample runs. Resets nothing: the sound carries on as if it had not been called.
    */
    void prepare (double sampleRate);

    /** Processes one stereo sample. The output places may be the inputs themselves.

        At a rate that nobody prepared, the first sample makes the windows itself; without memory
        for them, and at rates the engine does not support, the input passes unchanged.
    */
    void processSample (double inputL, double inputR, double* outputL, double* outputR, const Settings& settings) noexcept;

    /** The low band's envelope after the latest sample: the level that the editor draws. */
    double getLevel() const noexcept;

private:
    //==============================================================================
    struct WindowSet
    {
        std::unique_ptr<double[]> low, mid, high;
    };

    struct StereoPair
    {
        double left, right;
    };

    bool selectWindows (double sampleRate) noexcept;
    bool allocateWindows (WindowSet& set, double sampleRate) noexcept;
    void updateRateCache (double sampleRate) noexcept;
    void designWarmthFilters (double warmth) noexcept;
    StereoPair splitBelow (const StereoPair& input, double g, int firstStage) noexcept;
    double releaseCoefficientForLimiter (double releaseMs, double sampleRate) noexcept;
    void restartAsNew() noexcept;

    //==============================================================================
    WindowAllocator windowAllocator;

    engineparts::PeakingFilter boostFilters[2], cutFilters[2];
    engineparts::PeakingFilter::Coefficients boostCoefficients, cutCoefficients;

    // Left and right of the low band's first stage, of its second, then the same for the mid band.
    engineparts::SplitLowpass splitStages[8];

    double envelopeLow = 0.0, envelopeMid = 0.0, envelopeHigh = 0.0;
    double level = 0.0;
    engineparts::PeakLimiter limiter;

    // The windows in use, the squared band peaks of the last 0.3 seconds at windowSampleRate
    // (0: none yet), with their running sums and the position they share.
    WindowSet windows;
    double windowSampleRate = 0.0;
    std::int32_t windowLength = 0;
    std::int32_t windowPos = 0;
    double sumLow = 0.0, sumMid = 0.0, sumHigh = 0.0;

    // Made by prepare(): zeroed, unused until a sample arrives at preparedSampleRate.
    WindowSet preparedWindows;
    double preparedSampleRate = 0.0;

    // The windows that a switch to prepared ones replaced, kept for the next prepare() to free.
    WindowSet retiredWindows;

    // Values that depend only on the sample rate; on the rate and the warmth; on the main and the
    // output parameter; on the rate and the limiter's release time. Keys are compared bit for bit.
    bool rateCacheValid = false;
    double rateCacheSampleRate = 0.0;
    double attackCoefficient = 0.0;
    double limiterAttackCoefficient = 0.0;
    double splitLowCoefficient = 0.0;
    double splitMidCoefficient = 0.0;
    engineparts::PeakingFilter::Shape boostShape, cutShape;

    bool warmthCacheValid = false;
    double warmthCacheWarmth = 0.0;

    bool gainCacheValid = false;
    double gainCacheMain = 0.0;
    double drive = 0.0;
    double gainCacheOutput = 0.0;
    double outputGain = 0.0;

    bool releaseCacheValid = false;
    double releaseCacheMs = 0.0;
    double limiterReleaseCoefficient = 0.0;
};
