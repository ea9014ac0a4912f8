// Input so large that its squares or sums overflow leaves values in the engine that are not
// finite; the engine must start again by itself, after which it behaves exactly as a new one.

#include "EngineTestSupport.h"
#include "ReferenceEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace enginetest;

namespace
{
constexpr double sampleRate = 48000.0;

using Settings = DynamicsEngine::Settings;

Settings usual()
{
    return { sampleRate, 0.6, 0.4, 0.9, false, false };
}

template <typename Engine>
void run (Engine& engine, const Settings& settings, int count, std::uint64_t seed, Render* render = nullptr)
{
    VariedSignal signal (seed);

    for (int i = 0; i < count; ++i)
    {
        double left, right;
        signal.next (sampleRate, left, right);
        double outL = 0.0, outR = 0.0;
        engine.processSample (left, settings.mono ? left : right, &outL, &outR, settings);

        if (render != nullptr)
        {
            render->left.push_back (outL);
            render->right.push_back (outR);
            render->level.push_back (engine.getLevel());
        }
    }
}

template <typename Engine>
void feed (Engine& engine, const Settings& settings, double left, double right, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const double sign = (i % 2 == 0) ? 1.0 : -1.0;
        double outL = 0.0, outR = 0.0;
        engine.processSample (sign * left, sign * right, &outL, &outR, settings);
    }
}

template <typename Engine>
void expectRecoveryAsANewEngine()
{
    const double largest = std::numeric_limits<double>::max();
    const double nan = std::numeric_limits<double>::quiet_NaN();

    struct Case
    {
        const char* what;
        Settings settings;
        std::function<void (Engine&, const Settings&)> poison;
    };

    const Case cases[] = {
        { "huge input on both sides", usual(), [] (auto& e, const auto& s)
          { feed (e, s, 1e300, -3e299, 64); } },
        { "near the largest number, on one side", usual(), [largest] (auto& e, const auto& s)
          { feed (e, s, 0.1, largest / 4.0, 16); } },
        { "one huge sample", usual(), [] (auto& e, const auto& s)
          { feed (e, s, 1e250, 1e250, 1); } },
        { "huge input in mono, monitoring", { sampleRate, 1.0, 0.0, 0.995, true, true }, [] (auto& e, const auto& s)
          { feed (e, s, 1e300, 1e300, 32); } },
        { "a drive that is not a number", usual(), [nan] (auto& e, const auto& s)
          {
              auto poisoned = s;
              poisoned.main = nan;
              feed (e, poisoned, 0.5, 0.25, 8);
          } },
    };

    // Two window lengths after the poison: whatever the windows held has gone round twice.
    const int after = static_cast<int> (sampleRate * 0.3) * 2;

    for (const auto& c : cases)
    {
        Engine poisoned;
        run (poisoned, c.settings, 5000, 3);
        c.poison (poisoned, c.settings);

        Render recovered;
        run (poisoned, c.settings, after, 9, &recovered);

        Engine fresh;
        Render expected;
        run (fresh, c.settings, after, 9, &expected);

        for (size_t i = 0; i < expected.left.size(); ++i)
        {
            ASSERT_EQ (bitsOf (recovered.left[i]), bitsOf (expected.left[i])) << c.what << ", sample " << i;
            ASSERT_EQ (bitsOf (recovered.right[i]), bitsOf (expected.right[i])) << c.what << ", sample " << i;
            ASSERT_EQ (bitsOf (recovered.level[i]), bitsOf (expected.level[i])) << c.what << ", sample " << i;
        }
    }
}
} // namespace

TEST (DynamicsEngine, RecoversFromOverflowAsANewEngine)
{
    expectRecoveryAsANewEngine<DynamicsEngine>();
}

TEST (ReferenceEngine, RecoversFromOverflowAsANewEngine)
{
    expectRecoveryAsANewEngine<ReferenceEngine>();
}
