#pragma once

#include "EngineLanes.h"

namespace engineparts
{
/** One peaking filter of the warmth equaliser for the left and right channel side by side: a
    bilinear-transform design computed in single precision, run in double precision as Direct
    Form I.

    Whatever is not a normal number (zero, subnormal, infinite, not a number) is flushed to +0 on
    the way in, on the way out and in the histories, so a bad sample leaves no trace.
*/
class PeakingFilter
{
public:
    using Pair = enginemaths::Pair;

    struct Coefficients
    {
        double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    /** The parts of a design that do not depend on its gain: the single-precision tangent and
        quality factor, and what the two forms work out from them alone, so that a design for
        another gain repeats none of it.
    */
    struct Shape
    {
        float tangent = 0.0f;
        float q = 0.0f;

        // tangent / q, and tangent squared.
        float tangentOverQ = 0.0f;
        double tangentSquared = 0.0;

        // Numerators of b1, and of the cut form's b0 and b2.
        double b1Numerator = 0.0, cutB0Numerator = 0.0, cutB2Numerator = 0.0;

        // The boost form's normalisation, b1 and a2.
        double boostNorm = 0.0, boostB1 = 0.0, boostA2 = 0.0;
    };

    static Shape shape (double sampleRate, double centreHz, double widthOctaves);

    /** The quality factor of a width in octaves, in single precision. */
    static float qualityFactor (double widthOctaves);

    /** From 0 dB upwards (and for a gain that is not a number) the boost form, below it the cut form. */
    static Coefficients design (const Shape& shape, double gainDb);

    /** The design both channels use from the next sample on. */
    void setCoefficients (const Coefficients& c) noexcept
    {
        b0 = Pair::of (c.b0);
        b1 = Pair::of (c.b1);
        b2 = Pair::of (c.b2);
        a1 = Pair::of (c.a1);
        a2 = Pair::of (c.a2);
    }

    /** One step of both channels. Inline: the engine runs two filters on every sample. */
    Pair process (Pair x) noexcept
    {
        using enginemaths::flush;

        // The single-precision number nearest to 1e-20: keeps the recursion off subnormals.
        const Pair filterOffset = Pair::of (9.999999682655225e-21);

        const Pair in = flush (x);
        const Pair y = flush (b1 * x1 + b0 * in + b2 * x2 - a1 * y1 - a2 * y2 + filterOffset);

        // x1 and y1 hold flushed values (or the +0 they start at), which flushing again would
        // leave as they are.
        x2 = x1;
        y2 = y1;
        x1 = in;
        y1 = y;
        return y;
    }

    /** Clears the histories; the coefficients stay. */
    void reset() noexcept;

private:
    Pair b0 = Pair::of (0.0), b1 = Pair::of (0.0), b2 = Pair::of (0.0), a1 = Pair::of (0.0), a2 = Pair::of (0.0);
    Pair x1 = Pair::of (0.0), x2 = Pair::of (0.0), y1 = Pair::of (0.0), y2 = Pair::of (0.0);
};
} // namespace engineparts
