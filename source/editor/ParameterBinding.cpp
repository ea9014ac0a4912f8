/*
 * Connects each control to its parameter for as long as the binding lives. User actions flow from
 * the control to the parameter and on to the host. The editor's timer calls refresh to copy the
 * parameter back into the control without notification, so a refresh never echoes back to the
 * host.
 */
#include "ParameterBinding.h"

SliderBinding::SliderBinding (juce::Slider& sliderToBind, ContinuousParameter& parameterToMove)
    : slider (sliderToBind)
    , parameter (parameterToMove)
{
    slider.addListener (this);
}

SliderBinding::~SliderBinding()
{
    slider.removeListener (this);
}

void SliderBinding::refresh()
{
    slider.setValue (parameter.get(), juce::dontSendNotification);
}

void SliderBinding::sliderValueChanged (juce::Slider*)
{
    // The slider's value is mapped through the parameter's range to the normalised 0 to 1 form
    // that the host is given.
    parameter.setValueNotifyingHost (parameter.range.convertTo0to1 ((float) slider.getValue()));
}

void SliderBinding::sliderDragStarted (juce::Slider*)
{
    // Drag start and end bracket all the value changes in between as one host gesture.
    parameter.beginChangeGesture();
}

void SliderBinding::sliderDragEnded (juce::Slider*)
{
    parameter.endChangeGesture();
}

//==============================================================================
SwitchBinding::SwitchBinding (juce::Button& buttonToBind, SwitchParameter& parameterToSet)
    : button (buttonToBind)
    , parameter (parameterToSet)
{
    button.addListener (this);
}

SwitchBinding::~SwitchBinding()
{
    button.removeListener (this);
}

void SwitchBinding::refresh()
{
    button.setToggleState (parameter.get(), juce::dontSendNotification);
}

void SwitchBinding::buttonClicked (juce::Button*)
{
    // The framework has flipped the switch's state before it reports the click.
    const bool state = button.getToggleState();
    parameter.beginChangeGesture();
    // The new state is set inside its own one-step gesture.
    parameter = state;
    parameter.endChangeGesture();
}
