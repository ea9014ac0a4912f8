#pragma once

#include <JuceHeader.h>

#include "AboutBox.h"
#include "CustomLookAndFeel.h"
#include "ParameterBinding.h"
#include "ProcessorView.h"
#include "UpdateCheck.h"

#include <memory>
#include <vector>

/** The plug-in's window: a fixed 350 x 600 picture drawn from the embedded images, with a fader,
    two knobs and two switches bound to the processor's parameters.

    It shows the processor through the view the processor supplies, and asks the update checker it
    is given whether a newer version exists. A 50 ms timer mirrors the parameters into the controls
    and read-outs and, while the window shows, advances the level history and repaints; the
    backdrop animates by the wall clock.

    Each control carries a component ID for whoever looks for it from outside: "enable", "level",
    "warmth", "output" and "monitor" for the parameters' controls, "logo", "displayMode" and
    "notice" for the three click areas.
*/
class QuorvelAudioProcessorEditor : public juce::AudioProcessorEditor
    , public juce::Timer
    , public juce::Button::Listener
{
public:
    /** The wall clock in milliseconds that the backdrop's animation runs by. */
    using Clock = juce::int64 (*)();

    QuorvelAudioProcessorEditor (juce::AudioProcessor& owner, ProcessorView& view, UpdateChecker& updateChecker,
                                 Clock clockToUse = juce::Time::currentTimeMillis);
    ~QuorvelAudioProcessorEditor() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    void timerCallback() override;

    void buttonClicked (juce::Button*) override;

private:
    /** One streak crossing the sky. */
    struct Sprite
    {
        juce::int64 spawnTime;
        juce::int32 startY;
        float speed;
    };

    /** The animation's dice: reseeded from the clock at every roll, so a roll depends on the
        moment alone. */
    struct RollGenerator
    {
        explicit RollGenerator (juce::int64 seed) noexcept
            : state ((juce::uint32) (seed & 0xffffffff))
        {
        }

        int next() noexcept
        {
            state = state * 214013u + 2531011u;
            return (int) ((state >> 16) & 0x7fff);
        }

        juce::uint32 state;
    };

    //==============================================================================
    void updateReadouts (float main, float warmth, float output);
    void pushMeterHistory (double newest);
    void redrawMeterImage();
    void drawMeterHistory (juce::Graphics&, int width, int height) const;

    void showAboutOrNotice();
    void handleNoticeResult (int result, const AboutTexts& texts);
    void onAboutClosed (int result);
    void openAboutBox (const AboutTexts& texts);

    static void fillTiled (juce::Graphics&, const juce::Image&, int anchorX, int anchorY);
    void drawNumber (juce::Graphics&, int x, int y, double value) const;
    void drawDigit (juce::Graphics&, int x, int y, char c) const;

    //==============================================================================
    ProcessorView& view;

    // Declared before the controls so that, whatever happens in the destructor, every style
    // outlives the controls that draw with it.
    std::unique_ptr<CustomLookAndFeel> mainSliderStyle;
    std::unique_ptr<CustomLookAndFeel_NoticationBtn> noticeButtonStyle;
    std::unique_ptr<CustomLookAndFeel_EnableBtn> enableButtonStyle;
    std::unique_ptr<CustomLookAndFeel_MonitorBtn> monitorButtonStyle;
    std::unique_ptr<CustomLookAndFeel_RotarySliderRed> warmthSliderStyle;
    std::unique_ptr<CustomLookAndFeel_RotarySliderGreen> outputSliderStyle;

    std::unique_ptr<juce::ToggleButton> enableButton;
    juce::ImageButton logoButton;
    juce::ImageButton displayModeButton;
    std::unique_ptr<juce::Slider> mainSlider;
    std::unique_ptr<juce::Slider> warmthSlider;
    std::unique_ptr<juce::Slider> outputSlider;
    std::unique_ptr<juce::ToggleButton> monitorButton;
    std::unique_ptr<SwitchBinding> enableBinding, monitorBinding;
    std::unique_ptr<SliderBinding> mainBinding, warmthBinding, outputBinding;
    double mainReadout = 0.0;
    double warmthReadout = 0.0;
    double outputReadout = 0.0;
    juce::ImageButton noticeButton;
    NewVersionFlag newVersionAvailable;
    std::unique_ptr<juce::AlertWindow> noticeWindow;
    std::unique_ptr<juce::AlertWindow> aboutWindow;
    double meterHistory[20];
    juce::Image meterImage;
    juce::int64 lastSpriteRoll = 0;
    std::vector<Sprite> sprites;
    bool randomLayerOn[4] = { false, false, false, false };
    juce::int64 lastLayerRoll = 0;
    juce::int64 startTime = 0;

    Clock clock;

    friend struct EditorTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorvelAudioProcessorEditor)
};
