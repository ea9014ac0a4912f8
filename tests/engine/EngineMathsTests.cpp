#include "EngineLanes.h"
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
using enginemaths::Pair;
using enginetest::bitsOf;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// exponential() skips the library where |x| < 2^-54, which is only exact if the library gives 1
// there: glibc's and mingw-w64's both must, at the precision the engine runs them at. At the
// bound and above, exponential() is the library's exp.
TEST (EngineMaths, ExponentialIsTheLibrarysOnBothSidesOfItsBound)
{
    const double bound = enginemaths::exponentGivingOne;
    const enginemaths::ScopedLibraryPrecision precision;

    std::vector<double> arguments = { 0.0, -0.0, 4.9e-324, DBL_MIN, 1e-300, 1e-17, bound / 2.0, 0x1p-53, 1e-10, 0.5 };
    for (const double step : { -2.0, -1.0, 0.0, 1.0, 2.0 })
        arguments.push_back (bound + step * (std::nextafter (bound, 1.0) - bound));

    // Every binade below the bound, with mantissas spread over it.
    enginetest::Random random (5);
    for (int exponent = -55; exponent >= -1074; --exponent)
        for (int i = 0; i < 8; ++i)
            arguments.push_back (std::ldexp (1.0 + random.unit(), exponent));

    for (const double magnitude : arguments)
    {
        for (const double x : { magnitude, -magnitude })
        {
            ASSERT_EQ (bitsOf (enginemaths::exponential (x)), bitsOf (std::exp (x))) << x;
            if (std::abs (x) < bound)
            {
                ASSERT_EQ (std::exp (x), 1.0) << x;
            }
        }
    }
}

// The lanes against each lane worked out alone with the plain double operations, on values at the
// edges of the number range: both signs of zero, the smallest normals, a subnormal, the largest
// numbers, infinities and NaN. The form of two plain doubles is checked against this one by the
// build comparison, which runs these operations in both.
TEST (EngineLanes, EachLaneIsThePlainOperation)
{
    const double edges[] = { 0.0, -0.0, DBL_MIN, -DBL_MIN, DBL_MIN / 2.0, DBL_MAX, -DBL_MAX, inf, -inf, nan, 1.0, -2.5 };

    auto same = [] (double a, double b)
    {
        return bitsOf (a) == bitsOf (b);
    };

    for (const double a : edges)
    {
        for (const double b : edges)
        {
            SCOPED_TRACE (testing::Message() << a << ", " << b);
            const Pair x = Pair::of (a, b);
            const Pair y = Pair::of (b, a);

            const struct
            {
                const char* name;
                Pair lanes;
                double lower, upper;
            } results[] = {
                { "+", x + y, a + b, b + a },
                { "-", x - y, a - b, b - a },
                { "*", x * y, a * b, b * a },
                { "/", x / y, a / b, b / a },
                { "negation", -x, -a, -b },
                { "absolute", absolute (x), std::fabs (a), std::fabs (b) },
                { "square root", squareRoot (x), std::sqrt (a), std::sqrt (b) },
                { "flush", flush (x), enginemaths::flush (a), enginemaths::flush (b) },
                { "maximum", maximum (x, y), std::max (a, b), std::max (b, a) },
                { "select <", select (x < y, x, y), a < b ? a : b, b < a ? b : a },
                { "select >", select (x > y, x, y), a > b ? a : b, b > a ? b : a },
                { "select !=", select (x != y, x, y), a != b ? a : b, b != a ? b : a },
                { "lowers", lowers (x, y), a, b },
                { "uppers", uppers (x, y), b, a },
            };

            for (const auto& r : results)
            {
                // NaN from NaN keeps its bits in both forms; two different NaN never meet here.
                EXPECT_TRUE (same (r.lanes.lower(), r.lower)) << r.name << ": " << r.lanes.lower() << " vs " << r.lower;
                EXPECT_TRUE (same (r.lanes.upper(), r.upper)) << r.name << ": " << r.lanes.upper() << " vs " << r.upper;
            }

            EXPECT_EQ (enginemaths::allFinite ({ x, Pair::of (1.0) }), std::isfinite (a) && std::isfinite (b));
            EXPECT_EQ (anyHolds (x != y), a != b);
        }
    }
}
} // namespace
