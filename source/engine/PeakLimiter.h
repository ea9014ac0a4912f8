#pragma once

#include "EngineLanes.h"

namespace engineparts
{
/** The stereo-linked peak limiter at the end of the chain: threshold -0.1 dB, ratio 100, a peak
    stage that rises at once and falls with the release, smoothed with the attack. The left and
    right side are the lower and upper lane.

    Inputs that are not normal numbers count as silence; in mono only the left side runs, its
    right state is cleared and the right result means nothing.
*/
class PeakLimiter
{
public:
    using Pair = enginemaths::Pair;

    /** Below this magnitude a sample's reduction is exactly 0, so its level's log10 is not
        needed. The reduction is 0 wherever 2 (level + 0.1) < -0.01, that is for levels below
        -0.105 dB; here the level is at most 20 log10 (0.9875) = -0.1093 dB, and the rounding of
        log10, of the product and of the sums moves it by far less than the 0.004 dB to spare (a
        few units in the last place, under 1e-16 dB).
    */
    static constexpr double quietBelow = 0.9875;

    /** The smoothing coefficient of a time in ms, e^(-1000 / (sampleRate × ms)). */
    static double coefficient (double timeMs, double sampleRate) noexcept;

    /** The gain reduction in dB that each flushed sample asks for; the upper lane only where
        both is set (it is 0 otherwise).
    */
    static Pair reductionFor (Pair samples, bool both) noexcept;

    /** 10^(-reduction / 20) of each lane, as e^(ln 10 × (-reduction / 20)); the upper lane only
        where both is set (it is the lower lane's otherwise).
    */
    static Pair gainFor (Pair reductionDb, bool both) noexcept;

    void setAttack (double coefficient) noexcept
    {
        attack = Pair::of (coefficient);
        attackRest = Pair::of (1.0 - coefficient);
    }

    void setRelease (double coefficient) noexcept
    {
        release = Pair::of (coefficient);
        releaseRest = Pair::of (1.0 - coefficient);
    }

    /** Limits the left and right sample with the coefficients set last. Inline, so that the
        engine can keep the state in registers from one sample to the next.
    */
    Pair process (Pair input, bool mono) noexcept
    {
        using enginemaths::flush;
        const Pair samples = flush (input);
        const Pair targets = reductionFor (samples, ! mono);

        // Linked: both sides take the larger reduction.
        const Pair target = mono ? lowerInBoth (targets) : maximum (lowerInBoth (targets), upperInBoth (targets));

        // The state holds flushed values (or the +0 it starts at), which flushing again would
        // leave as they are.
        const Pair held = maximum (target, releaseRest * target + release * peakDb);
        const Pair reduction = flush (attackRest * held + attack * reductionDb);
        peakDb = flush (held);
        reductionDb = reduction;

        if (mono)
        {
            peakDb = Pair::of (peakDb.lower(), 0.0);
            reductionDb = Pair::of (reductionDb.lower(), 0.0);
        }

        return samples * gainFor (reduction, ! mono);
    }

    /** Clears the state; the coefficients stay. */
    void reset() noexcept;

private:
    Pair peakDb = Pair::of (0.0), reductionDb = Pair::of (0.0);

    // Each coefficient with its complement 1 - c, in both lanes.
    Pair attack = Pair::of (0.0), attackRest = Pair::of (1.0);
    Pair release = Pair::of (0.0), releaseRest = Pair::of (1.0);
};
} // namespace engineparts
