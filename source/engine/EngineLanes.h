#pragma once

// Two doubles worked side by side: the left and right channel, or two bands, wherever they take
// the same steps. With SSE2, which every x86-64 processor has, they share one register; elsewhere
// (or with QUORVEL_SCALAR_LANES defined, so that tests can build that form too) they are two
// plain doubles. Each operation is the IEEE operation on each lane, correctly rounded, so both
// forms give exactly the bits of the same steps written out one lane at a time.

#include "EngineMaths.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>

#if (defined(__SSE2__) || defined(_M_X64)) && ! defined(QUORVEL_SCALAR_LANES)
    #include <emmintrin.h>
    #define QUORVEL_SSE2_LANES 1
#else
    #define QUORVEL_SSE2_LANES 0
#endif

namespace enginemaths
{
#if QUORVEL_SSE2_LANES
/** A lane-wise condition: all bits set where it holds. */
struct LaneMask
{
    __m128d bits;
};

struct Pair
{
    __m128d lanes;

    static Pair of (double both) noexcept
    {
        return { _mm_set1_pd (both) };
    }
    static Pair of (double lower, double upper) noexcept
    {
        return { _mm_set_pd (upper, lower) };
    }

    double lower() const noexcept
    {
        return _mm_cvtsd_f64 (lanes);
    }
    double upper() const noexcept
    {
        return _mm_cvtsd_f64 (_mm_unpackhi_pd (lanes, lanes));
    }
};

inline Pair operator+ (Pair a, Pair b) noexcept
{
    return { _mm_add_pd (a.lanes, b.lanes) };
}
inline Pair operator- (Pair a, Pair b) noexcept
{
    return { _mm_sub_pd (a.lanes, b.lanes) };
}
inline Pair operator* (Pair a, Pair b) noexcept
{
    return { _mm_mul_pd (a.lanes, b.lanes) };
}
inline Pair operator/ (Pair a, Pair b) noexcept
{
    return { _mm_div_pd (a.lanes, b.lanes) };
}

/** The sign flipped, as unary minus does: not 0 - x, which differs for zeros. */
inline Pair operator- (Pair a) noexcept
{
    return { _mm_xor_pd (a.lanes, _mm_set1_pd (-0.0)) };
}

inline LaneMask operator<(Pair a, Pair b) noexcept
{
    return { _mm_cmplt_pd (a.lanes, b.lanes) };
}
inline LaneMask operator> (Pair a, Pair b) noexcept
{
    return { _mm_cmpgt_pd (a.lanes, b.lanes) };
}
inline LaneMask operator!= (Pair a, Pair b) noexcept
{
    return { _mm_cmpneq_pd (a.lanes, b.lanes) };
}
inline LaneMask operator& (LaneMask a, LaneMask b) noexcept
{
    return { _mm_and_pd (a.bits, b.bits) };
}
inline LaneMask operator| (LaneMask a, LaneMask b) noexcept
{
    return { _mm_or_pd (a.bits, b.bits) };
}

/** Where a holds and b does not. */
inline LaneMask andNot (LaneMask a, LaneMask b) noexcept
{
    return { _mm_andnot_pd (b.bits, a.bits) };
}

inline bool anyHolds (LaneMask m) noexcept
{
    return _mm_movemask_pd (m.bits) != 0;
}
inline bool lowerHolds (LaneMask m) noexcept
{
    return (_mm_movemask_pd (m.bits) & 1) != 0;
}
inline bool upperHolds (LaneMask m) noexcept
{
    return (_mm_movemask_pd (m.bits) & 2) != 0;
}
inline bool bothHold (LaneMask m) noexcept
{
    return _mm_movemask_pd (m.bits) == 3;
}

inline Pair select (LaneMask m, Pair ifTrue, Pair ifFalse) noexcept
{
    return { _mm_or_pd (_mm_and_pd (m.bits, ifTrue.lanes), _mm_andnot_pd (m.bits, ifFalse.lanes)) };
}

/** std::max (a, b) in each lane: b where a < b, otherwise a (also where either is not a number). */
inline Pair maximum (Pair a, Pair b) noexcept
{
    return { _mm_max_pd (b.lanes, a.lanes) };
}

/** std::abs: the sign bit cleared, not-a-number included. */
inline Pair absolute (Pair a) noexcept
{
    return { _mm_andnot_pd (_mm_set1_pd (-0.0), a.lanes) };
}

inline Pair squareRoot (Pair a) noexcept
{
    return { _mm_sqrt_pd (a.lanes) };
}

/** flush() in each lane: zero, subnormals, infinities and NaN become +0. The magnitude compared
    with the smallest and largest normal number decides, which gives the same as the exponent bits
    also where the processor treats subnormal inputs as zero.
*/
inline Pair flush (Pair a) noexcept
{
    const __m128d magnitude = absolute (a).lanes;
    const __m128d normal = _mm_and_pd (_mm_cmpge_pd (magnitude, _mm_set1_pd (DBL_MIN)),
                                       _mm_cmple_pd (magnitude, _mm_set1_pd (DBL_MAX)));
    return { _mm_and_pd (normal, a.lanes) };
}

/** (a.lower, b.lower) and (a.upper, b.upper). */
inline Pair lowers (Pair a, Pair b) noexcept
{
    return { _mm_unpacklo_pd (a.lanes, b.lanes) };
}
inline Pair uppers (Pair a, Pair b) noexcept
{
    return { _mm_unpackhi_pd (a.lanes, b.lanes) };
}

/** Whether both lanes of every pair are finite: x - x is +0 for every finite x and NaN otherwise,
    and a sum of those stays +0 only while every term is.
*/
inline bool allFinite (std::initializer_list<Pair> pairs) noexcept
{
    __m128d sum = _mm_setzero_pd();
    for (const Pair& p : pairs)
        sum = _mm_add_pd (sum, _mm_sub_pd (p.lanes, p.lanes));

    return _mm_movemask_pd (_mm_cmpeq_pd (sum, _mm_setzero_pd())) == 3;
}
#else
struct LaneMask
{
    bool lower, upper;
};

struct Pair
{
    double low, high;

    static Pair of (double both) noexcept
    {
        return { both, both };
    }
    static Pair of (double lower, double upper) noexcept
    {
        return { lower, upper };
    }

    double lower() const noexcept
    {
        return low;
    }
    double upper() const noexcept
    {
        return high;
    }
};

inline Pair operator+ (Pair a, Pair b) noexcept
{
    return { a.low + b.low, a.high + b.high };
}
inline Pair operator- (Pair a, Pair b) noexcept
{
    return { a.low - b.low, a.high - b.high };
}
inline Pair operator* (Pair a, Pair b) noexcept
{
    return { a.low * b.low, a.high * b.high };
}
inline Pair operator/ (Pair a, Pair b) noexcept
{
    return { a.low / b.low, a.high / b.high };
}
inline Pair operator- (Pair a) noexcept
{
    return { -a.low, -a.high };
}

inline LaneMask operator<(Pair a, Pair b) noexcept
{
    return { a.low < b.low, a.high < b.high };
}
inline LaneMask operator> (Pair a, Pair b) noexcept
{
    return { a.low > b.low, a.high > b.high };
}
inline LaneMask operator!= (Pair a, Pair b) noexcept
{
    return { a.low != b.low, a.high != b.high };
}
inline LaneMask operator& (LaneMask a, LaneMask b) noexcept
{
    return { a.lower && b.lower, a.upper && b.upper };
}
inline LaneMask operator| (LaneMask a, LaneMask b) noexcept
{
    return { a.lower || b.lower, a.upper || b.upper };
}
inline LaneMask andNot (LaneMask a, LaneMask b) noexcept
{
    return { a.lower && ! b.lower, a.upper && ! b.upper };
}

inline bool anyHolds (LaneMask m) noexcept
{
    return m.lower || m.upper;
}
inline bool lowerHolds (LaneMask m) noexcept
{
    return m.lower;
}
inline bool upperHolds (LaneMask m) noexcept
{
    return m.upper;
}
inline bool bothHold (LaneMask m) noexcept
{
    return m.lower && m.upper;
}

inline Pair select (LaneMask m, Pair ifTrue, Pair ifFalse) noexcept
{
    return { m.lower ? ifTrue.low : ifFalse.low, m.upper ? ifTrue.high : ifFalse.high };
}

inline Pair maximum (Pair a, Pair b) noexcept
{
    return { a.low < b.low ? b.low : a.low, a.high < b.high ? b.high : a.high };
}

inline Pair absolute (Pair a) noexcept
{
    return { std::fabs (a.low), std::fabs (a.high) };
}
inline Pair squareRoot (Pair a) noexcept
{
    return { squareRoot (a.low), squareRoot (a.high) };
}
inline Pair flush (Pair a) noexcept
{
    return { flush (a.low), flush (a.high) };
}

inline Pair lowers (Pair a, Pair b) noexcept
{
    return { a.low, b.low };
}
inline Pair uppers (Pair a, Pair b) noexcept
{
    return { a.high, b.high };
}

inline bool allFinite (std::initializer_list<Pair> pairs) noexcept
{
    for (const Pair& p : pairs)
        if (! (std::isfinite (p.low) && std::isfinite (p.high)))
            return false;

    return true;
}
#endif

/** Both lanes set to the lower or to the upper lane. */
inline Pair lowerInBoth (Pair a) noexcept
{
    return lowers (a, a);
}
inline Pair upperInBoth (Pair a) noexcept
{
    return uppers (a, a);
}

//==============================================================================
/** Three values worked side by side, such as the three bands: the first two share a pair, the
    third fills both lanes of another, so that every lane holds a value that means something.
*/
struct Triple
{
    Pair firstTwo, third;

    static Triple of (double all) noexcept
    {
        return { Pair::of (all), Pair::of (all) };
    }
    static Triple of (double a, double b, double c) noexcept
    {
        return { Pair::of (a, b), Pair::of (c) };
    }

    double first() const noexcept
    {
        return firstTwo.lower();
    }
    double second() const noexcept
    {
        return firstTwo.upper();
    }
    double last() const noexcept
    {
        return third.lower();
    }
};

struct TripleMask
{
    LaneMask firstTwo, third;
};

inline Triple operator+ (Triple a, Triple b) noexcept
{
    return { a.firstTwo + b.firstTwo, a.third + b.third };
}
inline Triple operator- (Triple a, Triple b) noexcept
{
    return { a.firstTwo - b.firstTwo, a.third - b.third };
}
inline Triple operator* (Triple a, Triple b) noexcept
{
    return { a.firstTwo * b.firstTwo, a.third * b.third };
}
inline Triple operator/ (Triple a, Triple b) noexcept
{
    return { a.firstTwo / b.firstTwo, a.third / b.third };
}
inline TripleMask operator> (Triple a, Triple b) noexcept
{
    return { a.firstTwo > b.firstTwo, a.third > b.third };
}
inline TripleMask operator!= (Triple a, Triple b) noexcept
{
    return { a.firstTwo != b.firstTwo, a.third != b.third };
}
inline TripleMask andNot (TripleMask a, TripleMask b) noexcept
{
    return { andNot (a.firstTwo, b.firstTwo), andNot (a.third, b.third) };
}
inline bool anyHolds (TripleMask m) noexcept
{
    return anyHolds (m.firstTwo | m.third);
}

inline Triple select (TripleMask m, Triple ifTrue, Triple ifFalse) noexcept
{
    return { select (m.firstTwo, ifTrue.firstTwo, ifFalse.firstTwo), select (m.third, ifTrue.third, ifFalse.third) };
}

inline Triple maximum (Triple a, Triple b) noexcept
{
    return { maximum (a.firstTwo, b.firstTwo), maximum (a.third, b.third) };
}
inline Triple absolute (Triple a) noexcept
{
    return { absolute (a.firstTwo), absolute (a.third) };
}
inline Triple squareRoot (Triple a) noexcept
{
    return { squareRoot (a.firstTwo), squareRoot (a.third) };
}
} // namespace enginemaths
