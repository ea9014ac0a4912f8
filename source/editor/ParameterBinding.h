#pragma once

#include <FiniteParameters.h>

/** Binds a slider to its continuous parameter: a user's drag is one gesture, each value on the way
    goes to the host, and the refresh shows the parameter without telling anybody.
*/
class SliderBinding : private juce::Slider::Listener
{
public:
    SliderBinding (juce::Slider&, ContinuousParameter&);
    ~SliderBinding() override;

    void refresh();

private:
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::Slider& slider;
    ContinuousParameter& parameter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderBinding)
};

/** Binds a switch to its parameter: a click opens and closes a gesture around the new state, which
    the host hears of only when the parameter held the other one.
*/
class SwitchBinding : private juce::Button::Listener
{
public:
    SwitchBinding (juce::Button&, SwitchParameter&);
    ~SwitchBinding() override;

    void refresh();

private:
    void buttonClicked (juce::Button*) override;

    juce::Button& button;
    SwitchParameter& parameter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchBinding)
};
