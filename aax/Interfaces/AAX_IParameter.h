/*
 * Declares the two interfaces through which the host reads and drives one plug-in parameter:
 * AAX_IParameter for the live parameter and AAX_IParameterValue for the value object that
 * CloneValue hands out. Positions cross as normalized doubles. Real values cross through typed
 * Read, Write, Normalize and Denormalize operations, and SetTaper accepts an
 * AAX_ITaperDelegateBase, whose typed form maps real values to positions between 0 and 1. Outside
 * code cannot delete either object; each ends through Destroy in slot 0.
 */
#pragma once

#include "AAX_Enums.h"
#include "AAX_IDisplayDelegate.h"
#include "AAX_ITaperDelegate.h"

// These types appear below only by pointer or reference, so declarations are enough here.
class AAX_CString;
class AAX_IString;
class AAX_IAutomationDelegate;

// With the zero counted, an identifier holds at most 31 characters.
constexpr int32_t eParemeterDefaultMaxIdentifierSize = 32; // counts the terminating zero

/** A parameter's identifier and value; the host can reach it through the parameter. */
class AAX_IParameterValue
{
public:
    /** Slot 0, where the host's layout keeps the destructor: deletes the object. */
    virtual void Destroy() = 0;

    // The destructor is protected, so the caller ends the returned object with its Destroy, not
    // with delete.
    virtual AAX_IParameterValue* Clone() const = 0;
    virtual AAX_CParamID Identifier() const = 0;
    // There is one Read operation per type instead of an overloaded Read, because MSVC groups
    // overloads and would break the slot order the host relies on.
    virtual bool ReadBool (bool& outValue) const = 0;
    virtual bool ReadInt32 (int32_t& outValue) const = 0;
    virtual bool ReadFloat (float& outValue) const = 0;
    virtual bool ReadDouble (double& outValue) const = 0;
    virtual bool ReadText (AAX_IString& outValue) const = 0;

protected:
    // Protected and non-virtual: code outside derived classes cannot delete through this
    // interface, and no destructor slot is added, so Destroy in slot 0 stays the only way to end
    // the object.
    ~AAX_IParameterValue() = default;
};

/** A host-visible parameter. The host obtains it through the effect-parameters interface and
    calls it by slot, so its operations keep this order.
*/
class AAX_IParameter
{
public:
    /** Slot 0, where the host's layout keeps the destructor: deletes the object. */
    virtual void Destroy() = 0;

    // Slot 1. The returned object cannot be deleted directly; its own Destroy ends it.
    virtual AAX_IParameterValue* CloneValue() const = 0;
    virtual AAX_CParamID Identifier() const = 0;
    virtual void SetName (const AAX_CString& name) = 0;
    virtual const AAX_CString& Name() const = 0;
    virtual void AddShortenedName (const AAX_CString& name) = 0;
    virtual const AAX_CString& ShortNameFor (int32_t length) const = 0;
    virtual void ClearShortNames() = 0;
    virtual bool IsAutomatable() const = 0;
    virtual void AttachAutomation (AAX_IAutomationDelegate* automation) = 0;
    virtual void BeginGesture() = 0;
    virtual void EndGesture() = 0;
    // Positions are the normalized form between 0 and 1 that AAX_ITaperDelegate maps to and from
    // real values.
    virtual void SetNormalized (double position) = 0;
    virtual double Normalized() const = 0;
    virtual void SetNormalizedDefaultValue (double position) = 0;
    virtual double GetNormalizedDefaultValue() const = 0;
    virtual void ResetToDefault() = 0;
    virtual void SetNumberOfSteps (uint32_t steps) = 0;
    virtual uint32_t GetNumberOfSteps() const = 0;
    virtual uint32_t CurrentStep() const = 0;
    virtual double StepToNormalized (uint32_t step) const = 0;
    virtual uint32_t NormalizedToStep (double position) const = 0;
    virtual void SetCurrentStep (uint32_t step) = 0;
    virtual bool FormatCurrentValueLimited (int32_t maximumLength, AAX_CString& outText) const = 0;
    virtual bool FormatCurrentValue (AAX_CString& outText) const = 0;
    // These are const, so each converts between a typed value and a position without setting the
    // parameter. The Denormalize operations go the other way.
    virtual bool NormalizeBool (bool value, double& outPosition) const = 0;
    virtual bool NormalizeInt32 (int32_t value, double& outPosition) const = 0;
    virtual bool NormalizeFloat (float value, double& outPosition) const = 0;
    virtual bool NormalizeDouble (double value, double& outPosition) const = 0;
    // This is a const parse of text into a position, unlike SetValueFromText further down, which
    // changes the parameter.
    virtual bool ParseNormalized (const AAX_CString& text, double& outPosition) const = 0;
    virtual bool DenormalizeToBool (double position, bool& outValue) const = 0;
    virtual bool DenormalizeToInt32 (double position, int32_t& outValue) const = 0;
    virtual bool DenormalizeToFloat (double position, float& outValue) const = 0;
    virtual bool DenormalizeToDouble (double position, double& outValue) const = 0;
    virtual bool FormatNormalizedLimited (double position, int32_t maximumLength, AAX_CString& outText) const = 0;
    virtual bool FormatNormalized (double position, AAX_CString& outText) const = 0;
    virtual bool SetValueFromText (const AAX_CString& text) = 0;
    virtual bool ReadBool (bool& outValue) const = 0;
    virtual bool ReadInt32 (int32_t& outValue) const = 0;
    virtual bool ReadFloat (float& outValue) const = 0;
    virtual bool ReadDouble (double& outValue) const = 0;
    virtual bool ReadText (AAX_IString* outText) const = 0;
    // Inserting or reordering anything among these operations shifts every later slot the host
    // calls. SetValueWithFloat therefore keeps its place between WriteInt32 and WriteDouble.
    virtual bool WriteBool (bool value) = 0;
    virtual bool WriteInt32 (int32_t value) = 0;
    virtual bool SetValueWithFloat (float value) = 0;
    virtual bool WriteDouble (double value) = 0;
    virtual bool WriteText (const AAX_IString& text) = 0;
    virtual void SetType (AAX_EParameterType kind) = 0;
    virtual AAX_EParameterType GetType() const = 0;
    virtual void SetOrientation (AAX_EParameterOrientation direction) = 0;
    virtual AAX_EParameterOrientation Direction() const = 0;
    // SetTaper takes the base class, so one slot accepts an AAX_ITaperDelegate of any value type.
    // A virtual function cannot be a template, and an overload per type would break the slot
    // order.
    virtual void SetTaper (const AAX_ITaperDelegateBase& taper, bool keepRealValue) = 0;
    virtual void SetDisplay (const AAX_IDisplayDelegateBase& display) = 0;
    virtual void UpdateNormalized (double position) = 0;

protected:
    // Same rule as AAX_IParameterValue: this destructor adds no slot, and Destroy ends the object.
    ~AAX_IParameter() = default;
};
