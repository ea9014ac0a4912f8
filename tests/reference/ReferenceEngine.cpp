/*
 * Processes one stereo sample per call through a warmth equaliser, a three-band split, per-band
 * compression and a linked limiter, designing every coefficient afresh each time. The equalised
 * signal feeds the band split. Each band's driven peak feeds both a 0.3 s running RMS window and
 * an envelope follower. The RMS-to-peak ratio sets that band's release time. The summed bands pass
 * through processLimiter, then the output gain, or division by the drive in monitor mode. All
 * state lives in members that persist between calls: the windows are rebuilt only when the rate
 * changes, and restartAsNew zeroes the state when any checked value stops being finite.
 */
#include "ReferenceEngine.h"
#include "EngineMaths.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace
{
constexpr double pi = 3.141592653589793;
constexpr double ln10 = 2.302585092994046;
constexpr double lnHundredth = -4.605170185988091;

using enginemaths::flush;

// Storing through a volatile float forces rounding to single precision, so extra register
// precision cannot leak into the single-precision filter design.
float toSingle (double x)
{
    volatile float rounded = static_cast<float> (x);
    return rounded;
}

bool isSupportedSampleRate (double sampleRate)
{
    // Rejects rates of 4 kHz or less, and rates whose window length fs * 0.3 would not fit a
    // signed 32-bit index; NaN fails both tests.
    return sampleRate > 4000.0 && sampleRate * 0.3 < 2147483648.0;
}

double releaseFromCrest (double rms, double peak, double longestMs)
{
    const double r = rms + 0.00001;
    const double p = std::abs (peak) + 0.00001;
    // Maps a band's crest to a release between 1 ms and longestMs, longer as RMS nears the peak.
    // Example: longestMs 154, rms 0.5, peak 1 gives ratio about 0.5 and 0.5 * 153 + 1 = 77.5 ms.
    // Silence makes r equal p, so the ratio is 1 and the release is 154.
    return r > p ? longestMs : r / p * (longestMs - 1.0) + 1.0;
}

double windowRms (std::vector<double>& window, double& sum, std::int32_t position, double peak)
{
    const auto p = static_cast<std::size_t> (position);
    const double squared = peak * peak;
    // The running sum of squares drops the square leaving this slot and adds the new one; clamping
    // at zero stops rounding drift from going negative before the square root.
    sum = std::max (0.0, sum - window[p]) + squared;
    window[p] = squared;
    return enginemaths::squareRoot (sum / static_cast<double> (window.size()));
}

double followEnvelope (double envelope, double peak, double attack, double release)
{
    // The coefficient is the weight kept on the old envelope: attack while the peak is above it,
    // release while below.
    return (envelope - peak) * (peak > envelope ? attack : release) + peak;
}

/** The limiter's gain reduction in dB for an input sample: threshold -0.1 dB, ratio 100. */
double limiterTarget (double x)
{
    constexpr double threshold = -0.1;
    // An exact zero is taken as -160 dB instead of the logarithm's minus infinity.
    const double level = flush (x == 0.0 ? -160.0 : 20.0 * std::log10 (std::abs (x)));
    // Levels more than 0.005 dB under the threshold get no reduction.
    if (2.0 * (level - threshold) < -0.01)
        return 0.0;

    // Reduction is the level minus threshold + (level - threshold) / 100. Example: a full-scale
    // sample at 0 dB gives 0 - (0.001 - 0.1) = 0.099 dB.
    return level - flush ((level - threshold) / 100.0 - 0.1);
}

double followLimiter (double& peakDb, double& reductionDb, double target, double attack, double release)
{
    const double p = flush (peakDb);
    const double s = flush (reductionDb);
    // The peak stage jumps straight up to a larger target, and otherwise decays toward it with the
    // release coefficient.
    const double y1 = std::max (target, (1.0 - release) * target + release * p);
    const double y = flush ((1.0 - attack) * y1 + attack * s);
    peakDb = flush (y1);
    reductionDb = y;
    // 10 to the power -y / 20: a 6 dB reduction gives a gain of about 0.501.
    return std::exp (ln10 * (-y / 20.0));
}

bool allFinite (std::initializer_list<double> values)
{
    return std::all_of (values.begin(), values.end(), [] (double x)
                        { return std::isfinite (x); });
}
} // namespace

//==============================================================================
void ReferenceEngine::prepare (double)
{
}

double ReferenceEngine::getLevel() const
{
    return levelValue;
}

void ReferenceEngine::processSample (double inputL, double inputR, double* outputL, double* outputR, const Settings& settings)
{
    const enginemaths::ScopedLibraryPrecision precision;
    const double fs = settings.sampleRate;
    const bool mono = settings.mono;

    // At an unsupported rate the input passes straight through, and in mono the right output is
    // left untouched.
    if (! isSupportedSampleRate (fs))
    {
        *outputL = inputL;
        if (! mono)
            *outputR = inputR;
        return;
    }

    // Windows.
    if (! (fs == windowSampleRate))
    {
        windowSampleRate = fs;
        // The length is truncated to whole samples, so 44100 Hz gives 13230. All three windows
        // share this length and one position.
        const auto length = static_cast<std::size_t> (static_cast<std::int32_t> (fs * 0.3));
        for (auto* window : { &windowLow, &windowMid, &windowHigh })
            window->assign (length, 0.0);
        sumLow = sumMid = sumHigh = 0.0;
        windowPos = 0;
    }

    // Gains.
    const double drive = std::exp (18.0 * settings.main / 20.0 * ln10);
    // Drive is 10^(18 * main / 20), so main 1 gives +18 dB, about 7.94. The output gain is
    // 10^(output - 1): 1 at output 1, 0.1 at output 0.
    const double outputGain = std::pow (10.0, (20.0 * settings.output - 20.0) / 20.0);

    // Warmth equaliser, on the undriven input.
    designPeakingFilter (eq[0], fs, 80.0, 6.0 * settings.warmth, 0.86);
    // Both sides get the same design, +6 dB * warmth at 80 Hz and then -6 dB * warmth at 2 kHz,
    // the cut fed by the boost.
    designPeakingFilter (eq[1], fs, 80.0, 6.0 * settings.warmth, 0.86);
    designPeakingFilter (eq[2], fs, 2000.0, -6.0 * settings.warmth, 0.43);
    designPeakingFilter (eq[3], fs, 2000.0, -6.0 * settings.warmth, 0.43);

    const double boostedL = processPeakingFilter (eq[0], inputL);
    const double boostedR = processPeakingFilter (eq[1], inputR);
    const double eqL = processPeakingFilter (eq[2], boostedL);
    const double eqR = processPeakingFilter (eq[3], boostedR);

    // Band split: instances first and first + 1 on the left and right, then first + 2 and
    // first + 3 on their results.
    auto below = [this, fs] (double left, double right, double cutoff, int first)
    {
        const double stageL = processTwoPoleLowpass (left, fs, cutoff, first);
        const double stageR = processTwoPoleLowpass (right, fs, cutoff, first + 1);
        return std::pair (processTwoPoleLowpass (stageL, fs, cutoff, first + 2),
                          processTwoPoleLowpass (stageR, fs, cutoff, first + 3));
    };

    // Higher bands are found by subtraction, so low + mid + high equals the equalised input up to
    // rounding.
    const auto [lowL, lowR] = below (eqL, eqR, 5800.0, 0);
    const double restL = eqL - lowL;
    const double restR = eqR - lowR;
    const auto [midL, midR] = below (restL, restR, 12940.0, 4);
    const double highL = restL - midL;
    const double highR = restR - midR;

    // Driven band peaks.
    const double pkLow = std::max (std::abs (lowL * drive), std::abs (lowR * drive));
    // Detection takes the louder channel, so left and right of a band share one envelope.
    const double pkMid = std::max (std::abs (midL * drive), std::abs (midR * drive));
    const double pkHigh = std::max (std::abs (highL * drive), std::abs (highR * drive));

    // Window RMS.
    const double rmsLow = windowRms (windowLow, sumLow, windowPos, pkLow);
    const double rmsMid = windowRms (windowMid, sumMid, windowPos, pkMid);
    const double rmsHigh = windowRms (windowHigh, sumHigh, windowPos, pkHigh);
    // The position advances once, after all three windows are written.
    if (++windowPos >= static_cast<std::int32_t> (windowLow.size()))
        windowPos = 0;

    // Release times, coefficients, envelopes.
    const double releaseMsLow = releaseFromCrest (rmsLow, pkLow, 154.0);
    const double releaseMsMid = releaseFromCrest (rmsMid, pkMid, 400.0);
    const double releaseMsHigh = releaseFromCrest (rmsHigh, pkHigh, 450.0);

    // exp(ln 0.01 / N) decays to 1% over N samples, where N is the time in samples. The attack is
    // 1 ms, so N is 48 at 48 kHz.
    attack = std::exp (lnHundredth / (fs * 0.001));
    releaseLow = std::exp (lnHundredth / (releaseMsLow * fs * 0.001));
    releaseMid = std::exp (lnHundredth / (releaseMsMid * fs * 0.001));
    releaseHigh = std::exp (lnHundredth / (releaseMsHigh * fs * 0.001));

    envLow = followEnvelope (envLow, pkLow, attack, releaseLow);
    envMid = followEnvelope (envMid, pkMid, attack, releaseMid);
    envHigh = followEnvelope (envHigh, pkHigh, attack, releaseHigh);
    // The reported level is the low envelope before the small offset, which is then kept into the
    // next sample.
    levelValue = envLow;
    envLow += 0.00001;
    envMid += 0.00001;
    envHigh += 0.00001;

    // Compression, 30:1 above full scale; in mono the right side is not compressed.
    auto compressed = [drive] (double band, double env, bool compress)
    {
        // Above 1.0 the gain brings the envelope to 1 + (env - 1) / 30. Example: env 2 gives (1/30
        // + 1) / 2 ≈ 0.517, so the driven band leaves at about 1.033.
        return compress && env > 1.0 ? band * drive * (((env - 1.0) / 30.0 + 1.0) / env) : band * drive;
    };

    const double lowOutL = compressed (lowL, envLow, true);
    const double midOutL = compressed (midL, envMid, true);
    const double highOutL = compressed (highL, envHigh, true);
    const double lowOutR = compressed (lowR, envLow, ! mono);
    const double midOutR = compressed (midR, envMid, ! mono);
    const double highOutR = compressed (highR, envHigh, ! mono);

    const double sumL = (midOutL + lowOutL) + highOutL;
    const double sumR = (midOutR + lowOutR) + highOutR;

    // Limiter and output.
    double limitedL = sumL, limitedR = sumR;
    // The limiter attack is 0.001 ms; its release is the low band's release scaled, so 154 ms
    // becomes about 2.91 ms.
    processLimiter (sumL, sumR, &limitedL, &limitedR, fs, 0.001, releaseMsLow * 0.0189, mono);

    if (! settings.monitor)
    {
        *outputL = limitedL * outputGain;
        if (! mono)
            *outputR = limitedR * outputGain;
    }
    else
    {
        *outputL = limitedL / drive;
        if (! mono)
            *outputR = limitedR / drive;
    }

    // The outputs are already written, so a non-finite sample is still returned; only later
    // samples start from zeroed state.
    if (! allFinite ({ lowL, lowR, midL, midR, envLow, envMid, envHigh, sumLow, sumMid, sumHigh }))
        restartAsNew();
}

// Keeps windowSampleRate and the window lengths, so the next sample refills the existing windows
// instead of reallocating.
void ReferenceEngine::restartAsNew()
{
    for (auto& filter : eq)
        filter = {};

    std::fill (std::begin (splitStage1), std::end (splitStage1), 0.0);
    std::fill (std::begin (splitStage2), std::end (splitStage2), 0.0);
    envLow = envMid = envHigh = 0.0;
    attack = releaseLow = releaseMid = releaseHigh = 0.0;

    for (auto* window : { &windowLow, &windowMid, &windowHigh })
        std::fill (window->begin(), window->end(), 0.0);

    sumLow = sumMid = sumHigh = 0.0;
    windowPos = 0;

    std::fill (std::begin (limiterReductionDb), std::end (limiterReductionDb), 0.0);
    std::fill (std::begin (limiterPeakDb), std::end (limiterPeakDb), 0.0);
    limiterAttackCoef = limiterReleaseCoef = 0.0;
    levelValue = 0.0;
}

//==============================================================================
void ReferenceEngine::designPeakingFilter (PeakingFilter& filter, double sampleRate, double centreHz, double gainDb, double width)
{
    const enginemaths::ScopedLibraryPrecision precision;
    // Each intermediate is rounded to float; only the final normalisation runs in double.
    const float k = std::tan (toSingle (centreHz * pi / sampleRate));
    const float a = std::pow (10.0f, toSingle (gainDb / 20.0));
    const float p = std::pow (2.0f, toSingle (1.0 / width));
    const float r = std::pow (2.0f, toSingle (width));
    const float q = toSingle (static_cast<double> (p) / (static_cast<double> (r) - 1.0));

    // Zero gain counts as a boost with a = 1, which makes n equal d, so the filter passes the
    // signal unchanged.
    const bool boost = ! (gainDb < 0.0);
    // A boost multiplies the numerator's bandwidth term by a; a cut divides the denominator's term
    // by a, mirroring it.
    const float n = boost ? (a * k) / q : k / q;
    const float d = boost ? k / q : k / (q * a);
    const float k2 = k * k;

    const double norm = (static_cast<double> (d) + 1.0) + static_cast<double> (k2);
    filter.b0 = ((static_cast<double> (n) + 1.0) + static_cast<double> (k2)) / norm;
    filter.b1 = ((static_cast<double> (k2) - 1.0) + (static_cast<double> (k2) - 1.0)) / norm;
    filter.b2 = ((1.0 - static_cast<double> (n)) + static_cast<double> (k2)) / norm;
    filter.a1 = filter.b1;
    filter.a2 = ((1.0 - static_cast<double> (d)) + static_cast<double> (k2)) / norm;
}

double ReferenceEngine::processPeakingFilter (PeakingFilter& f, double x)
{
    const double in = flush (x);
    // Direct form I, with two past inputs and two past outputs, passed through flush into the
    // history.
    const double y = flush (f.b1 * f.x1 + f.b0 * in + f.b2 * f.x2 - f.a1 * f.y1 - f.a2 * f.y2 + 9.999999682655225e-21);
    f.x2 = flush (f.x1);
    f.y2 = flush (f.y1);
    f.x1 = in;
    f.y1 = y;
    return y;
}

double ReferenceEngine::processTwoPoleLowpass (double x, double sampleRate, double cutoff, int instance)
{
    const auto k = static_cast<std::size_t> (instance);
    double g = 2.0 * cutoff / sampleRate;
    // A g of 2 or more, or NaN, becomes 1, so the stage follows its input directly. At 4800 Hz the
    // 12940 Hz cutoff gives g ≈ 5.4 and lands here.
    if (! (g < 2.0))
        g = 1.0;

    // Two one-pole stages in series, the second fed by the first's new value; each instance index
    // keeps its own pair.
    splitStage1[k] = splitStage1[k] + g * (x - splitStage1[k]) + 1e-24;
    splitStage2[k] = splitStage2[k] + g * (splitStage1[k] - splitStage2[k]);
    return splitStage2[k];
}

void ReferenceEngine::processLimiter (double inputL, double inputR, double* outputL, double* outputR,
                                      double sampleRate, double attackMs, double releaseMs, bool mono)
{
    const enginemaths::ScopedLibraryPrecision precision;
    // With a 0.001 ms attack at 48 kHz the exponent is about -20.8, so the attack coefficient is
    // near zero and the reduction follows its peak stage almost at once.
    limiterAttackCoef = std::exp (-1000.0 / (sampleRate * attackMs));
    limiterReleaseCoef = std::exp (-1000.0 / (sampleRate * releaseMs));

    const double a = flush (inputL);
    const double b = flush (inputR);
    const double targetL = limiterTarget (a);

    if (mono)
    {
        *outputL = a * followLimiter (limiterPeakDb[0], limiterReductionDb[0], targetL, limiterAttackCoef, limiterReleaseCoef);
        // Clearing the right side's state means a switch back to stereo starts that side from
        // zero.
        limiterPeakDb[1] = limiterReductionDb[1] = 0.0;
        return;
    }

    // Linked: both sides take the larger reduction.
    const double target = std::max (targetL, limiterTarget (b));
    *outputL = a * followLimiter (limiterPeakDb[0], limiterReductionDb[0], target, limiterAttackCoef, limiterReleaseCoef);
    *outputR = b * followLimiter (limiterPeakDb[1], limiterReductionDb[1], target, limiterAttackCoef, limiterReleaseCoef);
}
