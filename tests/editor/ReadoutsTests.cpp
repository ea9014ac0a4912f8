// The panel's numbers: what they show for the parameters, and their glyphs.

#include "EditorTestSupport.h"

#include <Readouts.h>

#include <limits>

using namespace editor_test;

namespace
{
/** The read-out glyphs drawn, as text, with their x positions. */
struct Glyphs
{
    // One character per glyph drawn, in draw order, with the matching x in `xs`.
    std::string text;
    std::vector<int> xs;
};

// Classifies each recorded draw by which image it reads from; the dot is tried first, then the
// digit strip. Draws reading neither image are skipped here but still counted in `operations`, so
// the size check in the glyph test fails on them.
Glyphs glyphsIn (const Operations& operations)
{
    const auto digits = QUORVEL_IMAGE (digits);
    const auto dot = QUORVEL_IMAGE (dot);
    Glyphs glyphs;

    for (const auto& op : operations)
    {
        const auto position = op.destination().getPosition().roundToInt();

        if (! op.sourceAreaIn (dot).isEmpty())
        {
            glyphs.text += '.';
            glyphs.xs.push_back (position.x);
        }
        else if (const auto source = op.sourceAreaIn (digits); ! source.isEmpty())
        {
            // For example, a source area starting at y 62 is row 2 and reads as the digit 2.
            const int row = source.getY() / 31;
            EXPECT_EQ (source.getHeight(), 31);
            glyphs.text += row == 10 ? '-' : (char) ('0' + row);
            glyphs.xs.push_back (position.x);
        }
    }

    return glyphs;
}
} // namespace

//==============================================================================
TEST (Readouts, ShowTheParametersInTheirUnits)
{
    // Level shows 0 to 100 as a percentage or 0 to 18 in decibels: 0.25 gives 25 or 4.5. Warmth
    // shows 0 to 100. Output shows value times 20 minus 20: 0.75 gives -5.0 and 0.995 gives -0.1.
    const struct
    {
        float level, warmth, output;
        bool decibel;
        double shownLevel, shownWarmth, shownOutput;
    } cases[] = {
        { 0.0f, 0.0f, 0.0f, false, 0.0, 0.0, -20.0 },
        { 1.0f, 1.0f, 1.0f, false, 100.0, 100.0, 0.0 },
        { 1.0f, 0.5f, 0.995f, true, 18.0, 50.0, -0.1 },
        { 0.25f, 0.125f, 0.75f, true, 4.5, 12.5, -5.0 },
        { 0.25f, 0.125f, 0.75f, false, 25.0, 12.5, -5.0 },
    };

    for (const auto& c : cases)
    {
        Readouts readouts;
        readouts.update (c.level, c.warmth, c.output, c.decibel);
        EXPECT_NEAR (readouts.getLevel(), c.shownLevel, 1.0e-5) << c.level << (c.decibel ? " dB" : " %");
        EXPECT_NEAR (readouts.getWarmth(), c.shownWarmth, 1.0e-5) << c.warmth;
        EXPECT_NEAR (readouts.getOutput(), c.shownOutput, 1.0e-5) << c.output;
    }
}

// Drawn from x 78 with digits 18 apart; the dot sits 16 after the digit before it, and the next
// digit 6 after the dot. "18.0" thus lands at 96, 114, 130 and 136. Ties follow the exact binary
// value, so 2.25 becomes 2.2 and 6.75 becomes 6.8. -0.04 keeps its sign as "-0.0".
TEST (Readouts, GlyphsAndTheirPlaces)
{
    // Right-aligned in five glyphs, one decimal rounded as printf does, cut after five glyphs.
    const struct
    {
        double value;
        const char* text;
        std::vector<int> xs;
    } cases[] = {
        { 18.0, "18.0", { 96, 114, 130, 136 } },
        { 5.5, "5.5", { 114, 130, 136 } },
        { 100.0, "100.0", { 78, 96, 114, 130, 136 } },
        { -20.0, "-20.0", { 78, 96, 114, 130, 136 } },
        { -12.34, "-12.3", { 78, 96, 114, 130, 136 } },
        { -0.1, "-0.1", { 96, 114, 130, 136 } },
        { -0.04, "-0.0", { 96, 114, 130, 136 } },
        { 0.0, "0.0", { 114, 130, 136 } },
        { 1234.56, "1234.", { 78, 96, 114, 132, 148 } },
        { 2.25, "2.2", { 114, 130, 136 } },
        { 6.75, "6.8", { 114, 130, 136 } },
    };

    for (const auto& c : cases)
    {
        const auto operations = record ([&] (juce::Graphics& g)
                                        { Readouts::drawNumber (g, 78, 18, c.value); });
        const auto glyphs = glyphsIn (operations);
        EXPECT_EQ (glyphs.text, c.text) << c.value;
        EXPECT_EQ (glyphs.xs, c.xs) << c.value;
        // Every operation drawn must be one of the recognised glyphs.
        EXPECT_EQ (glyphs.xs.size(), operations.size()) << c.value;

        for (const auto& op : operations)
            EXPECT_EQ (op.destination().getY(), 18.0f) << c.value;
    }
}

// Characters outside the digit strip, the dot and the minus are drawn as the zero glyph.
TEST (Readouts, CharactersWithoutAGlyphShowAsZero)
{
    const auto operations = record ([] (juce::Graphics& g)
                                    { Readouts::drawNumber (g, 78, 18, std::numeric_limits<double>::infinity()); });
    EXPECT_EQ (glyphsIn (operations).text, "000"); // "inf"
}
