#pragma once

#include <JuceHeader.h>

//==============================================================================
/** The main fader's drawing style: the thumb and its spinning ball from the embedded
    images; the track itself is printed on the panel. The other styles derive from it, each
    adding the drawing of one more control.
*/
struct CustomLookAndFeel : public juce::LookAndFeel_V3
{
    CustomLookAndFeel() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height,
                                float sliderPos, float minSliderPos, float maxSliderPos,
                                juce::Slider::SliderStyle, juce::Slider&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel)
};

//==============================================================================
/** An on-off switch drawn from an image that holds its two frames, one above the other; which of
    them shows the switch on differs between the switches' images.
*/
struct SwitchStyle : public CustomLookAndFeel
{
    enum class OnFrame
    {
        upper,
        lower
    };

    SwitchStyle (juce::Image frames, OnFrame onFrame);

    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

private:
    juce::Image frames;
    OnFrame onFrame;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchStyle)
};

//==============================================================================
/** The new-version marker: a white exclamation mark on a red disc, whatever image the
    button carries (the button only asks its style to draw while it has a valid image).
*/
struct CustomLookAndFeel_NoticationBtn : public CustomLookAndFeel
{
    CustomLookAndFeel_NoticationBtn() = default;

    void drawImageButton (juce::Graphics&, juce::Image*, int imageX, int imageY, int imageW, int imageH,
                          const juce::Colour& overlayColour, float imageOpacity, juce::ImageButton&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel_NoticationBtn)
};

//==============================================================================
/** The "Warmth" knob: body, glow that follows the value, pointer over 270 degrees, cap. */
struct CustomLookAndFeel_RotarySliderRed : public CustomLookAndFeel
{
    CustomLookAndFeel_RotarySliderRed() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel_RotarySliderRed)
};

//==============================================================================
/** The "Output" knob: body, and a pointer with its glow turned over two full turns. */
struct CustomLookAndFeel_RotarySliderGreen : public CustomLookAndFeel
{
    CustomLookAndFeel_RotarySliderGreen() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel_RotarySliderGreen)
};
