#pragma once

#include <JuceHeader.h>

/** The framework's switch and continuous parameter types, made to hold only numbers from 0 to 1
    whichever way a host sets them (restored state, VST2 setParameter, VST3 setParamNormalized or
    the VST3 parameter queue all end in setValue). A value that is not a number leaves the last
    one; any other is clamped. Inside the range a switch keeps what it is given, such as 0.7:
    saved projects may hold such a value, and it counts as on.
*/
class SwitchParameter final : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;

private:
    void setValue (float newValue) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchParameter)
};

class ContinuousParameter final : public juce::AudioParameterFloat
{
public:
    using juce::AudioParameterFloat::AudioParameterFloat;

private:
    void setValue (float newValue) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContinuousParameter)
};
