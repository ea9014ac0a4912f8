#include "FiniteParameters.h"

namespace
{
// The framework's parameters store whatever setValue hands them, in a member of their own, so an
// override that refuses a value has to store the values it accepts there itself. The language
// checks no access in the arguments of an explicit instantiation: that is where the member is
// named, once, to define storedValue.
struct SwitchValue
{
    friend std::atomic<float> juce::AudioParameterBool::*storedValue (SwitchValue);
};

struct ContinuousValue
{
    friend std::atomic<float> juce::AudioParameterFloat::*storedValue (ContinuousValue);
};

template <typename Tag, typename Parameter, std::atomic<float> Parameter::*member>
struct DefineStoredValue
{
    friend std::atomic<float> Parameter::*storedValue (Tag)
    {
        return member;
    }
};

template struct DefineStoredValue<SwitchValue, juce::AudioParameterBool, &juce::AudioParameterBool::value>;
template struct DefineStoredValue<ContinuousValue, juce::AudioParameterFloat, &juce::AudioParameterFloat::value>;
} // namespace

void SwitchParameter::setValue (float newValue)
{
    if (std::isnan (newValue))
        return;

    this->*storedValue (SwitchValue {}) = juce::jlimit (0.0f, 1.0f, newValue);
    valueChanged (get());
}

void ContinuousParameter::setValue (float newValue)
{
    if (std::isnan (newValue))
        return;

    // As the framework's own: its range clamps (infinities too) and snaps to the step.
    this->*storedValue (ContinuousValue {}) = convertFrom0to1 (newValue);
    valueChanged (get());
}
