// What the editor's paint draws, where and how strongly, at moments of the test's choosing.

#include "EditorTestSupport.h"

using namespace editor_test;
using Access = EditorTestAccess;

namespace
{
constexpr juce::int64 start = 1700000000000; // an ordinary wall-clock moment

/** An editor whose clock the test moves. */
struct ClockedEditor
{
    explicit ClockedEditor (bool onDesktop = false)
        : editor (processor, onDesktop)
    {
        editor->stopTimer();
        fakeNow = start;
        Access::setClock (*editor, readFakeClock, start);
        editor->timerCallback();
    }

    Operations paintAt (juce::int64 elapsed)
    {
        fakeNow = start + elapsed;
        return record ([this] (juce::Graphics& g)
                       { editor->paint (g); });
    }

    QuorvelAudioProcessor processor;
    EditorSession editor;
};

/** The read-out glyphs drawn, as text, with their x positions. */
struct Glyphs
{
    std::string text;
    std::vector<int> xs;
};

Glyphs glyphsIn (const Operations& operations, int y)
{
    const auto digits = QUORVEL_IMAGE (digits);
    const auto dot = QUORVEL_IMAGE (dot);
    Glyphs glyphs;

    for (const auto& op : operations)
    {
        const auto position = op.destination().getPosition().roundToInt();

        if (position.y != y)
            continue;

        if (! op.sourceAreaIn (dot).isEmpty())
        {
            glyphs.text += '.';
            glyphs.xs.push_back (position.x);
        }
        else if (const auto source = op.sourceAreaIn (digits); ! source.isEmpty())
        {
            const int row = source.getY() / 31;
            EXPECT_EQ (source.getHeight(), 31);
            glyphs.text += row == 10 ? '-' : (char) ('0' + row);
            glyphs.xs.push_back (position.x);
        }
    }

    return glyphs;
}

/** A moment from which the animation's dice give what the test asks for. */
template <typename Wanted>
juce::int64 momentWhere (Wanted&& wanted, int numRolls, juce::int64 from = start)
{
    for (juce::int64 moment = from;; ++moment)
        if (wanted (Access::rolls (moment, numRolls)))
            return moment;
}
} // namespace

//==============================================================================
TEST (EditorPaint, DiceAreTheClassicLinearCongruentialGenerator)
{
    // The sequence that this generator is known by, from seed 1.
    EXPECT_EQ (Access::rolls (1, 5), (std::vector<int> { 41, 18467, 6334, 26500, 19169 }));
    // Only the low 32 bits of the moment seed it.
    EXPECT_EQ (Access::rolls (((juce::int64) 7 << 32) + 1, 5), Access::rolls (1, 5));
}

TEST (EditorPaint, ReadoutGlyphsAndTheirPlaces)
{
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

    ClockedEditor clocked;

    for (const auto& c : cases)
    {
        const auto operations = record ([&] (juce::Graphics& g)
                                        { Access::drawNumber (*clocked.editor, g, 78, 18, c.value); });
        const auto glyphs = glyphsIn (operations, 18);
        EXPECT_EQ (glyphs.text, c.text) << c.value;
        EXPECT_EQ (glyphs.xs, c.xs) << c.value;
        EXPECT_EQ (glyphs.xs.size(), operations.size()) << c.value;
    }
}

TEST (EditorPaint, GlyphsOutsideTheSetDrawAsZero)
{
    ClockedEditor clocked;
    const auto operations = record ([&] (juce::Graphics& g)
                                    { Access::drawDigit (*clocked.editor, g, 10, 20, 'x'); });
    const auto draws = drawsOf (operations, QUORVEL_IMAGE (digits));

    ASSERT_EQ (draws.size(), 1u);
    EXPECT_EQ (draws[0].source, juce::Rectangle<int> (0, 0, 18, 31));
    EXPECT_EQ (draws[0].position, juce::Point<float> (10.0f, 20.0f));
}

TEST (EditorPaint, LevelStepFollowsTheFader)
{
    const struct
    {
        double value;
        int step;
    } cases[] = { { 1.0, 0 }, { 0.9, 0 }, { 0.89, 1 }, { 0.5, 4 }, { 0.1, 8 }, { 0.05, 9 }, { 0.0, 9 } };

    ClockedEditor clocked;
    const auto strip = QUORVEL_IMAGE (levelStrip);

    for (const auto& c : cases)
    {
        controlOf<juce::Slider> (*clocked.editor, "level").setValue (c.value, juce::dontSendNotification);
        const auto draws = drawsOf (clocked.paintAt (0), strip);

        ASSERT_EQ (draws.size(), 1u) << c.value;
        EXPECT_EQ (draws[0].source, juce::Rectangle<int> (0, c.step * 21, 38, 21)) << c.value;
        EXPECT_EQ (draws[0].position, juce::Point<float> (155.0f, 90.0f)) << c.value;
    }
}

TEST (EditorPaint, TiledLayersScrollByTheClock)
{
    // Where one copy of each layer has its top left corner; the copies repeat both ways.
    const struct
    {
        juce::int64 elapsed;
        juce::Point<int> layer1, layer2, layer3;
    } cases[] = {
        { 0, { 0, 0 }, { 0, 0 }, { 0, 0 } },
        { 10000, { -100, 0 }, { -200, 0 }, { 0, -200 } },
        { 40000, { -(400 % 348), 0 }, { -(800 % 340), 0 }, { 0, -(800 % 303) } },
        { 99, { 0, 0 }, { -1, 0 }, { 0, -1 } },
    };

    ClockedEditor clocked;
    const juce::Image layers[] = { QUORVEL_IMAGE (tileLayer1), QUORVEL_IMAGE (tileLayer2), QUORVEL_IMAGE (tileLayer3) };

    for (const auto& c : cases)
    {
        fakeNow = start + c.elapsed;
        const auto operations = record ([&] (juce::Graphics& g)
                                        { clocked.editor->paint (g); },
                                        clocked.editor->getLocalBounds());
        const juce::Point<int> anchors[] = { c.layer1, c.layer2, c.layer3 };

        for (int i = 0; i < 3; ++i)
        {
            std::vector<juce::Point<float>> expected;

            for (int y = anchors[i].y; y < 600; y += layers[i].getHeight())
                for (int x = anchors[i].x; x < 350; x += layers[i].getWidth())
                    expected.push_back (juce::Point<int> (x, y).toFloat());

            std::vector<juce::Point<float>> drawn;

            for (const auto& d : drawsOf (operations, layers[i]))
            {
                EXPECT_EQ (d.source, layers[i].getBounds());
                EXPECT_EQ (d.opacity, 1.0f);
                drawn.push_back (d.position);
            }

            EXPECT_EQ (drawn, expected) << "layer " << i + 1 << " at " << c.elapsed;
        }
    }
}

TEST (EditorPaint, TiledCopiesAreTheFrameworksTiledFill)
{
    // Against the framework's own tiled fill, under a clip region with a hole and an origin that
    // is not the image's, for anchors on every side.
    const juce::Point<int> anchors[] = { { 0, 0 }, { -100, 0 }, { 37, -250 }, { -701, 13 }, { 349, 601 } };
    const auto layer = QUORVEL_IMAGE (tileLayer3);

    for (const auto anchor : anchors)
    {
        juce::Image expected (juce::Image::ARGB, 350, 600, true, juce::SoftwareImageType());
        juce::Image actual (juce::Image::ARGB, 350, 600, true, juce::SoftwareImageType());

        for (auto* image : { &expected, &actual })
        {
            juce::Graphics g (*image);
            g.fillAll (juce::Colour (0xff203040));
            g.setOrigin (5, -7);
            g.excludeClipRegion ({ 100, 200, 120, 90 });
            g.reduceClipRegion ({ -3, 2, 340, 580 });

            if (image == &expected)
            {
                g.setTiledImageFill (layer, anchor.x, anchor.y, 1.0f);
                g.fillAll();
            }
            else
            {
                EditorTestAccess::fillTiled (g, layer, anchor.x, anchor.y);
            }
        }

        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 350; ++x)
                ASSERT_EQ (actual.getPixelAt (x, y).getARGB(), expected.getPixelAt (x, y).getARGB())
                    << "at " << x << ", " << y << " with the anchor at " << anchor.toString();
    }
}

TEST (EditorPaint, RowsPulseByTheClock)
{
    // Periods of 4000, 3500 and 2400 ms: at 1000 ms the first row is at its brightest, at 3000 ms
    // it is dark, and at 4000 ms it starts again at half.
    const struct
    {
        juce::int64 elapsed;
        float row1, row2, row3;
    } cases[] = {
        { 0, 0.5f, 0.5f, 0.5f },
        { 1000, 1.0f, 0.5f + 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000 / 3500), 0.75f },
        { 3000, 0.0f, 0.5f + 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 3000 / 3500), 1.0f },
        { 4000, 0.5f, 0.5f + 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 500 / 3500), 0.5f + 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1600 / 2400) },
    };

    ClockedEditor clocked;

    for (const auto& c : cases)
    {
        const auto operations = clocked.paintAt (c.elapsed);
        const float expected[] = { c.row1, c.row2, c.row3 };
        const juce::Image rows[] = { QUORVEL_IMAGE (pulseLayer1), QUORVEL_IMAGE (pulseLayer2), QUORVEL_IMAGE (pulseLayer3) };

        for (int i = 0; i < 3; ++i)
        {
            const auto draws = drawsOf (operations, rows[i]);
            ASSERT_EQ (draws.size(), 1u);
            EXPECT_NEAR (draws[0].opacity, expected[i], 1.0e-6f) << "row " << i + 1 << " at " << c.elapsed;
            EXPECT_EQ (draws[0].position, juce::Point<float> (0.0f, 430.0f));
        }

        // Whatever the rows did, the panel after them is drawn fully opaque.
        EXPECT_EQ (drawsOf (operations, QUORVEL_IMAGE (panel))[0].opacity, 1.0f);
    }
}

TEST (EditorPaint, SpriteCrossesAndIsDropped)
{
    ClockedEditor clocked;
    const auto sprite = QUORVEL_IMAGE (sprite);

    // A moment whose roll brings a sprite that starts 120 pixels above the top.
    const auto spawn = momentWhere ([] (const std::vector<int>& r)
                                    { return r[0] % 10 < 3 && r[1] % 300 == 120; },
                                    2);
    Access::setClock (*clocked.editor, readFakeClock, spawn - 20000);

    const struct
    {
        juce::int64 sinceSpawn;
        juce::Point<float> position;
        size_t spritesAfter;
    } path[] = {
        { 0, { 350.0f, -120.0f }, 1 },
        { 500, { 150.0f, 80.0f }, 1 },
        { 1354, { -191.0f, 421.0f }, 1 },
        { 1355, { -192.0f, 422.0f }, 0 },
    };

    for (const auto& step : path)
    {
        const auto draws = drawsOf (clocked.paintAt (spawn - start + step.sinceSpawn), sprite);
        ASSERT_EQ (draws.size(), 1u) << step.sinceSpawn;
        EXPECT_EQ (draws[0].position, step.position) << step.sinceSpawn;
        EXPECT_EQ (Access::numSprites (*clocked.editor), step.spritesAfter) << step.sinceSpawn;
    }

    EXPECT_TRUE (drawsOf (clocked.paintAt (spawn - start + 1400), sprite).empty());
}

TEST (EditorPaint, RollsComeAtTheirIntervals)
{
    ClockedEditor clocked;
    const auto sprite = QUORVEL_IMAGE (sprite);
    const juce::Image bands[] = { QUORVEL_IMAGE (randomLayer1), QUORVEL_IMAGE (randomLayer2),
                                  QUORVEL_IMAGE (randomLayer3), QUORVEL_IMAGE (randomLayer4) };

    // A moment that brings no sprite and shows the first and third bands only, and one that
    // brings a sprite and shows the other two.
    const auto quiet = momentWhere ([] (const std::vector<int>& r)
                                    { return r[0] % 10 >= 3 && r[0] % 10 > 4 && r[1] % 10 <= 4 && r[2] % 10 > 4 && r[3] % 10 <= 4; },
                                    4);
    Access::setClock (*clocked.editor, readFakeClock, quiet);

    const auto bandsShown = [&] (const Operations& operations)
    {
        std::string shown;

        for (const auto& band : bands)
        {
            const auto draws = drawsOf (operations, band);
            shown += draws.empty() ? '-' : 'x';

            for (const auto& d : draws)
                EXPECT_EQ (d.position, juce::Point<float> (0.0f, 319.0f));
        }

        return shown;
    };

    auto operations = clocked.paintAt (quiet - start);
    EXPECT_EQ (bandsShown (operations), "x-x-");
    EXPECT_TRUE (drawsOf (operations, sprite).empty());

    // Nothing is rolled again before the intervals have passed.
    const auto lively = momentWhere ([&] (const std::vector<int>& r)
                                     { return r[0] % 10 < 3 && r[0] % 10 <= 4 && r[1] % 10 > 4 && r[2] % 10 <= 4 && r[3] % 10 > 4; },
                                     4, quiet + 8001);
    EXPECT_EQ (bandsShown (clocked.paintAt (quiet - start + 3000)), "x-x-");
    EXPECT_EQ (bandsShown (clocked.paintAt (quiet - start + 5000)), "x-x-");
    EXPECT_EQ (Access::numSprites (*clocked.editor), 0u);

    // The paint at 5000 ms rolled the sprite dice again (more than 3000 ms had passed) but not the
    // bands (exactly 5000 ms had); a paint more than 3000 ms after that rolls both from its own moment.
    operations = clocked.paintAt (lively - start);
    EXPECT_EQ (bandsShown (operations), "-x-x");
    EXPECT_EQ (drawsOf (operations, sprite).size(), 1u);
}

TEST (EditorPaint, EveryLayerInItsPlace)
{
    ClockedEditor clocked;
    auto& editor = *clocked.editor;
    setDecibelReadout (clocked.processor, true);
    controlOf<juce::Slider> (editor, "level").setValue (0.5, juce::dontSendNotification);
    controlOf<juce::Slider> (editor, "warmth").setValue (0.25, juce::dontSendNotification);
    controlOf<juce::Slider> (editor, "output").setValue (0.75, juce::dontSendNotification);

    const auto operations = clocked.paintAt (0);

    const struct
    {
        const char* name;
        juce::Image image;
        juce::Point<float> position;
        float opacity;
    } layers[] = {
        { "background", QUORVEL_IMAGE (background), { 0, 0 }, 1.0f },
        { "glow", QUORVEL_IMAGE (glow), { 4, 103 }, 0.75f },
        { "overlay", QUORVEL_IMAGE (overlay), { 0, 0 }, 1.0f },
        { "panel", QUORVEL_IMAGE (panel), { 0, 0 }, 1.0f },
        { "decibel unit", QUORVEL_IMAGE (dbUnit), { 154, 18 }, 1.0f },
        { "level strip", QUORVEL_IMAGE (levelStrip), { 155, 90 }, 1.0f },
        { "level overlay 1", QUORVEL_IMAGE (levelOverlay1), { 145, 71 }, 0.5f },
        { "output base", QUORVEL_IMAGE (outputBase), { 260, 96 }, 1.0f },
        { "output overlay", QUORVEL_IMAGE (outputOverlay), { 260, 96 }, 0.75f },
        { "warmth base", QUORVEL_IMAGE (warmthBase), { 303, 130 }, 1.0f },
        { "warmth overlay", QUORVEL_IMAGE (warmthOverlay), { 303, 130 }, 0.25f },
        { "level history", Access::meterImage (editor), { 126, 466 }, 1.0f },
        { "logo", QUORVEL_IMAGE (logo), { 180, 2 }, 1.0f },
        { "level overlay 2", QUORVEL_IMAGE (levelOverlay2), { 227, 16 }, 0.5f },
        { "level base 3", QUORVEL_IMAGE (levelBase3), { 182, 50 }, 1.0f },
        { "level overlay 3", QUORVEL_IMAGE (levelOverlay3), { 183, 51 }, 0.5f },
    };

    int previousIndex = -1;

    for (const auto& layer : layers)
    {
        int index = -1;
        int found = 0;

        for (size_t i = 0; i < operations.size(); ++i)
        {
            if (operations[i].sourceAreaIn (layer.image).isEmpty())
                continue;

            ++found;
            index = (int) i;
            EXPECT_EQ (operations[i].destination().getPosition(), layer.position) << layer.name;
            EXPECT_NEAR (operations[i].opacity, layer.opacity, 1.0e-6f) << layer.name;
        }

        EXPECT_EQ (found, 1) << layer.name;
        EXPECT_GT (index, previousIndex) << layer.name << " is drawn out of order";
        previousIndex = index;
    }

    for (const auto& op : operations)
        EXPECT_EQ (op.quality, juce::Graphics::lowResamplingQuality);
}

TEST (EditorPaint, MonitorIndication)
{
    ClockedEditor clocked (true);
    auto& editor = *clocked.editor;
    const auto lamp = QUORVEL_IMAGE (monitorLamp);
    const auto monitorOn = QUORVEL_IMAGE (monitorOn);

    const struct
    {
        bool monitor;
        juce::Rectangle<int> lampHalf;
        size_t monitorOnDraws;
        bool readoutShown;
        bool knobEnabled;
    } cases[] = {
        { true, { 0, 12, 74, 12 }, 1, false, false },
        { false, { 0, 0, 74, 12 }, 0, true, true },
        { true, { 0, 12, 74, 12 }, 1, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.monitor ? "monitor on" : "monitor off");
        automate (clocked.processor.getPluginParameters().monitor, c.monitor ? 1.0f : 0.0f);
        const auto operations = clocked.paintAt (0);

        const auto lampDraws = drawsOf (operations, lamp);
        ASSERT_EQ (lampDraws.size(), 1u);
        EXPECT_EQ (lampDraws[0].source, c.lampHalf);
        EXPECT_EQ (lampDraws[0].position, juce::Point<float> (268.0f, 536.0f));

        const auto onDraws = drawsOf (operations, monitorOn);
        ASSERT_EQ (onDraws.size(), c.monitorOnDraws);

        for (const auto& d : onDraws)
            EXPECT_EQ (d.position, juce::Point<float> (267.0f, 553.0f));

        // The output read-out (-0.1 at the default) sits right of 254, the warmth one left of it.
        const auto glyphs = glyphsIn (operations, 555);
        const bool outputShown = std::any_of (glyphs.xs.begin(), glyphs.xs.end(), [] (int x)
                                              { return x >= 254; });
        EXPECT_EQ (outputShown, c.readoutShown);
        EXPECT_EQ (controlOf<juce::Slider> (editor, "output").isEnabled(), c.knobEnabled);

        // A disabled knob ignores the mouse.
        HostListener host (clocked.processor);
        Mouse mouse (editor);
        mouse.drag ({ 290.0f, 486.0f }, { 290.0f, 446.0f }, 4);
        mouse.pause();
        EXPECT_EQ (host.events.empty(), ! c.knobEnabled);
    }
}

TEST (EditorPaint, LevelHistoryOnlyWhileEnabled)
{
    ClockedEditor clocked;

    for (const bool enabled : { true, false, true })
    {
        automate (clocked.processor.getPluginParameters().enable, enabled ? 1.0f : 0.0f);
        const auto operations = clocked.paintAt (0);
        EXPECT_EQ (drawsOf (operations, Access::meterImage (*clocked.editor)).size(), enabled ? 1u : 0u);
        EXPECT_EQ (drawsOf (operations, QUORVEL_IMAGE (logo)).size(), 1u);
    }
}

TEST (EditorPaint, RenderedWindowShowsTheDecibelUnit)
{
    QuorvelAudioProcessor processor;
    setDecibelReadout (processor, true);
    EditorSession editor (processor);
    const auto snapshot = editor->createComponentSnapshot (editor->getLocalBounds());
    const auto unit = QUORVEL_IMAGE (dbUnit);

    ASSERT_EQ (snapshot.getWidth(), 350);
    ASSERT_EQ (snapshot.getHeight(), 600);

    // The unit label is opaque: the window shows its pixels unchanged.
    for (int y = 0; y < unit.getHeight(); ++y)
        for (int x = 0; x < unit.getWidth(); ++x)
            ASSERT_EQ (snapshot.getPixelAt (154 + x, 18 + y).getARGB(), unit.getPixelAt (x, y).getARGB()) << x << ", " << y;
}
