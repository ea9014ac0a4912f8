#pragma once

namespace engineparts
{
/** The stereo-linked peak limiter at the end of the chain: threshold -0.1 dB, ratio 100, a peak
    stage that rises at once and falls with the release, smoothed with the attack.

    Inputs that are not normal numbers count as silence; in mono only the left side runs, its
    right state is cleared and the right output is not written.
*/
class PeakLimiter
{
public:
    /** The smoothing coefficient of a time in ms, e^(-1000 / (sampleRate × ms)). */
    static double coefficient (double timeMs, double sampleRate) noexcept;

    void process (double inputL, double inputR, double* outputL, double* outputR,
                  double attackCoefficient, double releaseCoefficient, bool mono) noexcept;

    void reset() noexcept;

private:
    struct Detector
    {
        double peakDb = 0.0;
        double reductionDb = 0.0;

        /** Follows a reduction in dB; returns the gain to apply. */
        double follow (double targetDb, double attackCoefficient, double releaseCoefficient) noexcept;
    };

    Detector left, right;
};
} // namespace engineparts
