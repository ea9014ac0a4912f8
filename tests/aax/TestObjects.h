#pragma once

#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CParameter.h"
#include "AAX_CParameterRegistry.h"
#include "AAX_Errors.h"
#include "AAX_IEffectGUI.h"
#include "AAX_IEffectParameters.h"

// Objects on the component base that stand in for the effect classes. Every operation answers its
// own slot number, so that a call by slot shows which operation sits there.

/** Tells a test when the object that holds it has been destroyed. */
struct DestructionFlag
{
    // Null, the default, means the destruction is reported to no one.
    bool* destroyed = nullptr;

    // As a member, it runs whichever path destroys the owning object; the bool it points to must
    // outlive that object.
    ~DestructionFlag()
    {
        if (destroyed != nullptr)
            *destroyed = true;
    }
};

class TestEffectParameters : public AAX_IEffectParameters
{
public:
    // Passing nothing leaves the flag null, so tests that ignore destruction need no bool.
    explicit TestEffectParameters (bool* destroyed = nullptr)
        : mDestruction { destroyed }
    {
    }

    // The answers run from 3 upward in declaration order, with the reserved slots included, so
    // adding, removing or reordering an override shifts the numbers a test expects for every later
    // slot.
    AAX_Result ConnectHost (IACFUnknown*) override
    {
        return 3;
    }
    AAX_Result Uninitialize() override
    {
        return 4;
    }
    AAX_Result NotificationReceived (AAX_CTypeID, const void*, uint32_t) override
    {
        return 5;
    }
    AAX_Result CountParameters (int32_t*) const override
    {
        return 6;
    }
    AAX_Result GetBypassParameterId (AAX_IString*) const override
    {
        return 7;
    }
    AAX_Result IsParameterAutomatable (AAX_CParamID, AAX_CBoolean*) const override
    {
        return 8;
    }
    AAX_Result CountParameterSteps (AAX_CParamID, int32_t*) const override
    {
        return 9;
    }
    AAX_Result GetParameterName (AAX_CParamID, AAX_IString*) const override
    {
        return 10;
    }
    AAX_Result GetParameterNameOfLength (AAX_CParamID, AAX_IString*, int32_t) const override
    {
        return 11;
    }
    AAX_Result GetParameterDefaultNormalizedValue (AAX_CParamID, double*) const override
    {
        return 12;
    }
    AAX_Result SetParameterDefaultNormalized (AAX_CParamID, double) override
    {
        return 13;
    }
    AAX_Result GetParameterKind (AAX_CParamID, AAX_EParameterType*) const override
    {
        return 14;
    }
    AAX_Result GetParameterDirection (AAX_CParamID, int32_t*) const override
    {
        return 15;
    }
    AAX_Result FindParameter (AAX_CParamID, AAX_IParameter**) const override
    {
        return 16;
    }
    AAX_Result FindParameterIndex (AAX_CParamID, int32_t*) const override
    {
        return 17;
    }
    AAX_Result GetParameterIdAt (int32_t, AAX_IString*) const override
    {
        return 18;
    }
    // Reserved entries answer their numbers too, so a call that lands on one is still identified.
    AAX_Result Reserved19 (const void*, const void*, int32_t*) const override
    {
        return 19;
    }
    AAX_Result GetParameterValueFromString (AAX_CParamID, double*, const AAX_IString&) const override
    {
        return 20;
    }
    AAX_Result GetParameterStringFromValue (AAX_CParamID, double, AAX_IString*, int32_t) const override
    {
        return 21;
    }
    AAX_Result FormatCurrentParameterValue (AAX_CParamID, AAX_IString*, int32_t) const override
    {
        return 22;
    }
    AAX_Result GetParameterNormalizedValue (AAX_CParamID, double*) const override
    {
        return 23;
    }
    AAX_Result SetParameterNormalizedValue (AAX_CParamID, double) override
    {
        return 24;
    }
    AAX_Result SetParameterNormalizedRelative (AAX_CParamID, double) override
    {
        return 25;
    }
    AAX_Result TouchParameter (AAX_CParamID) override
    {
        return 26;
    }
    AAX_Result ReleaseParameter (AAX_CParamID) override
    {
        return 27;
    }
    AAX_Result Reserved28() override
    {
        return 28;
    }
    AAX_Result UpdateParameterNormalizedValue (AAX_CParamID, double, AAX_EUpdateSource) override
    {
        return 29;
    }
    AAX_Result ApplyParameterUpdateRelative (AAX_CParamID, double) override
    {
        return 30;
    }
    AAX_Result DispatchParameterPackets() override
    {
        return 31;
    }
    AAX_Result ResetFieldData (AAX_CFieldIndex, void*, uint32_t) const override
    {
        return 32;
    }
    AAX_Result GetNumberOfChunks (int32_t*) const override
    {
        return 33;
    }
    AAX_Result GetChunkIDFromIndex (int32_t, AAX_CTypeID*) const override
    {
        return 34;
    }
    AAX_Result GetChunkSize (AAX_CTypeID, uint32_t*) const override
    {
        return 35;
    }
    AAX_Result GetChunk (AAX_CTypeID, AAX_SPlugInChunk*) const override
    {
        return 36;
    }
    AAX_Result SetChunk (AAX_CTypeID, const AAX_SPlugInChunk*) override
    {
        return 37;
    }
    AAX_Result CompareChunk (const AAX_SPlugInChunk*, AAX_CBoolean*) const override
    {
        return 38;
    }
    AAX_Result GetNumberOfChanges (int32_t*) const override
    {
        return 39;
    }
    AAX_Result Reserved40() override
    {
        return 40;
    }
    AAX_Result GetCurveData (AAX_CTypeID, const float*, uint32_t, float*) const override
    {
        return 41;
    }
    AAX_Result Reserved42 (const void*, const void*, const void*, int32_t*) const override
    {
        return 42;
    }
    AAX_Result Reserved43() override
    {
        return 43;
    }
    AAX_Result Reserved44() override
    {
        return 44;
    }
    AAX_Result Reserved45() override
    {
        return 45;
    }
    AAX_Result Reserved46() override
    {
        return 46;
    }
    AAX_Result Reserved47() override
    {
        return 47;
    }
    AAX_Result GetCurveDataMeterIds (AAX_CTypeID, uint32_t*, uint32_t*) const override
    {
        return 48;
    }
    AAX_Result GetCurveDataDisplayRange (AAX_CTypeID, float*, float*, float*, float*) const override
    {
        return 49;
    }
    AAX_Result RefreshPageTable (uint32_t, uint32_t, const void*, IACFUnknown*) override
    {
        return 50;
    }

private:
    DestructionFlag mDestruction;
};

/** Stands in for the effect-parameters object: finds parameters in a registry of its own. */
class RegistryEffectParameters final : public TestEffectParameters
{
public:
    // Always writes the out pointer, null for an unknown id, so outParameter must not be null.
    // Unknown ids answer AAX_ERROR_INVALID_PARAMETER_ID rather than the base class's 16.
    AAX_Result FindParameter (AAX_CParamID id, AAX_IParameter** outParameter) const override
    {
        *outParameter = registry.GetParameterByID (id);
        return *outParameter != nullptr ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
    }

    // Uses id as both identifier and name, with a default linear taper and a three-decimal
    // display, and hands the new parameter to the registry. It returns what the registry then
    // finds under id, not the new pointer, so the result matches what FindParameter gives.
    AAX_IParameter* add (const char* id, float value)
    {
        registry.AddParameter (new AAX_CParameter<float> (id, AAX_CString (id), value, AAX_CLinearTaperDelegate<float, 0>(),
                                                          AAX_CNumberDisplayDelegate<float, 3>(), true));
        return registry.GetParameterByID (id);
    }

    // Public, so a test can fill or inspect the registry directly as well as through add.
    AAX_CParameterRegistry registry;
};

// Same numbering scheme for the GUI interface, answering 3 to 12 in declaration order.
class TestEffectGUI final : public AAX_IEffectGUI
{
public:
    // Same optional destruction report as TestEffectParameters.
    explicit TestEffectGUI (bool* destroyed = nullptr)
        : mDestruction { destroyed }
    {
    }

    AAX_Result ConnectGUIHost (IACFUnknown*) override
    {
        return 3;
    }
    AAX_Result DisconnectGUIHost() override
    {
        return 4;
    }
    AAX_Result Reserved5() override
    {
        return 5;
    }
    AAX_Result AttachViewContainer (IACFUnknown*) override
    {
        return 6;
    }
    AAX_Result GetViewSize (AAX_Point*) const override
    {
        return 7;
    }
    AAX_Result Reserved8() override
    {
        return 8;
    }
    AAX_Result HostIdle() override
    {
        return 9;
    }
    AAX_Result ParameterUpdated (AAX_CParamID) override
    {
        return 10;
    }
    AAX_Result Reserved11() override
    {
        return 11;
    }
    AAX_Result SetControlHighlightInfo (AAX_CParamID, AAX_CBoolean, AAX_EHighlightColor) override
    {
        return 12;
    }

private:
    DestructionFlag mDestruction;
};
