#pragma once

#include "AAX_CString.h"
#include "AAX_IParameter.h"

#include <map>

/** A parameter's identifier and current real value. */
template <typename T>
class AAX_CParameterValue final : public AAX_IParameterValue
{
public:
    AAX_CParameterValue (AAX_CParamID identifier, T value);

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
        mValue = value;
    }
    T Get() const noexcept
    {
        return mValue;
    }

private:
    char mIdentifier[eParemeterDefaultMaxIdentifierSize];
    T mValue;
};

/** A host-visible parameter of value type T, owning clones of its taper and display delegates. */
template <typename T>
class AAX_CParameter final : public AAX_IParameter
{
public:
    AAX_CParameter (AAX_CParamID identifier, const AAX_CString& name, T defaultValue, const AAX_ITaperDelegate<T>& taper,
                    const AAX_IDisplayDelegate<T>& display, bool automatable);
    ~AAX_CParameter();

    void Destroy() override;
    AAX_IParameterValue* CloneValue() const override;
    AAX_CParamID Identifier() const override;
    void SetName (const AAX_CString& name) override;
    const AAX_CString& Name() const override;
    void AddShortenedName (const AAX_CString& name) override;
    const AAX_CString& ShortNameFor (int32_t length) const override;
    void ClearShortNames() override;
    bool IsAutomatable() const override;
    void AttachAutomation (AAX_IAutomationDelegate* automation) override;
    void BeginGesture() override;
    void EndGesture() override;
    void SetNormalized (double position) override;
    double Normalized() const override;
    void SetNormalizedDefaultValue (double position) override;
    double GetNormalizedDefaultValue() const override;
    void ResetToDefault() override;
    void SetNumberOfSteps (uint32_t steps) override;
    uint32_t GetNumberOfSteps() const override;
    uint32_t CurrentStep() const override;
    double StepToNormalized (uint32_t step) const override;
    uint32_t NormalizedToStep (double position) const override;
    void SetCurrentStep (uint32_t step) override;
    bool FormatCurrentValueLimited (int32_t maximumLength, AAX_CString& outText) const override;
    bool FormatCurrentValue (AAX_CString& outText) const override;
    bool NormalizeBool (bool value, double& outPosition) const override;
    bool NormalizeInt32 (int32_t value, double& outPosition) const override;
    bool NormalizeFloat (float value, double& outPosition) const override;
    bool NormalizeDouble (double value, double& outPosition) const override;
    bool ParseNormalized (const AAX_CString& text, double& outPosition) const override;
    bool DenormalizeToBool (double position, bool& outValue) const override;
    bool DenormalizeToInt32 (double position, int32_t& outValue) const override;
    bool DenormalizeToFloat (double position, float& outValue) const override;
    bool DenormalizeToDouble (double position, double& outValue) const override;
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
    void SetTaper (const AAX_ITaperDelegateBase& taper, bool keepRealValue) override;
    void SetDisplay (const AAX_IDisplayDelegateBase& display) override;
    void UpdateNormalized (double position) override;

    /** Sets the value through the taper: a request to the host while automation is attached. */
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
};
