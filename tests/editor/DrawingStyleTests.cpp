/*
 * Checks the editor's look-and-feel styles in two ways: it records the drawing operations a style
 * issues into a RecordingContext, and it renders sliders and buttons into images and samples pixel
 * brightness. Recorded operations are compared with expected rectangles, colours, opacity and
 * resampling quality. The main fader style must draw nothing but the base thumb for
 * LinearHorizontal and TwoValueVertical sliders. Rotary knobs must place their pointer and glow by
 * value. Each switch must pick its frame from the toggle state alone, in all sixteen state
 * combinations. The notice button must draw the same two paths whatever image or arguments it
 * gets.
 */
#include "CustomLookAndFeel.h"
#include "EmbeddedImage.h"
#include "RecordingContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Absolute tolerance for each coordinate and size in expectRectangle; 1e-4 of a pixel allows float
// rounding but no visible shift.
constexpr float tolerance = 1.0e-4f;

// Compares position and size one component at a time, and streams the label into each failure so
// the caller can tell which rectangle failed.
void expectRectangle (juce::Rectangle<float> actual, juce::Rectangle<float> expected, const char* what)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), tolerance) << what;
    EXPECT_NEAR (actual.getY(), expected.getY(), tolerance) << what;
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), tolerance) << what;
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), tolerance) << what;
}

// Every draw of a style uses low resampling quality and leaves full opacity unless it
// says otherwise.
using editor_test::Operations;

// Covers every recorded operation, path fills as well as image draws.
void expectLowQuality (const Operations& operations)
{
    for (const auto& op : operations)
        EXPECT_EQ (op.quality, juce::Graphics::lowResamplingQuality);
}

// A 94 x 94 rotary slider with no text box, drawn by the given style. The destructor clears the
// look-and-feel so the slider keeps no pointer to the style after the knob is gone.
struct RotaryKnob
{
    explicit RotaryKnob (juce::LookAndFeel& style, double value)
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // The 0.001 interval lets every value the tests use (0, 0.25, 0.5, 0.75, 1) be set
        // exactly.
        slider.setRange (0.0, 1.0, 0.001);
        slider.setLookAndFeel (&style);
        slider.setBounds (0, 0, 94, 94);
        slider.setValue (value, juce::dontSendNotification);
    }

    ~RotaryKnob()
    {
        slider.setLookAndFeel (nullptr);
    }

    juce::Image render()
    {
        // Cleared to transparent, so any pixel the style leaves unpainted reads as zero
        // brightness.
        juce::Image image (juce::Image::ARGB, 94, 94, true);
        juce::Graphics g (image);
        slider.paint (g);
        return image;
    }

    juce::Slider slider;
};

// How much brighter a rendered pixel is at one value than at another.
int brightness (const juce::Image& image, int x, int y)
{
    // The sum of the three colour channels, from 0 to 765, with alpha ignored; tests compare two
    // renders at the same spot.
    const auto c = image.getPixelAt (x, y);
    return (int) c.getRed() + (int) c.getGreen() + (int) c.getBlue();
}
} // namespace

//==============================================================================
TEST (MainFaderStyle, OtherSliderStylesGetOnlyTheBaseThumb)
{
    // Neither slider style should reach the custom fader drawing, so both are expected to match
    // the base thumb.
    for (const auto sliderStyle : { juce::Slider::LinearHorizontal, juce::Slider::TwoValueVertical })
    {
        SCOPED_TRACE ((int) sliderStyle);
        CustomLookAndFeel style;
        juce::Slider slider (sliderStyle, juce::Slider::NoTextBox);
        slider.setRange (0.0, 1.0);
        slider.setLookAndFeel (&style);
        slider.setBounds (0, 0, 200, 200);

        // ours records the style's whole drawLinearSlider, while base records only
        // LookAndFeel_V3's drawLinearSliderThumb with the same arguments, so equal lists mean the
        // style drew nothing beyond that thumb.
        RecordingContext ours, base;
        {
            juce::Graphics g (ours);
            style.drawLinearSlider (g, 0, 0, 200, 200, 50.0f, 20.0f, 150.0f, sliderStyle, slider);
        }
        {
            juce::Graphics g (base);
            juce::LookAndFeel_V3 plain;
            plain.drawLinearSliderThumb (g, 0, 0, 200, 200, 50.0f, 20.0f, 150.0f, sliderStyle, slider);
        }
        // Detached before the loop body ends, as RotaryKnob's destructor does.
        slider.setLookAndFeel (nullptr);

        EXPECT_TRUE (ours.imageDraws().empty());
        // An empty base list would let the element comparisons below pass with nothing checked, so
        // the test stops here instead.
        ASSERT_FALSE (base.operations.empty());
        ASSERT_EQ (ours.operations.size(), base.operations.size());

        for (size_t i = 0; i < ours.operations.size(); ++i)
        {
            EXPECT_EQ (ours.operations[i].kind, base.operations[i].kind);
            EXPECT_EQ (ours.operations[i].colour, base.operations[i].colour);
            expectRectangle (ours.operations[i].destination(), base.operations[i].destination(), "base thumb");
        }
    }
}

//==============================================================================
TEST (KnobStyles, PointerPointsWhereTheValueIs)
{
    // Warmth turns its pointer over 270 degrees from half past seven; Output turns its pointer two
    // full turns from twelve o'clock. Each row compares a spot of the rendered knob at one value
    // with the same spot at another: where the pointer is, it is far brighter.
    enum Knob
    {
        warmth,
        output
    };

    const struct
    {
        const char* what;
        Knob knob;
        double value;
        juce::Point<int> spot;
        double otherValue;
        bool brighter; // otherwise: about as bright, the pointer being in the same place
    } cases[] = {
        { "warmth at 0: half past seven", warmth, 0.0, { 31, 63 }, 0.5, true },
        { "warmth half way: straight up", warmth, 0.5, { 47, 24 }, 0.0, true },
        { "warmth at 1: half past four", warmth, 1.0, { 63, 63 }, 0.5, true },
        { "output at 0: straight up", output, 0.0, { 47, 24 }, 0.25, true },
        { "output at a quarter: half a turn, down", output, 0.25, { 47, 70 }, 0.0, true },
        { "output half way: one turn, up again", output, 0.5, { 47, 24 }, 0.0, false },
        { "output at three quarters: down again", output, 0.75, { 47, 70 }, 0.25, false },
        { "output at 1: two turns, up", output, 1.0, { 47, 24 }, 0.25, true },
    };

    CustomLookAndFeel_RotarySliderRed warmthStyle;
    CustomLookAndFeel_RotarySliderGreen outputStyle;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The cast gives both branches of the conditional the common base type.
        auto& style = c.knob == warmth ? static_cast<juce::LookAndFeel&> (warmthStyle) : outputStyle;
        RotaryKnob at (style, c.value), other (style, c.otherValue);
        const auto lit = brightness (at.render(), c.spot.x, c.spot.y);
        const auto compared = brightness (other.render(), c.spot.x, c.spot.y);

        // A brighter row needs the spot to be over 150 of 765 brighter than at the other value. A
        // same-place row allows 30 either way; for example, output at 0.5 and at 0 both point
        // straight up at (47, 24).
        if (c.brighter)
            EXPECT_GT (lit, compared + 150);
        else
            EXPECT_NEAR (lit, compared, 30);
    }
}

TEST (KnobStyles, GlowFollowsTheValue)
{
    // Both knobs light up with their value: their summed brightness grows from 0 to 1.
    CustomLookAndFeel_RotarySliderRed warmthStyle;
    CustomLookAndFeel_RotarySliderGreen outputStyle;

    // Each style is checked on its own, with previous reset for it.
    for (auto* style : { static_cast<juce::LookAndFeel*> (&warmthStyle), static_cast<juce::LookAndFeel*> (&outputStyle) })
    {
        // Starts at -1 so that the first total, which is at least 0, passes the strictly-greater
        // check.
        long previous = -1;

        for (const double value : { 0.0, 0.5, 1.0 })
        {
            RotaryKnob knob (*style, value);
            const auto image = knob.render();
            long total = 0;

            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    total += brightness (image, x, y);

            // Strictly greater, so the total must rise from 0 to 0.5 and again from 0.5 to 1.
            EXPECT_GT (total, previous) << value;
            previous = total;
        }
    }
}

//==============================================================================
namespace
{
struct SwitchCase
{
    bool ticked, enabled, highlighted, down;
};

std::vector<SwitchCase> everySwitchState()
{
    std::vector<SwitchCase> cases;

    // Each bit of i sets one flag: bit 0 ticked, bit 1 enabled, bit 2 highlighted, bit 3 down. For
    // example, i = 5 is ticked and highlighted but disabled and not down; the 16 values cover each
    // combination once.
    for (int i = 0; i < 16; ++i)
        cases.push_back ({ (i & 1) != 0, (i & 2) != 0, (i & 4) != 0, (i & 8) != 0 });

    return cases;
}

// Draws a switch of the given size through the framework's toggle-button drawing in
// every state, and checks that only its on or off frame is drawn.
void expectSwitchFrames (juce::LookAndFeel& style, const juce::Image& image, int width, int frameHeight, int onRow, int offRow)
{
    for (const auto& c : everySwitchState())
    {
        // Names the case, for example "on disabled over", so a failure shows which state broke.
        SCOPED_TRACE (juce::String (c.ticked ? "on" : "off") + (c.enabled ? "" : " disabled") + (c.highlighted ? " over" : "") + (c.down ? " down" : ""));
        juce::ToggleButton button;
        button.setLookAndFeel (&style);
        button.setBounds (0, 0, width, frameHeight);
        button.setToggleState (c.ticked, juce::dontSendNotification);
        button.setEnabled (c.enabled);

        RecordingContext context;
        {
            juce::Graphics g (context);
            style.drawToggleButton (g, button, c.highlighted, c.down);
        }
        button.setLookAndFeel (nullptr);

        const auto draws = context.imageDraws();
        // Exactly one image draw: the switch is a single frame cut from its strip image.
        ASSERT_EQ (draws.size(), 1u);
        // Only ticked chooses the source rows. For example, Enable reads rows 45 to 89 when ticked
        // and 0 to 44 when not; enabled, highlighted and down must not move the frame.
        EXPECT_EQ (draws[0].sourceAreaIn (image), juce::Rectangle<int> (0, c.ticked ? onRow : offRow, width, frameHeight));
        expectRectangle (draws[0].destination(), { 0.0f, 0.0f, (float) width, (float) frameHeight }, "switch");
        EXPECT_FLOAT_EQ (draws[0].opacity, 1.0f);
        EXPECT_EQ (draws[0].quality, juce::Graphics::lowResamplingQuality);
    }
}
} // namespace

TEST (SwitchStyles, EachShowsItsOnFrameWhenOnWhateverElseItsStateIs)
{
    const struct
    {
        const char* name;
        juce::Image image;
        SwitchStyle::OnFrame onFrame;
        int width, frameHeight, onRow, offRow;
    } switches[] = {
        { "Enable", QUORVEL_IMAGE (enableToggle), SwitchStyle::OnFrame::lower, 45, 45, 45, 0 },
        { "Monitor", QUORVEL_IMAGE (monitorToggle), SwitchStyle::OnFrame::upper, 24, 23, 0, 23 },
    };

    for (const auto& toggle : switches)
    {
        SCOPED_TRACE (toggle.name);
        SwitchStyle style (toggle.image, toggle.onFrame);
        expectSwitchFrames (style, toggle.image, toggle.width, toggle.frameHeight, toggle.onRow, toggle.offRow);
    }
}

//==============================================================================
TEST (NoticeButtonStyle, DrawsTheSameRedMarkerAtEveryStateAndForAnyImage)
{
    // Two embedded images and a blank RGB image without alpha; the marker must come out the same
    // for all three.
    const juce::Image images[] = { QUORVEL_IMAGE (logo),
                                   QUORVEL_IMAGE (pixel),
                                   juce::Image (juce::Image::RGB, 5, 7, true) };

    for (auto image : images)
    {
        // state also moves the image position and sets the image opacity from 0 to 0.75; the
        // output must ignore all of these.
        for (int state = 0; state < 4; ++state)
        {
            SCOPED_TRACE (state);
            CustomLookAndFeel_NoticationBtn style;
            juce::ImageButton button;
            button.setBounds (0, 0, 24, 24);

            const auto operations = editor_test::record ([&] (juce::Graphics& g)
                                                         { style.drawImageButton (g, &image, state, 2 * state, 3, 9, juce::Colour (0x80123456), 0.25f * (float) state, button); });

            // Exactly two paths: the disc first, then the mark painted over it.
            ASSERT_EQ (operations.size(), 2u);
            const auto& disc = operations[0];
            const auto& mark = operations[1];
            ASSERT_EQ (disc.kind, RecordingContext::Kind::path);
            ASSERT_EQ (mark.kind, RecordingContext::Kind::path);

            EXPECT_EQ (disc.colour, juce::Colour (0xffff0000));
            expectRectangle (disc.destination(), { 0.0f, 0.0f, 24.0f, 24.0f }, "disc");
            EXPECT_TRUE (disc.path.contains (12.0f, 12.0f));
            EXPECT_FALSE (disc.path.contains (1.0f, 1.0f)); // a disc, not a square

            EXPECT_EQ (mark.colour, juce::Colour (0xffffffff));
            // The mark is 4 wide and 17 tall, centred at x = 12 (10 + 4 / 2) on the 24-pixel
            // button.
            expectRectangle (mark.destination(), { 10.0f, 4.0f, 4.0f, 17.0f }, "mark");
            EXPECT_TRUE (mark.path.contains (12.0f, 9.0f));
            EXPECT_TRUE (mark.path.contains (12.0f, 19.0f));
            EXPECT_FALSE (mark.path.contains (12.0f, 15.5f)); // the gap between bar and dot

            for (const auto& op : operations)
                EXPECT_FLOAT_EQ (op.opacity, 1.0f);
            expectLowQuality (operations);
        }
    }
}

TEST (NoticeButtonStyle, PaintsAnExclamationMarkOnARedDisc)
{
    // Through the framework's image button, which asks the style only while its image is valid.
    CustomLookAndFeel_NoticationBtn style;
    juce::ImageButton button;
    button.setLookAndFeel (&style);
    const auto logo = QUORVEL_IMAGE (logo);
    // The logo serves as the normal, over and down image, each at full opacity with no overlay, so
    // the button always holds a valid image and asks the style to draw.
    button.setImages (false, false, false, logo, 1.0f, {}, logo, 1.0f, {}, logo, 1.0f, {}, 0.0f);
    button.setBounds (0, 0, 24, 24);

    juce::Image image (juce::Image::ARGB, 24, 24, true);
    {
        juce::Graphics g (image);
        button.paintEntireComponent (g, true);
    }
    button.setLookAndFeel (nullptr);

    // y 8 lies on the bar and y 19 on the dot, so both show the mark colour. y 15 falls in the gap
    // and x 4 lies beside the mark, so both show the disc colour. The corner is outside the disc
    // and stays transparent.
    EXPECT_EQ (image.getPixelAt (12, 8), juce::Colour (0xffffffff));
    EXPECT_EQ (image.getPixelAt (12, 19), juce::Colour (0xffffffff));
    EXPECT_EQ (image.getPixelAt (12, 15), juce::Colour (0xffff0000));
    EXPECT_EQ (image.getPixelAt (4, 12), juce::Colour (0xffff0000));
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}
