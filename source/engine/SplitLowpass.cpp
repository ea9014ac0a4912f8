#include "SplitLowpass.h"

namespace engineparts
{
namespace
{
// Added in every step, to keep the stages off subnormals.
constexpr double denormalOffset = 1e-24;
} // namespace

double SplitLowpass::coefficient (double cutoffHz, double sampleRate) noexcept
{
    const double g = 2.0 * cutoffHz / sampleRate;
    return g < 2.0 ? g : 1.0;
}

double SplitLowpass::process (double x, double g) noexcept
{
    stage1 = stage1 + g * (x - stage1) + denormalOffset;
    stage2 = stage2 + g * (stage1 - stage2);
    return stage2;
}

void SplitLowpass::reset() noexcept
{
    stage1 = stage2 = 0.0;
}
} // namespace engineparts
