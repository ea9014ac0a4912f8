/*
 * Holds a typed parameter value with its identifier, and a parameter built around it that converts
 * values through taper and display delegates and reports to an automation delegate.
 * AAX_CParameterValue stores the identifier and the value and answers reads only for its own type.
 * AAX_CParameter owns clones of its taper and display, and it routes changes from positions,
 * steps, text and typed writes through SetRealValue. With automation attached, SetRealValue asks
 * the host for the change, and the stored value changes only when the answer comes back through
 * UpdateNormalized; without automation, the value is stored at once.
 */
#include "AAX_CParameter.h"

#include "AAX_Assert.h"
#include "AAX_IAutomationDelegate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace
{
// Identifiers longer than the host's field are cut, with a report.
void CopyIdentifier (char (&field)[eParemeterDefaultMaxIdentifierSize], AAX_CParamID text)
{
    // The field keeps at most its size minus one characters, since the last byte is the
    // terminator. A null identifier is copied as an empty one.
    const char* source = text != nullptr ? text : "";
    const size_t len = std::strlen (source);
    const size_t kept = std::min (len, size_t (eParemeterDefaultMaxIdentifierSize - 1));

    if (len >= size_t (eParemeterDefaultMaxIdentifierSize))
        AAX_REPORT_FAILED_ASSERTION (194, "len < eParemeterDefaultMaxIdentifierSize");

    std::memcpy (field, source, kept);
    field[kept] = 0;
}

// The value kinds other than the parameter's own answer false and leave their output alone.
template <typename Wanted, typename T>
bool ReadAs (T value, Wanted& out)
{
    // This succeeds only when Wanted is the parameter's own type; a float parameter asked for a
    // double answers false rather than converting.
    if constexpr (std::is_same_v<Wanted, T>)
    {
        out = value;
        return true;
    }
    else
    {
        return false;
    }
}

template <typename Wanted, typename T>
bool NormalizeAs (const AAX_ITaperDelegate<T>& taper, Wanted value, double& outPosition)
{
    if constexpr (std::is_same_v<Wanted, T>)
    {
        outPosition = taper.RealToNormalized (value);
        return true;
    }
    else
    {
        return false;
    }
}

template <typename Wanted, typename T>
bool DenormalizeAs (const AAX_ITaperDelegate<T>& taper, double position, Wanted& outValue)
{
    // The taper's value is computed in any case, but only a matching Wanted receives it.
    return ReadAs (taper.NormalizedToReal (position), outValue);
}

// Whether a value can be kept: a floating-point one must be finite.
template <typename T>
bool IsFinite (T value)
{
    if constexpr (std::is_floating_point_v<T>)
        return std::isfinite (value);
    else
        return true;
}

template <typename Wanted, typename T>
bool WriteAs (AAX_CParameter<T>& parameter, Wanted value)
{
    if constexpr (std::is_same_v<Wanted, T>)
    {
        // A matching write goes through SetRealValue, so the automation and NaN rules apply to it.
        parameter.SetRealValue (value);
        return true;
    }
    else
    {
        return false;
    }
}
} // namespace

//==============================================================================
template <typename T>
AAX_CParameterValue<T>::AAX_CParameterValue (AAX_CParamID identifier, T value)
    : mValue (value)
{
    CopyIdentifier (mIdentifier, identifier);
}

template <typename T>
AAX_CParameterValue<T>::~AAX_CParameterValue() = default;

template <typename T>
void AAX_CParameterValue<T>::Destroy()
{
    delete this;
}

template <typename T>
AAX_CParameterValue<T>* AAX_CParameterValue<T>::Clone() const
{
    // Clone copies the stored identifier, which already fits the field.
    return new AAX_CParameterValue (mIdentifier, Get());
}

template <typename T>
AAX_CParamID AAX_CParameterValue<T>::Identifier() const
{
    return mIdentifier;
}

template <typename T>
bool AAX_CParameterValue<T>::ReadBool (bool& outValue) const
{
    return ReadAs (Get(), outValue);
}

template <typename T>
bool AAX_CParameterValue<T>::ReadInt32 (int32_t& outValue) const
{
    return ReadAs (Get(), outValue);
}

template <typename T>
bool AAX_CParameterValue<T>::ReadFloat (float& outValue) const
{
    return ReadAs (Get(), outValue);
}

template <typename T>
bool AAX_CParameterValue<T>::ReadDouble (double& outValue) const
{
    return ReadAs (Get(), outValue);
}

template <typename T>
bool AAX_CParameterValue<T>::ReadText (AAX_IString&) const
{
    return false;
}

//==============================================================================
template <typename T>
AAX_CParameter<T>::AAX_CParameter (AAX_CParamID identifier, const AAX_CString& name, T defaultValue, const AAX_ITaperDelegate<T>& taper,
                                   const AAX_IDisplayDelegate<T>& display, bool automatable)
    : mName (name.Get())
    , mAutomatable (automatable)
    , mStepCount (128)
    , mKind (AAX_eParameterType_Continuous)
    , mDirection (0)
    , mTaper (taper.Clone())
    , mDisplay (display.Clone())
    , mAutomation (nullptr)
    , mNeedsUpdate (true)
    , mValue (identifier, T())
    , mDefault (defaultValue)
{
    // mNeedsUpdate starts true, so this stores the default even if it equals T(), and no
    // automation is attached yet, so nothing is posted. With a taper from 0 to 10 and a default of
    // 4, the position 0.4 maps back to 4.
    UpdateNormalized (mTaper->RealToNormalized (defaultValue));
}

template <typename T>
AAX_CParameter<T>::~AAX_CParameter()
{
    // Detaching here lets the automation delegate drop the identifier before the parameter goes
    // away.
    if (mAutomation != nullptr)
        mAutomation->DetachId (Identifier());

    mAutomation = nullptr;
    delete mTaper;
    delete mDisplay;
}

template <typename T>
void AAX_CParameter<T>::Destroy()
{
    delete this;
}

template <typename T>
AAX_IParameterValue* AAX_CParameter<T>::CloneValue() const
{
    return new AAX_CParameterValue<T> (Identifier(), mValue.Get());
}

template <typename T>
AAX_CParamID AAX_CParameter<T>::Identifier() const
{
    return mValue.Identifier();
}

template <typename T>
void AAX_CParameter<T>::SetName (const AAX_CString& name)
{
    mName = name;
}

template <typename T>
const AAX_CString& AAX_CParameter<T>::Name() const
{
    return mName;
}

template <typename T>
void AAX_CParameter<T>::AddShortenedName (const AAX_CString& name)
{
    // Short names are keyed by their length, so a second name of the same length replaces the
    // first.
    mShortNames[name.Length()] = name;
}

template <typename T>
const AAX_CString& AAX_CParameter<T>::ShortNameFor (int32_t length) const
{
    // Take short names of lengths 4 and 8 and a full name of length 12. Asking for 6 gives the
    // length-4 name. Asking for 3 also gives it, since nothing shorter exists. Asking for 12 or
    // more gives the full name.
    if (length < 0 || mShortNames.empty() || length >= static_cast<int32_t> (mName.Length()))
        return mName;

    // The first key above length; the one before it is the longest that fits.
    const auto above = mShortNames.upper_bound (static_cast<uint32_t> (length));

    if (above == mShortNames.begin())
        return above->second;

    return std::prev (above)->second;
}

template <typename T>
void AAX_CParameter<T>::ClearShortNames()
{
    mShortNames.clear();
}

template <typename T>
bool AAX_CParameter<T>::IsAutomatable() const
{
    return mAutomatable;
}

template <typename T>
void AAX_CParameter<T>::AttachAutomation (AAX_IAutomationDelegate* automation)
{
    // The old delegate is told to detach before the new one attaches.
    if (mAutomation != nullptr)
        mAutomation->DetachId (Identifier());

    mAutomation = automation;

    if (mAutomation != nullptr)
        mAutomation->AttachId (Identifier());
}

template <typename T>
void AAX_CParameter<T>::BeginGesture()
{
    if (mAutomation != nullptr)
        mAutomation->BeginTouch (Identifier());
}

template <typename T>
void AAX_CParameter<T>::EndGesture()
{
    if (mAutomation != nullptr)
        mAutomation->EndTouch (Identifier());
}

template <typename T>
void AAX_CParameter<T>::SetNormalized (double position)
{
    SetRealValue (mTaper->NormalizedToReal (position));
}

template <typename T>
double AAX_CParameter<T>::Normalized() const
{
    // The position is computed from the stored real value on each call, so it follows the current
    // taper.
    return mTaper->RealToNormalized (mValue.Get());
}

template <typename T>
void AAX_CParameter<T>::SetNormalizedDefaultValue (double position)
{
    // A NaN position or a non-finite result leaves the default as it was.
    const T real = mTaper->Constrain (mTaper->NormalizedToReal (position));

    if (! std::isnan (position) && IsFinite (real))
        mDefault = real;
}

template <typename T>
double AAX_CParameter<T>::GetNormalizedDefaultValue() const
{
    return mTaper->RealToNormalized (mDefault);
}

template <typename T>
void AAX_CParameter<T>::ResetToDefault()
{
    // This goes through SetRealValue, so with automation attached the default is requested from
    // the host rather than stored.
    SetRealValue (mDefault);
}

template <typename T>
void AAX_CParameter<T>::SetNumberOfSteps (uint32_t steps)
{
    // Zero steps is reported and ignored, and the count stays as it was.
    if (steps == 0)
    {
        AAX_REPORT_FAILED_ASSERTION (834, "0 < numSteps");
        return;
    }

    mStepCount = steps;
}

template <typename T>
uint32_t AAX_CParameter<T>::GetNumberOfSteps() const
{
    return mStepCount;
}

template <typename T>
uint32_t AAX_CParameter<T>::CurrentStep() const
{
    return NormalizedToStep (Normalized());
}

template <typename T>
double AAX_CParameter<T>::StepToNormalized (uint32_t step) const
{
    const uint32_t steps = GetNumberOfSteps();

    if (steps < 2)
        return 0;

    // With 5 steps the step size is 0.25: step 2 gives 0.5, and step 7 gives 1.75, which is cut to
    // 1. With fewer than two steps, every step maps to 0.
    const double stepSize = 1.0 / static_cast<double> (steps - 1);
    const double position = static_cast<double> (step) * stepSize;

    return position < 0 ? 0 : std::min (1.0, position);
}

template <typename T>
uint32_t AAX_CParameter<T>::NormalizedToStep (double position) const
{
    const uint32_t steps = GetNumberOfSteps();

    // A NaN would reach the conversion to an integer below, which has no answer for it.
    if (steps < 2 || std::isnan (position))
        return 0;

    const double stepSize = 1.0 / static_cast<double> (steps - 1);
    // Adding 0.5 rounds to the nearest step. With 5 steps, 0.6 gives 2.9, so step 2; 0.9 gives
    // 4.1, so step 4; and 2.0 gives 8.5, which is capped at step 4.
    const double step = position / stepSize + 0.5;

    if (step < 0)
        return 0;

    return static_cast<uint32_t> (std::min (static_cast<double> (steps - 1), step));
}

template <typename T>
void AAX_CParameter<T>::SetCurrentStep (uint32_t step)
{
    // With fewer than two steps there is no step to move to, so the value is left alone.
    if (GetNumberOfSteps() < 2)
        return;

    SetNormalized (StepToNormalized (step));
}

template <typename T>
bool AAX_CParameter<T>::FormatCurrentValueLimited (int32_t, AAX_CString& outText) const
{
    return FormatCurrentValue (outText);
}

template <typename T>
bool AAX_CParameter<T>::FormatCurrentValue (AAX_CString& outText) const
{
    return mDisplay->ValueToText (mValue.Get(), outText);
}

template <typename T>
bool AAX_CParameter<T>::NormalizeBool (bool value, double& outPosition) const
{
    // Only the overload matching the parameter's type fills outPosition; the others return false
    // and leave it untouched.
    return NormalizeAs (*mTaper, value, outPosition);
}

template <typename T>
bool AAX_CParameter<T>::NormalizeInt32 (int32_t value, double& outPosition) const
{
    return NormalizeAs (*mTaper, value, outPosition);
}

template <typename T>
bool AAX_CParameter<T>::NormalizeFloat (float value, double& outPosition) const
{
    return NormalizeAs (*mTaper, value, outPosition);
}

template <typename T>
bool AAX_CParameter<T>::NormalizeDouble (double value, double& outPosition) const
{
    return NormalizeAs (*mTaper, value, outPosition);
}

template <typename T>
bool AAX_CParameter<T>::ParseNormalized (const AAX_CString& text, double& outPosition) const
{
    T value {};

    if (! mDisplay->TextToValue (text, value))
        return false;

    // Only the position is returned, and the parameter's value does not change.
    outPosition = mTaper->RealToNormalized (value);
    return true;
}

template <typename T>
bool AAX_CParameter<T>::DenormalizeToBool (double position, bool& outValue) const
{
    return DenormalizeAs (*mTaper, position, outValue);
}

template <typename T>
bool AAX_CParameter<T>::DenormalizeToInt32 (double position, int32_t& outValue) const
{
    return DenormalizeAs (*mTaper, position, outValue);
}

template <typename T>
bool AAX_CParameter<T>::DenormalizeToFloat (double position, float& outValue) const
{
    return DenormalizeAs (*mTaper, position, outValue);
}

template <typename T>
bool AAX_CParameter<T>::DenormalizeToDouble (double position, double& outValue) const
{
    return DenormalizeAs (*mTaper, position, outValue);
}

template <typename T>
bool AAX_CParameter<T>::FormatNormalizedLimited (double position, int32_t maximumLength, AAX_CString& outText) const
{
    const T real = mTaper->NormalizedToReal (position);

    if (! mDisplay->ValueToTextLimited (real, maximumLength, outText))
        return false;

    // The text is written even when this answers false. The answer tells whether the real value
    // lies between Minimum and Maximum.
    return mTaper->Minimum() <= real && real <= mTaper->Maximum();
}

template <typename T>
bool AAX_CParameter<T>::FormatNormalized (double position, AAX_CString& outText) const
{
    const T real = mTaper->NormalizedToReal (position);

    if (! mDisplay->ValueToText (real, outText))
        return false;

    return mTaper->Minimum() <= real && real <= mTaper->Maximum();
}

template <typename T>
bool AAX_CParameter<T>::SetValueFromText (const AAX_CString& text)
{
    T value {};

    // When the display cannot parse the text, the value is left alone and false is returned.
    if (! mDisplay->TextToValue (text, value))
        return false;

    SetRealValue (value);
    return true;
}

template <typename T>
bool AAX_CParameter<T>::ReadBool (bool& outValue) const
{
    return mValue.ReadBool (outValue);
}

template <typename T>
bool AAX_CParameter<T>::ReadInt32 (int32_t& outValue) const
{
    return mValue.ReadInt32 (outValue);
}

template <typename T>
bool AAX_CParameter<T>::ReadFloat (float& outValue) const
{
    return mValue.ReadFloat (outValue);
}

template <typename T>
bool AAX_CParameter<T>::ReadDouble (double& outValue) const
{
    return mValue.ReadDouble (outValue);
}

template <typename T>
bool AAX_CParameter<T>::ReadText (AAX_IString* outText) const
{
    if (outText == nullptr)
        return false;

    // The text is assigned only when formatting succeeds, so a failure leaves outText as it was.
    AAX_CString text;
    const bool formatted = FormatCurrentValue (text);

    if (formatted)
        outText->Assign (text);

    return formatted;
}

template <typename T>
bool AAX_CParameter<T>::WriteBool (bool value)
{
    return WriteAs (*this, value);
}

template <typename T>
bool AAX_CParameter<T>::WriteInt32 (int32_t value)
{
    return WriteAs (*this, value);
}

template <typename T>
bool AAX_CParameter<T>::SetValueWithFloat (float value)
{
    return WriteAs (*this, value);
}

template <typename T>
bool AAX_CParameter<T>::WriteDouble (double value)
{
    return WriteAs (*this, value);
}

template <typename T>
bool AAX_CParameter<T>::WriteText (const AAX_IString& text)
{
    // The text is copied into an AAX_CString and takes the same path as SetValueFromText, through
    // the display's parser and SetRealValue.
    return SetValueFromText (AAX_CString (text.Get()));
}

template <typename T>
void AAX_CParameter<T>::SetType (AAX_EParameterType kind)
{
    mKind = kind;
}

template <typename T>
AAX_EParameterType AAX_CParameter<T>::GetType() const
{
    return mKind;
}

template <typename T>
void AAX_CParameter<T>::SetOrientation (AAX_EParameterOrientation direction)
{
    mDirection = direction;
}

template <typename T>
AAX_EParameterOrientation AAX_CParameter<T>::Direction() const
{
    return mDirection;
}

template <typename T>
void AAX_CParameter<T>::SetTaper (const AAX_ITaperDelegateBase& taper, bool keepRealValue)
{
    // A taper for another value type is ignored, and the parameter keeps its old taper.
    const auto* typed = dynamic_cast<const AAX_ITaperDelegate<T>*> (&taper);

    if (typed == nullptr)
        return;

    // The position is read before the swap, since Normalized goes through the taper being
    // replaced.
    const double oldPosition = Normalized();
    auto* const replaced = mTaper;
    // The new taper is cloned before the old one is deleted, so passing the parameter's own taper
    // still clones a live object.
    mTaper = typed->Clone();
    delete replaced;

    // This forces the next UpdateNormalized to store and post even if the real value is unchanged.
    mNeedsUpdate = true;

    // Keeping the real value requests it again through the new taper, which may move its position.
    // Otherwise the old position stays and the real value follows the new taper.
    if (keepRealValue)
        SetRealValue (mValue.Get());
    else
        UpdateNormalized (oldPosition);
}

template <typename T>
void AAX_CParameter<T>::SetDisplay (const AAX_IDisplayDelegateBase& display)
{
    const auto* typed = dynamic_cast<const AAX_IDisplayDelegate<T>*> (&display);

    if (typed == nullptr)
        return;

    auto* const replaced = mDisplay;
    mDisplay = typed->Clone();
    delete replaced;

    // The current position is posted again after the display changes.
    if (mAutomation != nullptr)
        mAutomation->PostValue (Identifier(), Normalized());
}

template <typename T>
void AAX_CParameter<T>::UpdateNormalized (double position)
{
    const T real = mTaper->NormalizedToReal (position);

    // Only a number is kept: a position that is none, or one that the taper gives no finite value
    // for, leaves the value as it was (the packet of a value that is no number could read as on).
    if (std::isnan (position) || ! IsFinite (real))
        return;

    // Unless an update is forced, an unchanged real value is neither stored nor posted.
    if (! mNeedsUpdate && real == mValue.Get())
        return;

    mValue.SetValue (real);

    if (mAutomation != nullptr)
        mAutomation->PostValue (Identifier(), position);

    // The flag is cleared only after a value is stored, so a forced update skipped for a NaN
    // position stays pending.
    mNeedsUpdate = false;
}

template <typename T>
void AAX_CParameter<T>::SetRealValue (T value)
{
    // A value that is no number stands for the value the parameter has: asked for again, it
    // brings whoever took the other one from the host back to the parameter's value.
    if (std::isnan (value))
        value = mValue.Get();

    const double position = mTaper->RealToNormalized (value);

    if (mAutomation != nullptr)
    {
        // The host answers through UpdateNormalized.
        BeginGesture();
        // The request carries the taper's position for the value and is sent between BeginTouch
        // and EndTouch; nothing is stored here.
        mAutomation->RequestValue (Identifier(), position);
        EndGesture();
        return;
    }

    // Forcing the update stores the value and posts nothing, since no automation is attached, even
    // when the value equals the current one.
    mNeedsUpdate = true;
    UpdateNormalized (position);
}

template class AAX_CParameterValue<float>;
template class AAX_CParameter<float>;
