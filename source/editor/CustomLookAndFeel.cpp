/*
 * Draws the editor's controls from the embedded images at their own pixel size, and sets low
 * resampling quality at the start of each drawing method. The base style draws only the vertical
 * fader's thumb, with a spinning ball behind it, and hands every other linear slider style to
 * LookAndFeel_V3. The switch, notice and knob styles derive from it, and each adds one drawing
 * method of its own. The knobs turn their pointers through knobAngle.
 */
#include "CustomLookAndFeel.h"

#include "EmbeddedImage.h"
#include "ImageDrawing.h"

namespace
{
// Degrees to radians in single precision, in the order the knobs have always used.
float knobAngle (float position, double degreesOverRange)
{
    // The product is rounded to float before it becomes radians; for example, position 0.5 over
    // 270 degrees gives 135 degrees, about 2.356 radians.
    const auto degrees = (float) ((double) position * degreesOverRange);
    // 3.1415927f is pi in single precision.
    return degrees * 3.1415927f / 180.0f;
}
} // namespace

//==============================================================================
void CustomLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPos, float minSliderPos, float maxSliderPos,
                                          juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The whole slider area is first filled with the slider's background colour, so earlier frames
    // do not show through.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    // No track: it is part of the panel behind the slider.
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

// Only LinearVertical sliders get the image thumb; every other style is drawn by LookAndFeel_V3.
void CustomLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                               float sliderPos, float minSliderPos, float maxSliderPos,
                                               juce::Slider::SliderStyle style, juce::Slider& slider)
{
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    if (style != juce::Slider::LinearVertical)
    {
        LookAndFeel_V3::drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    // The thumb radius comes from the base look-and-feel and moves both images up by that amount.
    const auto radius = (float) getSliderThumbRadius (slider);
    const auto thumb = QUORVEL_IMAGE (fader);
    const auto thumbHeight = (float) thumb.getHeight();

    // The thumb travels a little less than the track, so that its image stays inside the
    // slider; the arithmetic and its order are what the artwork was placed against.
    const float travel = (maxSliderPos - thumbHeight - radius) / (radius + maxSliderPos);
    // The travel ratio scales the slider's own position. For example, with maxSliderPos 370, a
    // thumb 60 high and radius 10, the ratio is 300/380, about 0.789, so sliderPos 200 puts the
    // thumb at about 157.9.
    const float position = travel * sliderPos;

    const auto spin = QUORVEL_IMAGE (faderSpin);
    // The spin image holds three square frames stacked vertically, each a third of its height.
    const int frameSize = spin.getHeight() / 3;
    // The frame advances every 2 pixels of travel and cycles 0, 1, 2; position 157.9 gives 157 / 2
    // = 78, and 78 % 3 = 0.
    const int frame = ((int) position / 2) % 3;

    // The ball sits behind the thumb, 67 pixels below its top, and turns as it moves.
    g.drawImage (spin, 132, (int) ((position + 67.0f) - radius), frameSize, frameSize,
                 0, frame * frameSize, frameSize, frameSize);
    // The thumb is drawn after the ball, so it covers the ball where the two overlap.
    ImageDrawing::drawAt (g, thumb, 0, (int) (position - radius));
}

//==============================================================================
SwitchStyle::SwitchStyle (juce::Image framesToUse, OnFrame onFrameToUse)
    : frames (std::move (framesToUse))
    , onFrame (onFrameToUse)
{
}

// The tick box's bounds are ignored: the frame is always drawn at the component's origin.
void SwitchStyle::drawTickBox (juce::Graphics& g, juce::Component&, float, float, float, float,
                               bool ticked, bool, bool, bool)
{
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    // The lower frame shows when ticked agrees with onFrame: a ticked switch whose on frame is
    // lower, or an unticked one whose on frame is upper.
    const bool lower = ticked == (onFrame == OnFrame::lower);
    // The image holds two frames, each half its height.
    ImageDrawing::drawFrameAt (g, frames, 0, 0, frames.getHeight() / 2, lower ? 1 : 0);
}

//==============================================================================
void CustomLookAndFeel_NoticationBtn::drawImageButton (juce::Graphics& g, juce::Image*, int, int, int, int,
                                                       const juce::Colour&, float, juce::ImageButton&)
{
    // The button's image, colour and opacity are all ignored; the mark is drawn at a fixed 24 by
    // 24 pixels.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    juce::Path disc;
    disc.addEllipse (0.0f, 0.0f, 24.0f, 24.0f);
    g.setColour (juce::Colours::red);
    g.fillPath (disc);

    juce::Path mark;
    // Both the bar and the dot are 4 pixels wide at x 10 to 14, centred on the disc's midline at
    // 12; the bar spans y 4 to 14 and the dot y 17 to 21.
    mark.addRectangle (10.0f, 4.0f, 4.0f, 10.0f);
    mark.addRectangle (10.0f, 17.0f, 4.0f, 4.0f);
    g.setColour (juce::Colours::white);
    g.fillPath (mark);
}

//==============================================================================
void CustomLookAndFeel_RotarySliderRed::drawRotarySlider (juce::Graphics& g, int, int, int, int,
                                                          float sliderPosProportional, float, float, juce::Slider&)
{
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    const auto body = QUORVEL_IMAGE (warmthKnobBase);
    // Only the top square of the body image is drawn, because its frame height equals its width.
    ImageDrawing::drawFrameAt (g, body, 2, 2, body.getWidth(), 0);

    const auto glow = QUORVEL_IMAGE (warmthKnobGlow);
    // The glow's opacity is the position itself: invisible at 0, full at 1.
    ImageDrawing::drawAt (g, glow, 7, 9, sliderPosProportional);

    const auto angle = knobAngle (sliderPosProportional, 270.0);
    // The pointer is moved into place first and then turned about (47, 47), the centre of the
    // 94-pixel knob bounds.
    const auto transform = juce::AffineTransform::translation (15.5f, 19.0f).rotated (angle, 47.0f, 47.0f);
    g.drawImageTransformed (QUORVEL_IMAGE (warmthKnobPointer), transform);

    const auto cap = QUORVEL_IMAGE (warmthKnobCap);
    // The cap is drawn last and is never turned, so it covers the pointer's pivot.
    ImageDrawing::drawAt (g, cap, 0, 0);
}

void CustomLookAndFeel_RotarySliderGreen::drawRotarySlider (juce::Graphics& g, int, int, int, int height,
                                                            float sliderPosProportional, float, float, juce::Slider&)
{
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    const auto body = QUORVEL_IMAGE (outputKnobBase);
    const int side = body.getWidth();
    // The body's top rows, up to the slider's height, are stretched or squeezed into a square as
    // wide as the image.
    g.drawImage (body, 0, 0, side, side, 0, 0, side, height);

    // 720 degrees over the range means two full turns; position 0.25 gives 180 degrees.
    const auto angle = knobAngle (sliderPosProportional, 720.0);
    const auto transform = juce::AffineTransform::translation (0.0f, -4.0f).rotated (angle, 47.0f, 47.0f);
    g.drawImageTransformed (QUORVEL_IMAGE (outputKnobPointer), transform);

    // The glow shares the pointer's transform and fades in with the value; the opacity is reset
    // afterwards so that later drawing is unaffected.
    g.setOpacity (sliderPosProportional);
    g.drawImageTransformed (QUORVEL_IMAGE (outputKnobGlow), transform);
    g.setOpacity (1.0f);
}
