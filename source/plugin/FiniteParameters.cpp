#include "FiniteParameters.h"

static_assert (std::atomic<float>::is_always_lock_free, "the audio thread reads parameter values without a lock");

namespace
{
// Whether the text starts with digits, after blanks, a sign and a decimal point: the framework's
// number reader takes "nan" and "inf" as numbers, and any other word as 0.
bool startsWithNumber (const juce::String& text)
{
    auto c = text.trimStart().getCharPointer();

    if (*c == '+' || *c == '-')
        ++c;

    if (*c == '.')
        ++c;

    return juce::CharacterFunctions::isDigit (*c);
}
} // namespace

// The framework's number reader counts an exponent in an int, which overflows from ten digits on
// (leading zeros aside). Nine nines in their place read as the same number, infinite or 0.
double readNumber (const juce::String& text)
{
    auto bytes = text.toStdString();

    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (bytes[i] != 'e' && bytes[i] != 'E')
            continue;

        auto start = i + 1;

        if (start < bytes.size() && (bytes[start] == '+' || bytes[start] == '-'))
            ++start;

        while (start < bytes.size() && bytes[start] == '0')
            ++start;

        auto end = start;

        while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9')
            ++end;

        if (end - start >= 10)
            bytes.replace (start, end - start, "999999999");
    }

    return juce::String::fromUTF8 (bytes.data(), (int) bytes.size()).getDoubleValue();
}

SwitchParameter::SwitchParameter (const juce::ParameterID& parameterID, const juce::String& parameterName, bool defaultValue)
    : RangedAudioParameter (parameterID, parameterName)
    , value (defaultValue ? 1.0f : 0.0f)
    , valueDefault (defaultValue)
{
}

SwitchParameter::~SwitchParameter() = default;

SwitchParameter& SwitchParameter::operator= (bool newValue)
{
    if (get() != newValue)
        setValueNotifyingHost (newValue ? 1.0f : 0.0f);

    return *this;
}

float SwitchParameter::getValue() const
{
    return value.load();
}

void SwitchParameter::setValue (float newValue)
{
    if (std::isnan (newValue))
        return;

    value = juce::jlimit (0.0f, 1.0f, newValue);
}

float SwitchParameter::getDefaultValue() const
{
    return valueDefault ? 1.0f : 0.0f;
}

int SwitchParameter::getNumSteps() const
{
    return 2;
}

bool SwitchParameter::isDiscrete() const
{
    return true;
}

bool SwitchParameter::isBoolean() const
{
    return true;
}

juce::String SwitchParameter::getText (float normalisedValue, int) const
{
    return normalisedValue >= 0.5f ? TRANS ("On") : TRANS ("Off");
}

float SwitchParameter::getValueForText (const juce::String& text) const
{
    // The words hosts have always been able to type, then any whole number other than 0 for on.
    const auto lowercaseText = text.toLowerCase();

    for (const auto& word : { TRANS ("on"), TRANS ("yes"), TRANS ("true") })
        if (lowercaseText == word)
            return 1.0f;

    for (const auto& word : { TRANS ("off"), TRANS ("no"), TRANS ("false") })
        if (lowercaseText == word)
            return 0.0f;

    // A text that holds no number leaves the switch as it is.
    if (! startsWithNumber (text))
        return getValue();

    return text.getIntValue() != 0 ? 1.0f : 0.0f;
}

//==============================================================================
ContinuousParameter::ContinuousParameter (const juce::ParameterID& parameterID, const juce::String& parameterName, float defaultValue)
    : RangedAudioParameter (parameterID, parameterName)
    , value (defaultValue)
    , valueDefault (defaultValue)
{
}

ContinuousParameter::~ContinuousParameter() = default;

float ContinuousParameter::getValue() const
{
    return convertTo0to1 (value.load());
}

void ContinuousParameter::setValue (float newValue)
{
    if (std::isnan (newValue))
        return;

    // The range clamps (infinities too) and snaps to the step.
    value = convertFrom0to1 (newValue);
}

float ContinuousParameter::getDefaultValue() const
{
    return convertTo0to1 (valueDefault);
}

int ContinuousParameter::getNumSteps() const
{
    // The framework's default, which tells hosts the parameter is continuous despite its step.
    return AudioProcessorParameter::getNumSteps();
}

juce::String ContinuousParameter::getText (float normalisedValue, int maximumLength) const
{
    const juce::String text (convertFrom0to1 (normalisedValue), 2);
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

float ContinuousParameter::getValueForText (const juce::String& text) const
{
    // A text that holds no number leaves the value as it is; a number is clamped to the range
    // before it becomes a float, so that none reads as infinite.
    if (! startsWithNumber (text))
        return getValue();

    return convertTo0to1 ((float) juce::jlimit ((double) range.start, (double) range.end, readNumber (text)));
}
