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
        the engine processes. Resets nothing: the sound carries on as if it had not been called.
    */
    void prepare (double sampleRate);

    /** Processes a run of stereo samples, sample i with settings[i], exactly as many calls of
        processSample would, only faster: the engine works through a few samples at a time, step
        by step. The outputs may be the inputs themselves; in mono the right output is not written,
        and may be the left one.
    */
    void process (const double* inputL, const double* inputR, double* outputL, double* outputR,
                  const Settings* settings, int numSamples) noexcept;

    /** Processes one stereo sample. The output places may be the inputs themselves.

        At a rate that nobody prepared, the first sample makes the windows itself; without memory
        for them, and at rates the engine does not support, the input passes unchanged.
    */
    void processSample (double inputL, double inputR, double* outputL, double* outputR, const Settings& settings) noexcept;

    /** The low band's envelope after the latest sample: the level that the editor draws. */
    double getLevel() const noexcept
    {
        return level;
    }

private:
    //==============================================================================
    using Pair = enginemaths::Pair;
    using Triple = enginemaths::Triple;

    struct WindowSet
    {
        std::unique_ptr<double[]> low, mid, high;
    };

    // The samples that the engine works through at a time, and what one step of the work hands
    // the next for each of them.
    static constexpr int chunkLength = 32;

    struct Chunk
    {
        Pair drive[chunkLength];
        Pair drivenLow[chunkLength], drivenMid[chunkLength], drivenHigh[chunkLength];
        Triple peaks[chunkLength];
        Triple releaseMs[chunkLength];
        Pair bandSum[chunkLength];
    };

    int processChunk (const double* inputL, const double* inputR, double* outputL, double* outputR,
                      const Settings* settings, int count) noexcept;
    int splitBands (const double* inputL, const double* inputR, const Settings* settings, int count, bool& restart) noexcept;
    int updateWindows (int count, bool& restart) noexcept;
    int followEnvelopes (int count, bool mono, bool& restart) noexcept;
    void limit (double* outputL, double* outputR, const Settings* settings, int count, bool mono) noexcept;

    bool enterSampleRate (double sampleRate) noexcept;
    bool selectWindows (double sampleRate) noexcept;
    bool allocateWindows (WindowSet& set, double sampleRate) noexcept;
    void updateRateCache (double sampleRate) noexcept;
    void updateDrive (double main) noexcept;
    void updateReleaseCoefficients (Triple releaseMs, enginemaths::TripleMask stale) noexcept;
    void updateLimiterRelease (double releaseMs, engineparts::PeakLimiter& target) noexcept;
    void updateOutputGain (double output) noexcept;
    void restartAsNew() noexcept;

    //==============================================================================
    // The state that carries from sample to sample.
    engineparts::PeakingFilter boostFilter, cutFilter;

    // The low band's first and second stage, then the mid band's.
    engineparts::SplitLowpass splitStages[4];

    // Low, mid and high band.
    Triple envelopes = Triple::of (0.0);
    Triple sums = Triple::of (0.0);

    engineparts::PeakLimiter limiter;
    double level = 0.0;

    double* windowLow = nullptr;
    double* windowMid = nullptr;
    double* windowHigh = nullptr;
    std::int32_t windowLength = 0;
    std::int32_t windowPos = 0;

    Chunk chunk;

    // The rate that the windows and the rate cache below were last set up for; until then each
    // sample goes the slow way through enterSampleRate.
    bool rateReady = false;
    double readyRate = 0.0;

    //==============================================================================
    // Values kept while what they depend on stays the same: the rate's; the warmth's (and the
    // rate's, as the filters' coefficients); the main and the output parameter's; the release
    // times' (and the rate's), each band's envelope release and the limiter's. Keys are compared
    // bit for bit, but for the band release times, which are numbers from 1 to 450 or NaN: those
    // are equal exactly where their bits are, and a NaN key (the cache's empty state) matches
    // nothing.
    bool rateCacheValid = false;
    double rateCacheSampleRate = 0.0;
    Triple attackCoefficient = Triple::of (0.0);
    Triple windowLengthValue = Triple::of (0.0);
    Pair splitLowCoefficient = Pair::of (0.0), splitMidCoefficient = Pair::of (0.0);
    engineparts::PeakingFilter::Shape boostShape, cutShape;

    bool warmthCacheValid = false;
    double warmthCacheWarmth = 0.0;

    bool driveCacheValid = false;
    double driveCacheMain = 0.0;
    Pair drive = Pair::of (0.0);

    bool outputCacheValid = false;
    double outputCacheOutput = 0.0;
    Pair outputGain = Pair::of (0.0);

    Triple releaseCacheMs = Triple::of (0.0);
    Triple releaseCacheCoefficients = Triple::of (0.0);

    bool limiterReleaseCacheValid = false;
    double limiterReleaseCacheMs = 0.0;

    //==============================================================================
    WindowAllocator windowAllocator;

    // The windows in use, the squared band peaks of the last 0.3 seconds at windowSampleRate
    // (0: none yet); the pointers above point into them.
    WindowSet windows;
    double windowSampleRate = 0.0;

    // Made by prepare(): zeroed, unused until a sample arrives at preparedSampleRate.
    WindowSet preparedWindows;
    double preparedSampleRate = 0.0;

    // The windows that a switch to prepared ones replaced, kept for the next prepare() to free.
    WindowSet retiredWindows;
};
