#pragma once

#include <JuceHeader.h>

#include <atomic>

/** A number that a host or a saved state gives as text, read as the framework reads it, but safe
    from that reader's fault with exponents of ten digits or more.
*/
double readNumber (const juce::String& text);

/** The plug-in's switch and continuous parameters, each holding its value itself, so that it holds
    only numbers from 0 to 1 whichever way a host sets them (restored state, VST2 setParameter,
    VST3 setParamNormalized or the VST3 parameter queue all end in setValue). A value that is not
    a number leaves the last one; any other is clamped. A text that a host asks them to read and
    that holds no number (nor, for a switch, one of the framework's words for on and off) gives the
    value they have. Everything else a host reads of them is what the framework's
    AudioParameterBool and AudioParameterFloat show: hosts and saved projects know the parameters
    by that.
*/
class SwitchParameter final : public juce::RangedAudioParameter
{
public:
    SwitchParameter (const juce::ParameterID& parameterID, const juce::String& parameterName, bool defaultValue);
    ~SwitchParameter() override;

    /** On from 0.5. Inside the range a switch keeps what it is given, such as 0.7: saved projects
        may hold such a value, and it counts as on. */
    bool get() const noexcept
    {
        return value.load() >= 0.5f;
    }

    /** Tells the host only when the switch held the other state. */
    SwitchParameter& operator= (bool newValue);

    const juce::NormalisableRange<float>& getNormalisableRange() const override
    {
        return range;
    }

private:
    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;

    const juce::NormalisableRange<float> range { 0.0f, 1.0f, 1.0f };
    std::atomic<float> value;
    const bool valueDefault;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchParameter)
};

/** A value from 0 to 1 in steps of 0.001, shown with two decimals; to hosts a continuous one. */
class ContinuousParameter final : public juce::RangedAudioParameter
{
public:
    ContinuousParameter (const juce::ParameterID& parameterID, const juce::String& parameterName, float defaultValue);
    ~ContinuousParameter() override;

    /** The value from 0 to 1, on the step once anything has set it. */
    float get() const noexcept
    {
        return value.load();
    }

    const juce::NormalisableRange<float>& getNormalisableRange() const override
    {
        return range;
    }

    const juce::NormalisableRange<float> range { 0.0f, 1.0f, 0.001f };

private:
    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;

    std::atomic<float> value;
    const float valueDefault;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContinuousParameter)
};
