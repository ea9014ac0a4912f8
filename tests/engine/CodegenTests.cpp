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
};

bool canRun (const Build& build)
{
    return build.probe != runProbeAtFma || hasFusedMultiplyAdd();
}

// The engine's results may not depend on how hard the compiler optimises: a contracted
// multiply-add or a dropped single-precision rounding would show up here. The worked filter
// examples alone would not catch the latter: a lost rounding of the tangent's argument moves
// b0 by about 2e-10.
TEST (EngineBuilds, OptimisedBuildsMatchTheUnoptimisedOneBitForBit)
{
    const auto reference = runProbeAtO0();

    for (const auto& build : optimisedBuilds)
    {
        SCOPED_TRACE (build.name);
        if (! canRun (build))
            continue;

        const auto values = build.probe();
        ASSERT_EQ (values.size(), reference.size());

        std::size_t mismatches = 0, first = 0;
        for (std::size_t i = 0; i < reference.size(); ++i)
        {
            if (enginetest::bitsOf (values[i]) != enginetest::bitsOf (reference[i]) && mismatches++ == 0)
                first = i;
        }

        EXPECT_EQ (mismatches, 0u) << "first at " << first << ": " << values[first] << " vs " << reference[first];
    }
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
