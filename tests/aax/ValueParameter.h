/*
 * Implements a minimal parameter that holds one value of a fixed kind in public fields a test can
 * set and inspect. The read and write helpers compare the requested kind with the one given at
 * construction, copy the value only on a match, and count each accepted write. Every other
 * operation ignores its input or returns a fixed answer, and the float read and write always fail.
 * Destroy deletes the object and the destructor is private, so it must be created with new and
 * released only through Destroy.
 */
#pragma once

#include "AAX_CString.h"
#include "AAX_IParameter.h"

/** A parameter of one of the value kinds that the library's own parameters (floats) never have:
    it answers only the read of its kind and keeps what the write of its kind gives it.
*/
class ValueParameter final : public AAX_IParameter
{
public:
    // Chooses the only read and write pair that succeed; none matches neither, so such a parameter
    // also rejects every write.
    enum class Kind
    {
        int32,
        boolean,
        real64,
        text,
        none // answers no read at all
    };

    ValueParameter (const char* id, Kind kind)
        : mId (id)
        , mKind (kind)
    {
    }

    // Tests set these before a read and inspect them after a write; the interface calls only ever
    // read or change the field of the object's own kind.
    int32_t intValue = 0;
    bool boolValue = false;
    double doubleValue = 0;
    AAX_CString textValue;
    // Counts accepted writes only, so a test can tell a rejected write from one that stored the
    // value already held.
    int writes = 0;

    void Destroy() override
    {
        delete this;
    }
    AAX_IParameterValue* CloneValue() const override
    {
        return nullptr;
    }
    AAX_CParamID Identifier() const override
    {
        return mId.Get();
    }
    void SetName (const AAX_CString&) override
    {
    }
    // The id also serves as the name and as every short name.
    const AAX_CString& Name() const override
    {
        return mId;
    }
    void AddShortenedName (const AAX_CString&) override
    {
    }
    const AAX_CString& ShortNameFor (int32_t) const override
    {
        return mId;
    }
    void ClearShortNames() override
    {
    }
    bool IsAutomatable() const override
    {
        return false;
    }
    void AttachAutomation (AAX_IAutomationDelegate*) override
    {
    }
    void BeginGesture() override
    {
    }
    void EndGesture() override
    {
    }
    void SetNormalized (double) override
    {
    }
    double Normalized() const override
    {
        return 0;
    }
    void SetNormalizedDefaultValue (double) override
    {
    }
    double GetNormalizedDefaultValue() const override
    {
        return 0;
    }
    void ResetToDefault() override
    {
    }
    void SetNumberOfSteps (uint32_t) override
    {
    }
    // Fixed answers: two steps, a discrete type and orientation 0, whatever was set before.
    uint32_t GetNumberOfSteps() const override
    {
        return 2;
    }
    uint32_t CurrentStep() const override
    {
        return 0;
    }
    double StepToNormalized (uint32_t) const override
    {
        return 0;
    }
    uint32_t NormalizedToStep (double) const override
    {
        return 0;
    }
    void SetCurrentStep (uint32_t) override
    {
    }
    bool FormatCurrentValueLimited (int32_t, AAX_CString&) const override
    {
        return false;
    }
    bool FormatCurrentValue (AAX_CString&) const override
    {
        return false;
    }
    bool NormalizeBool (bool, double&) const override
    {
        return false;
    }
    bool NormalizeInt32 (int32_t, double&) const override
    {
        return false;
    }
    bool NormalizeFloat (float, double&) const override
    {
        return false;
    }
    bool NormalizeDouble (double, double&) const override
    {
        return false;
    }
    bool ParseNormalized (const AAX_CString&, double&) const override
    {
        return false;
    }
    bool DenormalizeToBool (double, bool&) const override
    {
        return false;
    }
    bool DenormalizeToInt32 (double, int32_t&) const override
    {
        return false;
    }
    bool DenormalizeToFloat (double, float&) const override
    {
        return false;
    }
    bool DenormalizeToDouble (double, double&) const override
    {
        return false;
    }
    bool FormatNormalizedLimited (double, int32_t, AAX_CString&) const override
    {
        return false;
    }
    bool FormatNormalized (double, AAX_CString&) const override
    {
        return false;
    }
    bool SetValueFromText (const AAX_CString&) override
    {
        return false;
    }
    bool ReadBool (bool& outValue) const override
    {
        return read (Kind::boolean, boolValue, outValue);
    }
    bool ReadInt32 (int32_t& outValue) const override
    {
        return read (Kind::int32, intValue, outValue);
    }
    bool ReadFloat (float&) const override
    {
        return false;
    }
    bool ReadDouble (double& outValue) const override
    {
        return read (Kind::real64, doubleValue, outValue);
    }
    // Fills an AAX_IString instead of assigning a value, so it skips the read helper; outText must
    // be non-null when the kind is text.
    bool ReadText (AAX_IString* outText) const override
    {
        if (mKind != Kind::text)
            return false;

        outText->Set (textValue.Get());
        return true;
    }
    bool WriteBool (bool value) override
    {
        return write (Kind::boolean, boolValue, value);
    }
    bool WriteInt32 (int32_t value) override
    {
        return write (Kind::int32, intValue, value);
    }
    bool SetValueWithFloat (float) override
    {
        return false;
    }
    bool WriteDouble (double value) override
    {
        return write (Kind::real64, doubleValue, value);
    }
    // Goes through an AAX_CString built from the interface, which, as the string tests show, keeps
    // only the characters before the first inner zero.
    bool WriteText (const AAX_IString& text) override
    {
        return write (Kind::text, textValue, AAX_CString (text));
    }
    void SetType (AAX_EParameterType) override
    {
    }
    AAX_EParameterType GetType() const override
    {
        return AAX_eParameterType_Discrete;
    }
    void SetOrientation (AAX_EParameterOrientation) override
    {
    }
    AAX_EParameterOrientation Direction() const override
    {
        return 0;
    }
    void SetTaper (const AAX_ITaperDelegateBase&, bool) override
    {
    }
    void SetDisplay (const AAX_IDisplayDelegateBase&) override
    {
    }
    void UpdateNormalized (double) override
    {
    }

private:
    // Leaves out unchanged on a mismatch, so the caller's earlier value survives a failed read.
    template <typename Value>
    bool read (Kind kind, const Value& held, Value& out) const
    {
        if (mKind != kind)
            return false;

        out = held;
        return true;
    }

    // Template deduction needs held and value to share one type, which is why WriteText converts
    // its argument to AAX_CString first.
    template <typename Value>
    bool write (Kind kind, Value& held, const Value& value)
    {
        if (mKind != kind)
            return false;

        held = value;
        ++writes;
        return true;
    }

    AAX_CString mId;
    Kind mKind;

    ~ValueParameter() = default;
};
