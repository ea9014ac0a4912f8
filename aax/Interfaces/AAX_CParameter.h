#pragma once

#include "AAX_CString.h"
#include "AAX_IParameter.h"

#include <atomic>
#include <map>

/** A parameter's identifier (at most 31 characters; a longer one is cut, with an assertion
    report) and its current real value.

    The value is read by the packet path while the host may update it on another thread, so it
    is kept atomically (relaxed: nothing else is published with it).
*/
template <typename T>
class AAX_CParameterValue final : public AAX_IParameterValue
{
public:
    AAX_CParameterValue (AAX_CParamID identifier, T value);
    ~AAX_CParameterValue();

    /** Deletes a value made with new, such as a clone. */
    void Destroy() override;
    AAX_CParameterValue* Clone() const override;
    AAX_CParamID Identifier() const override;
    bool ReadBool (bool& outValue) const override;
    bool ReadInt32 (int32_t& outValue) const override;
    bool ReadFloat (float& outValue) const override;
    bool ReadDouble (double& outValue) const override;
    bool ReadText (AAX_IString& outValue) const override;

    void SetValue (T value) noexcept
    {
        mValue.store (value, std::memory_order_relaxed);
    }
    T Get() const noexcept
    {
        return mValue.load (std::memory_order_relaxed);
    }

private:
    char mIdentifier[eParemeterDefaultMaxIdentifierSize];
    std::atomic<T> mValue;

    AAX_CParameterValue (const AAX_CParameterValue&) = delete;
    AAX_CParameterValue& operator= (const AAX_CParameterValue&) = delete;
};

/** A host-visible parameter of value type T. Owns clones of its taper and display delegates,
    never the automation delegate. While automation is attached, a change that the plug-in makes
    is a request to the host, and the value follows the host's answer through UpdateNormalized.
    The operations for value kinds other than T answer false and change nothing.
*/
template <typename T>
class AAX_CParameter final : public AAX_IParameter
{
public:
    /** The delegates are cloned and the name copied, so temporaries may be passed. The value
        starts at the default taken through the taper.
    */
    AAX_CParameter (AAX_CParamID identifier, const AAX_CString& name, T defaultValue, const AAX_ITaperDelegate<T>& taper,
                    const AAX_IDisplayDelegate<T>& display, bool automatable);
    /** Detaches from the automation delegate. */
    ~AAX_CParameter();

    /** Deletes a parameter made with new: how its owner deletes it. */
    void Destroy() override;
    AAX_IParameterValue* CloneValue() const override;
    AAX_CParamID Identifier() const override;
    void SetName (const AAX_CString& name) override;
    const AAX_CString& Name() const override;
    /** Keeps one short name per length; a new one replaces the old one of its length. */
    void AddShortenedName (const AAX_CString& name) override;
    /** The longest short name that fits, the shortest one when none fits, or the name itself when
        it fits or there are no short names.
    */
    const AAX_CString& ShortNameFor (int32_t length) const override;
    void ClearShortNames() override;
    bool IsAutomatable() const override;
    /** Detaches from the old delegate, if any, and attaches to the new one, if any. */
    void AttachAutomation (AAX_IAutomationDelegate* automation) override;
    void BeginGesture() override;
    void EndGesture() override;
    void SetNormalized (double position) override;
    double Normalized() const override;
    /** A position that is not a number leaves the default as it was. */
    void SetNormalizedDefaultValue (double position) override;
    double GetNormalizedDefaultValue() const override;
    void ResetToDefault() override;
    /** 0 is refused with an assertion report. */
    void SetNumberOfSteps (uint32_t steps) override;
    uint32_t GetNumberOfSteps() const override;
    uint32_t CurrentStep() const override;
    double StepToNormalized (uint32_t step) const override;
    /** Rounds half up; NaN gives step 0. */
    uint32_t NormalizedToStep (double position) const override;
    void SetCurrentStep (uint32_t step) override;
    /** The full text: the length is not applied here (FormatNormalizedLimited cuts). */
    bool FormatCurrentValueLimited (int32_t maximumLength, AAX_CString& outText) const override;
    bool FormatCurrentValue (AAX_CString& outText) const override;
    bool NormalizeBool (bool value, double& outPosition) const override;
    bool NormalizeInt32 (int32_t value, double& outPosition) const override;
    bool NormalizeFloat (float value, double& outPosition) const override;
    bool NormalizeDouble (double value, double& outPosition) const override;
    /** False, with outPosition untouched, when the text holds no number. */
    bool ParseNormalized (const AAX_CString& text, double& outPosition) const override;
    bool DenormalizeToBool (double position, bool& outValue) const override;
    bool DenormalizeToInt32 (double position, int32_t& outValue) const override;
    bool DenormalizeToFloat (double position, float& outValue) const override;
    bool DenormalizeToDouble (double position, double& outValue) const override;
    /** The text is written in any case; the answer is false when the real value lies outside
        the taper's bounds.
    */
    bool FormatNormalizedLimited (double position, int32_t maximumLength, AAX_CString& outText) const override;
    bool FormatNormalized (double position, AAX_CString& outText) const override;
    bool SetValueFromText (const AAX_CString& text) override;
    bool ReadBool (bool& outValue) const override;
    bool ReadInt32 (int32_t& outValue) const override;
    bool ReadFloat (float& outValue) const override;
    bool ReadDouble (double& outValue) const override;
    bool ReadText (AAX_IString* outText) const override;
    bool WriteBool (bool value) override;
    bool WriteInt32 (int32_t value) override;
    bool SetValueWithFloat (float value) override;
    bool WriteDouble (double value) override;
    bool WriteText (const AAX_IString& text) override;
    void SetType (AAX_EParameterType kind) override;
    AAX_EParameterType GetType() const override;
    void SetOrientation (AAX_EParameterOrientation direction) override;
    AAX_EParameterOrientation Direction() const override;
    /** Keeps the real value (re-expressed in the new taper) or the position. A taper of another
        value type is ignored.
    */
    void SetTaper (const AAX_ITaperDelegateBase& taper, bool keepRealValue) override;
    /** A display delegate of another value type is ignored. */
    void SetDisplay (const AAX_IDisplayDelegateBase& display) override;
    /** Stores and posts the value when it changed or when an update is pending. A position that
        is not a number changes nothing.
    */
    void UpdateNormalized (double position) override;

    /** Sets the value through the taper: a request to the host while automation is attached. A
        value that is not a number stands for the current one.
    */
    void SetRealValue (T value);

private:
    AAX_CString mName;
    std::map<uint32_t, AAX_CString> mShortNames;
    bool mAutomatable;
    uint32_t mStepCount;
    AAX_EParameterType mKind;
    AAX_EParameterOrientation mDirection;
    AAX_ITaperDelegate<T>* mTaper;
    AAX_IDisplayDelegate<T>* mDisplay;
    AAX_IAutomationDelegate* mAutomation;
    bool mNeedsUpdate;
    AAX_CParameterValue<T> mValue;
    T mDefault;

    AAX_CParameter (const AAX_CParameter&) = delete;
    AAX_CParameter& operator= (const AAX_CParameter&) = delete;
};

// Built once, in the library.
extern template class AAX_CParameterValue<float>;
extern template class AAX_CParameter<float>;
