#pragma once

#include <JuceHeader.h>

#include "AboutBox.h"
#include "CustomLookAndFeel.h"
#include "LevelHistory.h"
#include "QuorvelAudioProcessor.h"
#include "Readouts.h"
#include "SkyAnimation.h"
#include "UpdateCheck.h"

#include <memory>

/** The plug-in's window: a fixed 350 x 600 picture drawn from the embedded images, with a fader,
    two knobs and two switches bound to the processor's parameters by their display names.

    A 50 ms timer mirrors the parameters into the controls and read-outs and, while the window
    shows, advances the level history and repaints; the backdrop animates by the wall clock.
*/
class QuorvelAudioProcessorEditor : public juce::AudioProcessorEditor
    , public juce::Slider::Listener
    , public juce::Timer
    , public juce::Button::Listener
{
public:
    /** The wall clock in milliseconds that the backdrop's animation runs by. */
    using Clock = juce::int64 (*)();

    explicit QuorvelAudioProcessorEditor (QuorvelAudioProcessor&, Clock clockToUse = juce::Time::currentTimeMillis);
    ~QuorvelAudioProcessorEditor() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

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
    juce::AudioParameterFloat* findFloatParameter (const juce::Component*) const;
    juce::AudioParameterBool* findBoolParameter (const juce::Component*) const;

    void updateReadouts (float main, float warmth, float output);
    void disableOutputKnobWhileMonitoring (bool monitoring);

    void showAboutOrNotice();
    void handleNoticeResult (int result, const AboutTexts& texts);
    void onAboutClosed (int result);
    void openAboutBox (const AboutTexts& texts);

    //==============================================================================
    QuorvelAudioProcessor& audioProcessor;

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
    Readouts readouts;
    juce::ImageButton noticeButton;
    NewVersionFlag newVersionAvailable;
    std::unique_ptr<juce::AlertWindow> noticeWindow;
    std::unique_ptr<juce::AlertWindow> aboutWindow;
    LevelHistory levelHistory;
    Clock clock;
    SkyAnimation sky;

    friend struct EditorTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorvelAudioProcessorEditor)
};
