// The level history: what it keeps and how its picture shows it.

#include <LevelHistory.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
constexpr float step = (float) LevelHistory::width / 19.0f;

/** How many pixels of a column carry some colour, and whether they sit centred on the middle. */
struct Column
{
    int inked = 0;
    int top = -1, bottom = -1;
};

Column columnAt (const juce::Image& image, int x)
{
    Column column;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        if (image.getPixelAt (x, y).getAlpha() < 40)
            continue;

        ++column.inked;
        column.bottom = y;

        if (column.top < 0)
            column.top = y;
    }

    return column;
}

void pushSteady (LevelHistory& history, double level)
{
    for (int i = 0; i < LevelHistory::length; ++i)
        history.push (level);
}
} // namespace

//==============================================================================
TEST (LevelHistory, StartsAtOneHalfWithAnEmptyPicture)
{
    const LevelHistory history;

    for (const auto level : history.getLevels())
        EXPECT_EQ (level, 0.5);

    const auto& image = history.getImage();
    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 96, 112));
    EXPECT_EQ (image.getFormat(), juce::Image::ARGB);

    for (int x = 0; x < image.getWidth(); ++x)
        ASSERT_EQ (columnAt (image, x).inked, 0) << x;
}

TEST (LevelHistory, TakesTheNewestLastAndClampsItToOne)
{
    const struct
    {
        double level, kept;
    } cases[] = { { 3.0, 1.0 }, { 0.2, 0.2 }, { 1.0, 1.0 }, { 0.0, 0.0 }, { 0.75, 0.75 } };

    LevelHistory history;

    for (const auto& c : cases)
    {
        const auto before = history.getLevels();
        history.push (c.level);
        const auto& after = history.getLevels();

        EXPECT_EQ (after.back(), c.kept) << c.level;
        EXPECT_TRUE (std::equal (before.begin() + 1, before.end(), after.begin())) << c.level;
    }
}

TEST (LevelHistory, BarsAreAsLongAsTheirLevelsAndCentred)
{
    // The older levels stand as bars through the middle, as long as the level is of the height.
    // The fan around the newest (here silence) draws nothing.
    const struct
    {
        double level;
        int length;
    } cases[] = { { 1.0, 112 }, { 0.5, 56 }, { 0.25, 28 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        LevelHistory history;
        pushSteady (history, c.level);
        history.push (0.0);

        const auto column = columnAt (history.getImage(), (int) std::lround (5.0f * step));
        EXPECT_NEAR (column.inked, c.length, 2);
        EXPECT_NEAR (column.top + column.bottom, 111, 2);
    }
}

TEST (LevelHistory, FanAroundTheNewestLevelIsLongestInTheMiddle)
{
    LevelHistory history;
    pushSteady (history, 0.0);
    history.push (1.0);
    const auto& image = history.getImage();

    // The middle columns reach the whole level; those at the edges a ninth of it, and the fan is
    // the same on both sides.
    const auto middle = columnAt (image, (int) std::lround (9.0f * step));
    const auto edge = columnAt (image, (int) std::lround (1.0f * step));
    const auto otherEdge = columnAt (image, (int) std::lround (18.0f * step));

    EXPECT_NEAR (middle.inked, 112, 2);
    EXPECT_NEAR (edge.inked, 112 / 9, 3);
    EXPECT_NEAR (otherEdge.inked, edge.inked, 1);

    // Opaque in its middle line, in the fan's colour.
    const auto centre = image.getPixelAt ((int) std::lround (9.0f * step), 56);
    EXPECT_GT (centre.getAlpha(), 200) << centre.toDisplayString (true);
    EXPECT_GT (centre.getRed(), 200) << centre.toDisplayString (true);

    // A quieter newest level makes a smaller fan.
    history.push (0.5);
    EXPECT_NEAR (columnAt (history.getImage(), (int) std::lround (9.0f * step)).inked, 56, 2);
}
