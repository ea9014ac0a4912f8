#include "CustomLookAndFeel.h"
#include "EmbeddedImage.h"
#include "RecordingContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float tolerance = 1.0e-4f;

void expectRectangle (juce::Rectangle<float> actual, juce::Rectangle<float> expected, const char* what)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), tolerance) << what;
    EXPECT_NEAR (actual.getY(), expected.getY(), tolerance) << what;
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), tolerance) << what;
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), tolerance) << what;
}

void expectTransform (const juce::AffineTransform& actual, const juce::AffineTransform& expected)
{
    EXPECT_NEAR (actual.mat00, expected.mat00, tolerance);
    EXPECT_NEAR (actual.mat01, expected.mat01, tolerance);
    EXPECT_NEAR (actual.mat02, expected.mat02, tolerance);
    EXPECT_NEAR (actual.mat10, expected.mat10, tolerance);
    EXPECT_NEAR (actual.mat11, expected.mat11, tolerance);
    EXPECT_NEAR (actual.mat12, expected.mat12, tolerance);
}

// Clockwise turn on screen, in degrees from 0 to 360, that a transform applies.
double turnOf (const juce::AffineTransform& t)
{
    auto degrees = std::atan2 ((double) t.mat10, (double) t.mat00) * 180.0 / juce::MathConstants<double>::pi;
    return degrees < -1.0e-3 ? degrees + 360.0 : degrees;
}

// Every draw of a style uses low resampling quality and leaves full opacity unless it
// says otherwise.
using editor_test::Operations;

void expectLowQuality (const Operations& operations)
{
    for (const auto& op : operations)
        EXPECT_EQ (op.quality, juce::Graphics::lowResamplingQuality);
}

struct RotaryKnob
{
    explicit RotaryKnob (juce::LookAndFeel& style, double value)
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setRange (0.0, 1.0, 0.001);
        slider.setLookAndFeel (&style);
        slider.setBounds (0, 0, 94, 94);
        slider.setValue (value, juce::dontSendNotification);
    }

    ~RotaryKnob()
    {
        slider.setLookAndFeel (nullptr);
    }

    Operations record()
    {
        return editor_test::record ([this] (juce::Graphics& g)
                                    { slider.paint (g); });
    }

    juce::Image render()
    {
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
    const auto c = image.getPixelAt (x, y);
    return (int) c.getRed() + (int) c.getGreen() + (int) c.getBlue();
}
} // namespace

//==============================================================================
TEST (MainFaderStyle, PlacesThumbAndBallByTheSlidersValue)
{
    struct Case
    {
        double value;
        int thumbY, ballY, frame;
    };

    for (const auto& c : { Case { 1.0, -3, 63, 2 }, Case { 0.5, 102, 169, 1 }, Case { 0.0, 207, 274, 0 } })
    {
        SCOPED_TRACE (c.value);
        CustomLookAndFeel style;
        juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
        slider.setRange (0.0, 1.0, 0.001);
        slider.setLookAndFeel (&style);
        slider.setBounds (0, 0, 337, 380);
        slider.setValue (c.value, juce::dontSendNotification);

        const auto operations = editor_test::record ([&] (juce::Graphics& g)
                                                     { slider.paint (g); });
        slider.setLookAndFeel (nullptr);

        const auto spin = QUORVEL_IMAGE (faderSpin);
        const auto thumb = QUORVEL_IMAGE (fader);

        // The transparent background fill draws nothing; the ball goes behind the thumb.
        ASSERT_EQ (operations.size(), 2u);
        const auto& ball = operations[0];
        const auto& body = operations[1];
        EXPECT_EQ (ball.sourceAreaIn (spin), juce::Rectangle<int> (0, c.frame * 70, 70, 70));
        expectRectangle (ball.destination(), { 132.0f, (float) c.ballY, 70.0f, 70.0f }, "ball");
        EXPECT_EQ (body.sourceAreaIn (thumb), juce::Rectangle<int> (0, 0, 337, 140));
        expectRectangle (body.destination(), { 0.0f, (float) c.thumbY, 337.0f, 140.0f }, "thumb");
        EXPECT_FLOAT_EQ (ball.opacity, 1.0f);
        EXPECT_FLOAT_EQ (body.opacity, 1.0f);
        expectLowQuality (operations);
    }
}

TEST (MainFaderStyle, OtherSliderStylesGetOnlyTheBaseThumb)
{
    for (const auto sliderStyle : { juce::Slider::LinearHorizontal, juce::Slider::TwoValueVertical })
    {
        SCOPED_TRACE ((int) sliderStyle);
        CustomLookAndFeel style;
        juce::Slider slider (sliderStyle, juce::Slider::NoTextBox);
        slider.setRange (0.0, 1.0);
        slider.setLookAndFeel (&style);
        slider.setBounds (0, 0, 200, 200);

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
        slider.setLookAndFeel (nullptr);

        EXPECT_TRUE (ours.imageDraws().empty());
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
TEST (WarmthKnobStyle, TurnsThePointerAboutTheKnobsCentreAndFadesInTheGlow)
{
    for (const auto value : { 0.5, 0.0 })
    {
        SCOPED_TRACE (value);
        CustomLookAndFeel_RotarySliderRed style;
        RotaryKnob knob (style, value);
        const auto operations = knob.record();

        ASSERT_EQ (operations.size(), 4u);
        const auto& body = operations[0];
        const auto& glow = operations[1];
        const auto& pointer = operations[2];
        const auto& cap = operations[3];

        EXPECT_EQ (body.sourceAreaIn (QUORVEL_IMAGE (warmthKnobBase)), juce::Rectangle<int> (0, 0, 91, 91));
        expectRectangle (body.destination(), { 2.0f, 2.0f, 91.0f, 91.0f }, "body");

        EXPECT_FALSE (glow.sourceAreaIn (QUORVEL_IMAGE (warmthKnobGlow)).isEmpty());
        expectRectangle (glow.destination(), { 7.0f, 9.0f, 78.0f, 78.0f }, "glow");
        EXPECT_FLOAT_EQ (glow.opacity, (float) value);

        EXPECT_FALSE (pointer.sourceAreaIn (QUORVEL_IMAGE (warmthKnobPointer)).isEmpty());
        const auto angle = (float) (value * 270.0) * 3.1415927f / 180.0f;
        expectTransform (pointer.transform, juce::AffineTransform::translation (15.5f, 19.0f).rotated (angle, 47.0f, 47.0f));
        EXPECT_NEAR (turnOf (pointer.transform), value * 270.0, 1.0e-3);
        EXPECT_FLOAT_EQ (pointer.opacity, 1.0f);

        EXPECT_EQ (cap.sourceAreaIn (QUORVEL_IMAGE (warmthKnobCap)), juce::Rectangle<int> (0, 0, 94, 94));
        expectRectangle (cap.destination(), { 0.0f, 0.0f, 94.0f, 94.0f }, "cap");
        EXPECT_FLOAT_EQ (cap.opacity, 1.0f);
        expectLowQuality (operations);
    }
}

TEST (WarmthKnobStyle, PointerArtworkPointsWhereTheValueIs)
{
    // At 0 the pointer shows the scale's start at half past seven; half way round it
    // points straight up.
    CustomLookAndFeel_RotarySliderRed style;
    RotaryKnob start (style, 0.0), middle (style, 0.5);
    const auto atStart = start.render();
    const auto atMiddle = middle.render();

    EXPECT_GT (brightness (atMiddle, 47, 24), brightness (atStart, 47, 24) + 150);
    EXPECT_GT (brightness (atStart, 31, 63), brightness (atMiddle, 31, 63) + 150);
}

//==============================================================================
TEST (OutputKnobStyle, TurnsPointerAndGlowTogetherOverTwoTurns)
{
    struct Case
    {
        double value, turn;
    };

    for (const auto& c : { Case { 0.25, 180.0 }, Case { 0.5, 0.0 } })
    {
        SCOPED_TRACE (c.value);
        CustomLookAndFeel_RotarySliderGreen style;
        RotaryKnob knob (style, c.value);
        const auto operations = knob.record();

        ASSERT_EQ (operations.size(), 3u);
        const auto& body = operations[0];
        const auto& pointer = operations[1];
        const auto& glow = operations[2];

        EXPECT_EQ (body.sourceAreaIn (QUORVEL_IMAGE (outputKnobBase)), juce::Rectangle<int> (0, 0, 94, 94));
        expectRectangle (body.destination(), { 0.0f, 0.0f, 94.0f, 94.0f }, "body");

        EXPECT_FALSE (pointer.sourceAreaIn (QUORVEL_IMAGE (outputKnobPointer)).isEmpty());
        EXPECT_FALSE (glow.sourceAreaIn (QUORVEL_IMAGE (outputKnobGlow)).isEmpty());

        const auto angle = (float) (c.value * 720.0) * 3.1415927f / 180.0f;
        const auto expected = juce::AffineTransform::translation (0.0f, -4.0f).rotated (angle, 47.0f, 47.0f);
        expectTransform (pointer.transform, expected);
        expectTransform (glow.transform, expected);
        EXPECT_NEAR (std::fmod (turnOf (pointer.transform), 360.0), c.turn, 1.0e-3);

        // The knob's centre stays put: (47, 51) of the pointer image lands on (47, 47).
        const auto pivot = juce::Point<float> (47.0f, 51.0f).transformedBy (pointer.transform);
        EXPECT_NEAR (pivot.x, 47.0f, tolerance);
        EXPECT_NEAR (pivot.y, 47.0f, tolerance);

        EXPECT_FLOAT_EQ (pointer.opacity, 1.0f);
        EXPECT_FLOAT_EQ (glow.opacity, (float) c.value);
        expectLowQuality (operations);
    }
}

TEST (OutputKnobStyle, PointerArtworkPointsWhereTheValueIs)
{
    // Up at 0 and after each full turn, down after half a turn.
    CustomLookAndFeel_RotarySliderGreen style;
    RotaryKnob start (style, 0.0), quarter (style, 0.25), middle (style, 0.5);
    const auto atStart = start.render();
    const auto atQuarter = quarter.render();
    const auto atMiddle = middle.render();

    EXPECT_GT (brightness (atStart, 47, 24), brightness (atQuarter, 47, 24) + 150);
    EXPECT_GT (brightness (atQuarter, 47, 70), brightness (atStart, 47, 70) + 150);
    EXPECT_NEAR (brightness (atMiddle, 47, 24), brightness (atStart, 47, 24), 30);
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
        ASSERT_EQ (draws.size(), 1u);
        EXPECT_EQ (draws[0].sourceAreaIn (image), juce::Rectangle<int> (0, c.ticked ? onRow : offRow, width, frameHeight));
        expectRectangle (draws[0].destination(), { 0.0f, 0.0f, (float) width, (float) frameHeight }, "switch");
        EXPECT_FLOAT_EQ (draws[0].opacity, 1.0f);
        EXPECT_EQ (draws[0].quality, juce::Graphics::lowResamplingQuality);
    }
}
} // namespace

TEST (SwitchStyles, EnableShowsItsLowerFrameWhenOn)
{
    CustomLookAndFeel_EnableBtn style;
    expectSwitchFrames (style, QUORVEL_IMAGE (enableToggle), 45, 45, 45, 0);
}

TEST (SwitchStyles, MonitorShowsItsUpperFrameWhenOn)
{
    CustomLookAndFeel_MonitorBtn style;
    expectSwitchFrames (style, QUORVEL_IMAGE (monitorToggle), 24, 23, 0, 23);
}

//==============================================================================
TEST (NoticeButtonStyle, DrawsTheSameRedMarkerAtEveryStateAndForAnyImage)
{
    const juce::Image images[] = { QUORVEL_IMAGE (logo),
                                   QUORVEL_IMAGE (pixel),
                                   juce::Image (juce::Image::RGB, 5, 7, true) };

    for (auto image : images)
    {
        for (int state = 0; state < 4; ++state)
        {
            SCOPED_TRACE (state);
            CustomLookAndFeel_NoticationBtn style;
            juce::ImageButton button;
            button.setBounds (0, 0, 24, 24);

            const auto operations = editor_test::record ([&] (juce::Graphics& g)
                                                         { style.drawImageButton (g, &image, state, 2 * state, 3, 9, juce::Colour (0x80123456), 0.25f * (float) state, button); });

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
    button.setImages (false, false, false, logo, 1.0f, {}, logo, 1.0f, {}, logo, 1.0f, {}, 0.0f);
    button.setBounds (0, 0, 24, 24);

    juce::Image image (juce::Image::ARGB, 24, 24, true);
    {
        juce::Graphics g (image);
        button.paintEntireComponent (g, true);
    }
    button.setLookAndFeel (nullptr);

    EXPECT_EQ (image.getPixelAt (12, 8), juce::Colour (0xffffffff));
    EXPECT_EQ (image.getPixelAt (12, 19), juce::Colour (0xffffffff));
    EXPECT_EQ (image.getPixelAt (12, 15), juce::Colour (0xffff0000));
    EXPECT_EQ (image.getPixelAt (4, 12), juce::Colour (0xffff0000));
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}
