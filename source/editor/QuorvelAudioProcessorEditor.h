#pragma once

#include <JuceHeader.h>

#include "AboutBox.h"
#include "CustomLookAndFeel.h"
#include "LevelHistory.h"
#include "ParameterBinding.h"
#include "ProcessorView.h"
#include "Readouts.h"
#include "SkyAnimation.h"
#include "UpdateCheck.h"

#include <memory>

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

    //==============================================================================
    /** The numbers on the panel and the level history, as the window shows them now. */
    const Readouts& getReadouts() const noexcept
    {
        return readouts;
    }
    const LevelHistory& getLevelHistory() const noexcept
    {
        return levelHistory;
    }

private:
    //==============================================================================
    void updateReadouts();
    void disableOutputKnobWhileMonitoring (bool monitoring);

    void showAboutOrNotice();
    void handleNoticeResult (int result, const AboutTexts& texts);
    void onAboutClosed (int result);
    void openAboutBox (const AboutTexts& texts);

    //==============================================================================
    ProcessorView& view;

    // Declared before the controls so that, whatever happens in the destructor, every style
    // outlives the controls that draw with it.
    std::unique_ptr<CustomLookAndFeel> mainSliderStyle;
    std::unique_ptr<CustomLookAndFeel_NoticationBtn> noticeButtonStyle;
    std::unique_ptr<SwitchStyle> enableButtonStyle;
    std::unique_ptr<SwitchStyle> monitorButtonStyle;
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
    Readouts readouts;
    juce::ImageButton noticeButton;
    NewVersionFlag newVersionAvailable;
    std::unique_ptr<juce::AlertWindow> noticeWindow;
    std::unique_ptr<juce::AlertWindow> aboutWindow;
    LevelHistory levelHistory;
    Clock clock;
    SkyAnimation sky;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorvelAudioProcessorEditor)
};
