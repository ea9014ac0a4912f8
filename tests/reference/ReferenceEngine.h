#pragma once

#include "DynamicsEngine.h"

#include <cstdint>
#include <vector>

/** The engine in its direct form: every coefficient designed afresh for every sample, each step
    written out in the order the algorithm gives it, nothing cached, nothing made ahead. The
    product's engine must give the same bits for the same input and settings; the tests compare
    the two, and the benchmarks measure the product against it.

    Same settings and the same per-sample call as DynamicsEngine. Its state is open, so that
    tests can check it against worked values.
*/
class ReferenceEngine
{
public:
    using Settings = DynamicsEngine::Settings;

    /** Nothing to make ahead: the windows are made by the first sample at a new rate. */
    void prepare (double sampleRate);

    void processSample (double inputL, double inputR, double* outputL, double* outputR, const Settings& settings);

    double getLevel() const;

    //==============================================================================
    // Peaking filter instances, in the order boost left, boost right, cut left, cut right.
    struct PeakingFilter
    {
        double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };

    PeakingFilter eq[4];

    // Band-split low-pass instances 0 to 7: low band first stage left and right, second stage
    // left and right, then the same for the mid band.
    double splitStage1[8] {}, splitStage2[8] {};

    double envLow = 0.0, envMid = 0.0, envHigh = 0.0;
    double attack = 0.0, releaseLow = 0.0, releaseMid = 0.0, releaseHigh = 0.0;

    double windowSampleRate = 0.0;
    std::vector<double> windowLow, windowMid, windowHigh;
    double sumLow = 0.0, sumMid = 0.0, sumHigh = 0.0;
    std::int32_t windowPos = 0;

    double limiterReductionDb[2] {}, limiterPeakDb[2] {};
    double limiterAttackCoef = 0.0, limiterReleaseCoef = 0.0;

    double levelValue = 0.0;

private:
    static void designPeakingFilter (PeakingFilter& filter, double sampleRate, double centreHz, double gainDb, double width);
    static double processPeakingFilter (PeakingFilter& filter, double x);
    double processTwoPoleLowpass (double x, double sampleRate, double cutoff, int instance);
    void processLimiter (double inputL, double inputR, double* outputL, double* outputR,
                         double sampleRate, double attackMs, double releaseMs, bool mono);
    void restartAsNew();
};
