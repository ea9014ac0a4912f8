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
    return { std::tan (toSingle (centreHz * pi / sampleRate)), qualityFactor (widthOctaves) };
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
    const float k = shape.tangent;
    const float q = shape.q;

    float n, d;
    if (! (gainDb < 0.0))
    {
        n = (a * k) / q;
        d = k / q;
    }
    else
    {
        n = k / q;
        d = k / (q * a);
    }

    const float k2 = k * k;

    const double n64 = n, d64 = d, k264 = k2;
    const double norm = (d64 + 1.0) + k264;
    Coefficients c;
    c.b0 = ((n64 + 1.0) + k264) / norm;
    c.b1 = ((k264 - 1.0) + (k264 - 1.0)) / norm;
    c.b2 = ((1.0 - n64) + k264) / norm;
    c.a1 = c.b1;
    c.a2 = ((1.0 - d64) + k264) / norm;
    return c;
}

void PeakingFilter::reset() noexcept
{
    x1 = x2 = y1 = y2 = Pair::of (0.0);
}
} // namespace engineparts
