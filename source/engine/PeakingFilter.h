#pragma once

namespace engineparts
{
/** One peaking filter of the warmth equaliser: a bilinear-transform design computed in single
    precision, run in double precision as Direct Form I.

    Whatever is not a normal number (zero, subnormal, infinite, not a number) is flushed to +0 on
    the way in, on the way out and in the histories, so a bad sample leaves no trace.
*/
class PeakingFilter
{
public:
    struct Coefficients
    {
        double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    /** The single-precision parts of a design that do not depend on its gain. */
    struct Shape
    {
        float tangent = 0.0f;
        float q = 0.0f;
    };

    static Shape shape (double sampleRate, double centreHz, double widthOctaves);

    /** The quality factor of a width in octaves, in single precision. */
    static float qualityFactor (double widthOctaves);

    /** From 0 dB upwards (and for a gain that is not a number) the boost form, below it the cut form. */
    static Coefficients design (const Shape& shape, double gainDb);

    double process (double x, const Coefficients& coefficients) noexcept;
    void reset() noexcept;

private:
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};
} // namespace engineparts
