#pragma once

#include "EngineLanes.h"

namespace engineparts
{
/** One two-pole low-pass stage of the three-band split, for the left and right channel side by
    side. Inline: the engine runs four of them on every sample.
*/
class SplitLowpass
{
public:
    using Pair = enginemaths::Pair;

    /** 2 cutoff / sampleRate. From 2 upwards the stage would grow without bound: a cutoff that
        far above the Nyquist frequency gets 1 instead, which passes everything.
    */
    static double coefficient (double cutoffHz, double sampleRate) noexcept;

    /** One step of both channels with the coefficient g in both lanes. */
    Pair process (Pair x, Pair g) noexcept
    {
        // Added in every step, to keep the stages off subnormals.
        const Pair denormalOffset = Pair::of (1e-24);

        stage1 = stage1 + g * (x - stage1) + denormalOffset;
        stage2 = stage2 + g * (stage1 - stage2);
        return stage2;
    }

    void reset() noexcept;

private:
    Pair stage1 = Pair::of (0.0), stage2 = Pair::of (0.0);
};
} // namespace engineparts
