#pragma once

// The few places where the engine's arithmetic would otherwise depend on how the maths library
// computes or on the calling thread's floating-point settings. Everything specific to a
// processor or a library stays in this file.

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
    #include <emmintrin.h>
#endif

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
    #define QUORVEL_HAS_X87_CONTROL_WORD 1
#else
    #define QUORVEL_HAS_X87_CONTROL_WORD 0
#endif

// mingw-w64's exp, pow and sqrt compute on the x87; other libraries' double functions do not.
#if defined(__MINGW32__) && QUORVEL_HAS_X87_CONTROL_WORD
    #define QUORVEL_X87_MATHS_LIBRARY 1
#else
    #define QUORVEL_X87_MATHS_LIBRARY 0
#endif

namespace enginemaths
{
/** Zero, subnormals, infinities and NaN all become +0: from the bits, so that no compiler
    setting or processor mode changes which numbers count as normal.
*/
inline double flush (double x) noexcept
{
    std::uint64_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    const auto exponent = (bits >> 52) & 0x7ff;
    return (exponent == 0 || exponent == 0x7ff) ? 0.0 : x;
}

/** The correctly rounded square root, from the SSE instruction where there is one.

    mingw-w64's sqrt computes on the x87, which at extended precision rounds twice (about one
    input in 4000 comes out one unit too high), and optimised builds inline the instruction where
    an unoptimised one calls the library, so their results would differ.
*/
inline double squareRoot (double x)
{
#if defined(__SSE2__) || defined(_M_X64)
    return _mm_cvtsd_f64 (_mm_sqrt_sd (_mm_setzero_pd(), _mm_set_sd (x)));
#else
    return std::sqrt (x);
#endif
}

/** Below this magnitude e^x is 1 to within half a unit in the last place: e^x then lies between
    1 - 2^-54 and 1 + 2^-54, and the doubles next to 1 are 1 - 2^-53 and 1 + 2^-52. glibc's exp
    returns 1 + x there, which rounds to 1; the tests check every platform's library.
*/
constexpr double exponentGivingOne = 0x1p-54;

/** std::exp, without the call where the result is known to be exactly 1. */
inline double exponential (double x)
{
    return std::abs (x) < exponentGivingOne ? 1.0 : std::exp (x);
}

#if QUORVEL_HAS_X87_CONTROL_WORD
inline unsigned short x87ControlWord() noexcept
{
    unsigned short word;
    __asm__ __volatile__("fnstcw %0"
                         : "=m"(word));
    return word;
}

inline void setX87ControlWord (unsigned short word) noexcept
{
    __asm__ __volatile__("fldcw %0"
                         :
                         : "m"(word));
}
#endif

/** mingw-w64's exp and pow (and powf, which calls pow) compute on the x87 and so follow its
    precision and rounding control, which belongs to whoever made the thread: Windows starts
    threads at 53 bits, mingw-w64's program start-up sets 64. At 53 bits those functions round
    their intermediate steps short and differ from the correctly rounded value far more often.

    For its lifetime this sets 64-bit precision with rounding to nearest, the setting those
    functions are written for, and gives the caller its own setting back afterwards. It leaves
    the exception masks alone and costs two loads of the control word only where the thread
    runs at another setting. Where the maths library does not use the x87 it does nothing.
*/
class ScopedLibraryPrecision
{
public:
    ScopedLibraryPrecision() noexcept
    {
#if QUORVEL_X87_MATHS_LIBRARY
        // Precision control (bits 8 and 9) 64 bits, rounding control (bits 10 and 11) to nearest.
        const auto wanted = static_cast<unsigned short> ((callerWord & ~0x0f00u) | 0x0300u);
        changed = wanted != callerWord;
        if (changed)
            setX87ControlWord (wanted);
#endif
    }

    ~ScopedLibraryPrecision()
    {
#if QUORVEL_X87_MATHS_LIBRARY
        if (changed)
            setX87ControlWord (callerWord);
#endif
    }

    ScopedLibraryPrecision (const ScopedLibraryPrecision&) = delete;
    ScopedLibraryPrecision& operator= (const ScopedLibraryPrecision&) = delete;

private:
#if QUORVEL_X87_MATHS_LIBRARY
    const unsigned short callerWord = x87ControlWord();
    bool changed = false;
#endif
};
} // namespace enginemaths
