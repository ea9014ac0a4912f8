/*
 * Gives the stages' coefficient and clears both stages back to silence.
 */
#include "SplitLowpass.h"

namespace engineparts
{
double SplitLowpass::coefficient (double cutoffHz, double sampleRate) noexcept
{
    const double g = 2.0 * cutoffHz / sampleRate;
    // E.g. 12000 Hz at 48000 Hz gives 0.5.
    return g < 2.0 ? g : 1.0;
}

void SplitLowpass::reset() noexcept
{
    stage1 = stage2 = Pair::of (0.0);
}
} // namespace engineparts
