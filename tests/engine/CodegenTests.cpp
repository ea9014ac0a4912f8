#include "EngineMaths.h"
#include "EngineProbe.h"
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

namespace
{
bool hasFusedMultiplyAdd()
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
#else
    return false;
#endif
}

struct Build
{
    const char* name;
    std::vector<double> (*probe)();
};

const Build optimisedBuilds[] = {
    { "product build", runProbeDefault },
    { "-O2", runProbeAtO2 },
    { "-O3 with fused multiply-add", runProbeAtFma },
    { "lanes as plain doubles", runProbeAtScalar },
};

bool canRun (const Build& build)
{
    return build.probe != runProbeAtFma || hasFusedMultiplyAdd();
}

void expectSameBits (const std::vector<double>& values, const std::vector<double>& reference)
{
    ASSERT_EQ (values.size(), reference.size());

    std::size_t mismatches = 0, first = 0;
    for (std::size_t i = 0; i < reference.size(); ++i)
    {
        if (enginetest::bitsOf (values[i]) != enginetest::bitsOf (reference[i]) && mismatches++ == 0)
            first = i;
    }

    EXPECT_EQ (mismatches, 0u) << "first at " << first << ": " << values[first] << " vs " << reference[first];
}

// The engine's results may not depend on how hard the compiler optimises, nor on whether its
// lanes share a register: a contracted multiply-add, a dropped single-precision rounding, a
// library call that optimised builds replace by an instruction (mingw-w64's sqrt, which rounds
// twice) or a lane operation that differs from its plain form would show up here. The
// worked filter examples alone would not catch a dropped rounding: a lost rounding of the
// tangent's argument moves b0 by about 2e-10.
TEST (EngineBuilds, OptimisedBuildsMatchTheUnoptimisedOneBitForBit)
{
    const auto reference = runProbeAtO0();

    for (const auto& build : optimisedBuilds)
    {
        SCOPED_TRACE (build.name);
        if (! canRun (build))
            continue;

        expectSameBits (build.probe(), reference);
    }
}

#if QUORVEL_HAS_X87_CONTROL_WORD
/** Runs the thread at another x87 control word for its lifetime. */
class ScopedX87ControlWord
{
public:
    explicit ScopedX87ControlWord (unsigned short word)
    {
        enginemaths::setX87ControlWord (word);
    }

    ~ScopedX87ControlWord()
    {
        enginemaths::setX87ControlWord (callerWord);
    }

    ScopedX87ControlWord (const ScopedX87ControlWord&) = delete;
    ScopedX87ControlWord& operator= (const ScopedX87ControlWord&) = delete;

private:
    const unsigned short callerWord = enginemaths::x87ControlWord();
};
#endif

// A host may call the engine on a thread at any x87 precision: Windows starts threads at 53 bits,
// mingw-w64 programs (these tests among them) at 64. mingw-w64's exp and pow follow it, and its
// sqrt rounds twice at 64 bits. The test signal's sine does not depend on it: fsin ignores the
// precision control.
TEST (EngineBuilds, ResultsDoNotDependOnTheCallersX87Precision)
{
#if QUORVEL_HAS_X87_CONTROL_WORD
    const auto reference = runProbeAtO0();

    const struct
    {
        const char* name;
        unsigned short controlWord;
    } settings[] = {
        { "64-bit precision", 0x037f },
        { "53-bit precision", 0x027f },
        { "24-bit precision", 0x007f },
    };

    for (const auto& setting : settings)
    {
        SCOPED_TRACE (setting.name);
        std::vector<double> values;
        {
            const ScopedX87ControlWord controlWord (setting.controlWord);
            values = runProbeDefault();
            EXPECT_EQ (enginemaths::x87ControlWord(), setting.controlWord) << "the caller's setting is given back";
        }
        expectSameBits (values, reference);
    }
#else
    GTEST_SKIP() << "no x87 control word on this processor";
#endif
}

TEST (EngineBuilds, EveryBuildMatchesTheWorkedFilterExamples)
{
    const double worked[] = { 1.0020605, -1.9957297, 0.9937989, -1.9957297, 0.9958594,
                              0.9904944, -1.8827743, 0.9713926, -1.8827743, 0.9618869 };

    std::vector<Build> builds (std::begin (optimisedBuilds), std::end (optimisedBuilds));
    builds.push_back ({ "-O0", runProbeAtO0 });

    for (const auto& build : builds)
    {
        SCOPED_TRACE (build.name);
        if (! canRun (build))
            continue;

        const auto values = build.probe();
        for (std::size_t i = 0; i < std::size (worked); ++i)
            EXPECT_NEAR (values[i], worked[i], 5e-8) << i;
    }
}
} // namespace
