#pragma once

#include <cstddef>
#include <cstdint>

/** The plug-in's sound: a per-sample stereo loudness maximiser.

    For every sample it tilts the undriven input with the warmth equaliser, splits it into
    three bands, drives and compresses each band, sums the bands through a stereo-linked
    peak limiter and applies the output gain (or, with monitor on, divides the drive out).

    Plain C++ with no framework include; used by one thread at a time.
*/
class DynamicsEngine
{
public:
    DynamicsEngine();
    ~DynamicsEngine();

    DynamicsEngine (const DynamicsEngine&) = delete;
    DynamicsEngine& operator= (const DynamicsEngine&) = delete;

    /** Clears filters, envelopes, limiter and caches and frees the windows; the next sample
        allocates them afresh.
    */
    void resetState();

    /** Allocates the RMS windows for a sample rate ahead of time, so that the first sample at
        that rate takes them over instead of allocating on the audio thread. A rate already in
        use, or one the engine does not support, allocates nothing. Also frees windows that an
        earlier switch of rate left behind: call it where playback is prepared, never while
        processSample runs.
    */
    void prepare (double sampleRate);

    /** Processes one stereo sample. The output places may be the inputs themselves.
        main, warmth and output are normalised 0..1; monitor is 1.0 when on, 0.0 when off.
        In mono only the left output is written.
    */
    void processSample (double inputL, double inputR, double* outputL, double* outputR,
                        double sampleRate, double main, double warmth, double output,
                        double monitor, bool mono);

    /** One step of band-split low-pass instance 0..7, with coefficient g = 2 cutoff / sampleRate.
        Where g would be 2 or more the stage would be unstable, so it passes its input (g = 1).
    */
    double processTwoPoleLowpass (double x, double sampleRate, double cutoff, double resonance, int instance);

    void designPeakingFilter (int slot, int channel, double sampleRate, double centreHz, double gainDb, double width);
    double processPeakingFilter (int slot, int channel, double x);

    void processLimiter (double inputL, double inputR, double* outputL, double* outputR,
                         double sampleRate, double attackMs, double releaseMs, bool mono);

    //==============================================================================
    double limiterReductionDb[2];
    double limiterPeakDb[2];
    double limiterLastAttackMs;
    double limiterLastReleaseMs;
    double limiterAttackCoef;
    double limiterReleaseCoef;
    double limiterLastSampleRate;

    double eqX1[16], eqX2[16], eqY1[16], eqY2[16];
    double eqB0[16], eqB1[16], eqB2[16], eqA1[16], eqA2[16];

    double envLow, envMid, envHigh;
    double windowSampleRate;
    double attackLow, releaseLow, attackMid, releaseMid, attackHigh, releaseHigh;

    double splitStage1[8];
    double splitStage2[8];
    double splitFeedback[8];
    double denormalOffset;

    double sumLow, sumMid, sumHigh;
    int32_t windowPos;
    double* windowLow;
    double* windowMid;
    double* windowHigh;

    double levelValue;

    //==============================================================================
    /** When false, every coefficient is designed afresh for every sample. The cached form must
        give bit-identical results; the tests compare the two.
    */
    bool useCoefficientCache = true;

    /** Returns a zeroed array of the given length made with new[], or nullptr when there is no
        memory. Replaceable so that tests can make the allocation fail.
    */
    using WindowAllocator = double* (*) (std::size_t length);
    WindowAllocator windowAllocator;

    /** The engine works from just above 4 kHz (below, the 2 kHz warmth filter lies past the
        Nyquist frequency and its design is unstable) up to rates whose window length fits the
        32-bit window position. Outside that it passes the input through unchanged.
    */
    static bool isSupportedSampleRate (double sampleRate);

    /** The quality factor of a peaking filter of the given width in octaves, in single precision. */
    static float peakingFilterQ (double width);

private:
    //==============================================================================
    struct WindowSet
    {
        double* low = nullptr;
        double* mid = nullptr;
        double* high = nullptr;
    };

    void clearFiltersAndCaches();
    void restartAsNew();
    bool prepareWindows (double sampleRate);
    bool allocateWindows (WindowSet& set, double sampleRate);
    void freeWindows();
    static void freeWindowSet (WindowSet& set);
    void designWarmthFilters (double sampleRate, double warmth, bool cached);
    void setPeakingCoefficients (int slot, int channel, float k, float a, float q, double gainDb);
    double lowpassStep (double x, double g, double feedback, int instance);
    double followLimiterChannel (int channel, double reductionDb, double attackCoef, double releaseCoef);

    // Values that depend only on the sample rate; on the sample rate and the warmth; on the
    // main and output parameters. Keys are compared bit for bit.
    bool rateCacheValid = false;
    double rateCacheSampleRate = 0.0;
    double rateCacheAttack = 0.0;
    double rateCacheSplitLow = 0.0;
    double rateCacheSplitMid = 0.0;
    float rateCacheBoostTangent = 0.0f;
    float rateCacheCutTangent = 0.0f;
    float rateCacheBoostQ = 0.0f;
    float rateCacheCutQ = 0.0f;

    // Valid only for the sample rate of the rate cache.
    bool warmthCacheValid = false;
    double warmthCacheWarmth = 0.0;

    bool gainCacheValid = false;
    double gainCacheMain = 0.0;
    double gainCacheDrive = 0.0;
    double gainCacheOutput = 0.0;
    double gainCacheOutputGain = 0.0;

    // Made by prepare(): zeroed, unused until a sample arrives at preparedSampleRate.
    WindowSet preparedWindows;
    double preparedSampleRate = 0.0;

    // The windows that a switch to prepared ones replaced, kept for the next prepare() to free.
    WindowSet retiredWindows;
};
