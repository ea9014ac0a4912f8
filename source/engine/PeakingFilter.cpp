#include "PeakingFilter.h"
#include "EngineMaths.h"

#include <cmath>

namespace engineparts
{
namespace
{
constexpr double pi = 3.141592653589793;

/** Rounds to single precision through memory. GCC 12 at -O2 has been seen to drop a
    double-to-float-to-double round trip when it vectorises two of them, and a constant
    argument could otherwise be folded at compile time with different rounding from the
    library's single-precision functions.
*/
float toSingle (double x)
{
    volatile float rounded = static_cast<float> (x);
    return rounded;
}
} // namespace

PeakingFilter::Shape PeakingFilter::shape (double sampleRate, double centreHz, double widthOctaves)
{
    const enginemaths::ScopedLibraryPrecision precision;
    Shape s;
    s.tangent = std::tan (toSingle (centreHz * pi / sampleRate));
    s.q = qualityFactor (widthOctaves);

    const float k = s.tangent;
    const float k2Single = k * k;
    s.tangentOverQ = k / s.q;
    s.tangentSquared = k2Single;

    // The boost form's d and the cut form's n are both tangent / q.
    const double k2 = s.tangentSquared, kq = s.tangentOverQ;
    s.b1Numerator = (k2 - 1.0) + (k2 - 1.0);
    s.cutB0Numerator = (kq + 1.0) + k2;
    s.cutB2Numerator = (1.0 - kq) + k2;
    s.boostNorm = (kq + 1.0) + k2;
    s.boostB1 = s.b1Numerator / s.boostNorm;
    s.boostA2 = ((1.0 - kq) + k2) / s.boostNorm;
    return s;
}

float PeakingFilter::qualityFactor (double widthOctaves)
{
    const enginemaths::ScopedLibraryPrecision precision;
    const float p = std::pow (2.0f, toSingle (1.0 / widthOctaves));
    const float r = std::pow (2.0f, toSingle (widthOctaves));
    return toSingle (static_cast<double> (p) / (static_cast<double> (r) - 1.0));
}

PeakingFilter::Coefficients PeakingFilter::design (const Shape& shape, double gainDb)
{
    const enginemaths::ScopedLibraryPrecision precision;
    const float a = std::pow (10.0f, toSingle (gainDb / 20.0));
    const double k2 = shape.tangentSquared;
    Coefficients c;

    if (! (gainDb < 0.0))
    {
        // n = (a k) / q; d = k / q.
        const float n = (a * shape.tangent) / shape.q;
        const double n64 = n;
        c.b0 = ((n64 + 1.0) + k2) / shape.boostNorm;
        c.b1 = shape.boostB1;
        c.b2 = ((1.0 - n64) + k2) / shape.boostNorm;
        c.a2 = shape.boostA2;
    }
    else
    {
        // n = k / q; d = k / (q a).
        const float d = shape.tangent / (shape.q * a);
        const double d64 = d;
        const double norm = (d64 + 1.0) + k2;
        c.b0 = shape.cutB0Numerator / norm;
        c.b1 = shape.b1Numerator / norm;
        c.b2 = shape.cutB2Numerator / norm;
        c.a2 = ((1.0 - d64) + k2) / norm;
    }

    c.a1 = c.b1;
    return c;
}

void PeakingFilter::reset() noexcept
{
    x1 = x2 = y1 = y2 = Pair::of (0.0);
}
} // namespace engineparts
