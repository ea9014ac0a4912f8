// The sky's own life: its dice, when they roll, and the streaks' way across the window. What it
// looks like at given moments is in the golden tests.

#include <SkyAnimation.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr juce::int64 start = 1700000000000; // an ordinary wall-clock moment

std::vector<int> rolls (juce::int64 moment, int count)
{
    SkyAnimation::Dice dice (moment);
    std::vector<int> result;

    for (int i = 0; i < count; ++i)
        result.push_back (dice.next());

    return result;
}

/** The first moment from `from` on whose dice give what the test asks for. */
juce::int64 momentWhere (const std::function<bool (const std::vector<int>&)>& wanted, juce::int64 from)
{
    for (juce::int64 moment = from;; ++moment)
        if (wanted (rolls (moment, 4)))
            return moment;
}

bool bringsStreak (const std::vector<int>& r)
{
    return r[0] % 10 < 3;
}

std::string bandsOf (const std::vector<int>& r)
{
    std::string shown;

    for (int i = 0; i < SkyAnimation::numBands; ++i)
        shown += r[(size_t) i] % 10 > 4 ? 'x' : '-';

    return shown;
}

std::string bandsShown (const SkyAnimation& sky)
{
    std::string shown;

    for (int i = 0; i < SkyAnimation::numBands; ++i)
        shown += sky.isBandShown (i) ? 'x' : '-';

    return shown;
}
} // namespace

//==============================================================================
TEST (SkyAnimation, DiceAreTheClassicLinearCongruentialGenerator)
{
    // The sequence that this generator is known by, from seed 1.
    EXPECT_EQ (rolls (1, 5), (std::vector<int> { 41, 18467, 6334, 26500, 19169 }));
    // Only the low 32 bits of the moment seed it.
    EXPECT_EQ (rolls (((juce::int64) 7 << 32) + 1, 5), rolls (1, 5));
}

TEST (SkyAnimation, StartsWithAnEmptySkyAndRollsAtTheFirstMoment)
{
    SkyAnimation sky (start);
    EXPECT_TRUE (sky.getStreaks().empty());
    EXPECT_EQ (bandsShown (sky), "----");

    const auto moment = momentWhere ([] (const std::vector<int>& r)
                                     { return bringsStreak (r) && bandsOf (r) != "----"; },
                                     start);
    sky.advanceTo (moment);
    EXPECT_EQ (sky.getStreaks().size(), 1u);
    EXPECT_EQ (bandsShown (sky), bandsOf (rolls (moment, 4)));
}

TEST (SkyAnimation, EachDieRollsOnlyOnceItsIntervalHasPassed)
{
    // Each case rolls first at a moment whose dice bring no streak, then advances by `after` to a
    // moment whose dice would show if they were rolled: a streak (or none, where the streak is
    // due anyway), other bands.
    const struct
    {
        const char* what;
        juce::int64 after;
        bool streakWouldShow, bandsWouldShow;
        bool streakRolled, bandsRolled;
    } cases[] = {
        { "the streak is not due at its interval", SkyAnimation::streakInterval, true, false, false, false },
        { "the streak is due after its interval, the bands are not", SkyAnimation::streakInterval + 1, true, true, true, false },
        { "the bands are not due at their interval", SkyAnimation::bandInterval, false, true, false, false },
        { "the bands are due after their interval", SkyAnimation::bandInterval + 1, false, true, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto first = start;

        for (;; ++first)
        {
            const auto before = rolls (first, 4);
            const auto later = rolls (first + c.after, 4);

            if (! bringsStreak (before) && bringsStreak (later) == c.streakWouldShow && (! c.bandsWouldShow || bandsOf (later) != bandsOf (before)))
                break;
        }

        SkyAnimation sky (first - 1000);
        sky.advanceTo (first);
        sky.advanceTo (first + c.after);

        EXPECT_EQ (sky.getStreaks().size(), c.streakRolled ? 1u : 0u);
        EXPECT_EQ (bandsShown (sky), bandsOf (rolls (c.bandsRolled ? first + c.after : first, 4)));
    }
}

TEST (SkyAnimation, StreakCrossesDiagonallyAndIsDroppedOnceGone)
{
    // A moment whose roll brings a streak that starts 120 pixels above the top.
    const auto spawn = momentWhere ([] (const std::vector<int>& r)
                                    { return bringsStreak (r) && r[1] % 300 == 120; },
                                    start);
    SkyAnimation sky (spawn - 20000);

    // 0.4 pixels per millisecond to the left and as many down; dropped once it is past the left
    // edge by its whole width (191) and below the top by its whole height (187).
    const struct
    {
        juce::int64 sinceSpawn;
        juce::Point<int> position;
        size_t streaksAfter;
    } path[] = {
        { 0, { 350, -120 }, 1 },
        { 500, { 150, 80 }, 1 },
        { 1354, { -191, 421 }, 1 },
        { 1355, { -192, 422 }, 0 },
        { 2900, {}, 0 },
    };

    for (const auto& step : path)
    {
        sky.advanceTo (spawn + step.sinceSpawn);
        ASSERT_EQ (sky.getStreaks().size(), step.streaksAfter) << step.sinceSpawn;

        if (step.streaksAfter > 0)
        {
            EXPECT_EQ (SkyAnimation::positionOf (sky.getStreaks()[0], spawn + step.sinceSpawn), step.position) << step.sinceSpawn;
        }
    }
}

TEST (SkyAnimation, StreakStaysInPlaceWhenTheClockJumps)
{
    // A clock that jumps back or by weeks leaves the streak off screen, its position bounded.
    const auto spawn = momentWhere ([] (const std::vector<int>& r)
                                    { return bringsStreak (r); },
                                    start);
    SkyAnimation sky (spawn);
    sky.advanceTo (spawn);
    ASSERT_EQ (sky.getStreaks().size(), 1u);
    const auto streak = sky.getStreaks()[0];

    const auto back = SkyAnimation::positionOf (streak, spawn - 10000);
    EXPECT_EQ (back, juce::Point<int> (350 + 4000, streak.startY - 4000));

    const auto weeks = SkyAnimation::positionOf (streak, spawn + (juce::int64) 1000 * 3600 * 24 * 7 * 6);
    EXPECT_EQ (weeks, juce::Point<int> (350 - 1000000, streak.startY + 1000000));
}
