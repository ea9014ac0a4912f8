#pragma once

namespace engineparts
{
/** One two-pole low-pass stage of the three-band split. */
class SplitLowpass
{
public:
    /** 2 cutoff / sampleRate. From 2 upwards the stage would grow without bound: a cutoff that
        far above the Nyquist frequency gets 1 instead, which passes everything.
    */
    static double coefficient (double cutoffHz, double sampleRate) noexcept;

    double process (double x, double g) noexcept;
    void reset() noexcept;

private:
    double stage1 = 0.0, stage2 = 0.0;
};
} // namespace engineparts
