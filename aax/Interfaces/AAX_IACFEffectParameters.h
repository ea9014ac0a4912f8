/*
 * Declares the plug-in's parameter object as the host sees it. It is a fixed-order table of pure
 * virtual operations for counting, naming, converting, setting and gesturing on parameters, for
 * saving and restoring state as chunks, and for describing curves. The four versions stack by
 * single inheritance, so each later version only appends slots. An object built on V4 therefore
 * also answers as every earlier version, whose slots form a prefix of its table.
 */
#pragma once

#include "AAX_Enums.h"

// Only pointers and references to these two types appear below, so forward declarations are
// enough.
class AAX_IString;
class AAX_IParameter;

/** The effect-parameters interface that the host calls on the plug-in's parameter object: one
    table of 51 operations over four versions, each version extending the one before. Names are
    those that the framework's AAX wrapper uses where it calls or overrides an operation.
*/
class AAX_IACFEffectParameters : public IACFUnknown
{
public:
    // Declaration order fixes each slot number in the trailing comments; inserting, removing or
    // reordering any line, reserved placeholders included, shifts every later slot and breaks the
    // host's calls.
    virtual AAX_Result ConnectHost (IACFUnknown* hostUnknown) = 0;                                                                  // slot 3
    virtual AAX_Result Uninitialize() = 0;                                                                                          // slot 4
    virtual AAX_Result NotificationReceived (AAX_CTypeID type, const void* data, uint32_t size) = 0;                                // slot 5
    virtual AAX_Result CountParameters (int32_t* outCount) const = 0;                                                               // slot 6
    virtual AAX_Result GetBypassParameterId (AAX_IString* outID) const = 0;                                                         // slot 7
    virtual AAX_Result IsParameterAutomatable (AAX_CParamID id, AAX_CBoolean* outAutomatable) const = 0;                            // slot 8
    virtual AAX_Result CountParameterSteps (AAX_CParamID id, int32_t* outSteps) const = 0;                                          // slot 9
    virtual AAX_Result GetParameterName (AAX_CParamID id, AAX_IString* outName) const = 0;                                          // slot 10
    virtual AAX_Result GetParameterNameOfLength (AAX_CParamID id, AAX_IString* outName, int32_t length) const = 0;                  // slot 11
    virtual AAX_Result GetParameterDefaultNormalizedValue (AAX_CParamID id, double* outValue) const = 0;                            // slot 12
    virtual AAX_Result SetParameterDefaultNormalized (AAX_CParamID id, double value) = 0;                                           // slot 13
    virtual AAX_Result GetParameterKind (AAX_CParamID id, AAX_EParameterType* outKind) const = 0;                                   // slot 14
    virtual AAX_Result GetParameterDirection (AAX_CParamID id, int32_t* outDirection) const = 0;                                    // slot 15
    virtual AAX_Result FindParameter (AAX_CParamID id, AAX_IParameter** outParameter) const = 0;                                    // slot 16
    // Slots 17 and 18 translate in opposite directions between a parameter id and its numeric
    // position.
    virtual AAX_Result FindParameterIndex (AAX_CParamID id, int32_t* outIndex) const = 0;                                           // slot 17
    virtual AAX_Result GetParameterIdAt (int32_t index, AAX_IString* outID) const = 0;                                              // slot 18
    virtual AAX_Result Reserved19 (const void* first, const void* second, int32_t* outValue) const = 0;                             // slot 19
    virtual AAX_Result GetParameterValueFromString (AAX_CParamID id, double* outValue, const AAX_IString& text) const = 0;          // slot 20
    virtual AAX_Result GetParameterStringFromValue (AAX_CParamID id, double value, AAX_IString* outText, int32_t length) const = 0; // slot 21
    virtual AAX_Result FormatCurrentParameterValue (AAX_CParamID id, AAX_IString* outText, int32_t length) const = 0;               // slot 22
    // Slot 24 takes an absolute normalized value, while slot 25 takes a delta to apply to the
    // current one.
    virtual AAX_Result GetParameterNormalizedValue (AAX_CParamID id, double* outValue) const = 0;                                   // slot 23
    virtual AAX_Result SetParameterNormalizedValue (AAX_CParamID id, double value) = 0;                                             // slot 24
    virtual AAX_Result SetParameterNormalizedRelative (AAX_CParamID id, double delta) = 0;                                          // slot 25
    // Slots 26 and 27 both take only the parameter id and form a pair around a user gesture on
    // that parameter.
    virtual AAX_Result TouchParameter (AAX_CParamID id) = 0;                                                                        // slot 26
    virtual AAX_Result ReleaseParameter (AAX_CParamID id) = 0;                                                                      // slot 27
    virtual AAX_Result Reserved28() = 0;                                                                                            // slot 28
    virtual AAX_Result UpdateParameterNormalizedValue (AAX_CParamID id, double value, AAX_EUpdateSource source) = 0;                // slot 29
    virtual AAX_Result ApplyParameterUpdateRelative (AAX_CParamID id, double delta) = 0;                                            // slot 30
    virtual AAX_Result DispatchParameterPackets() = 0;                                                                              // slot 31
    // block points to size bytes belonging to the context field numbered field; the method is
    // const, so it fills caller memory rather than changing the object.
    virtual AAX_Result ResetFieldData (AAX_CFieldIndex field, void* block, uint32_t size) const = 0;                                // slot 32
    // Chunk access goes by chunk id: slots 33 and 34 enumerate ids, and slots 35 to 37 take an id
    // to size, read or write that chunk's data.
    virtual AAX_Result GetNumberOfChunks (int32_t* outCount) const = 0;                                                             // slot 33
    virtual AAX_Result GetChunkIDFromIndex (int32_t index, AAX_CTypeID* outChunkID) const = 0;                                      // slot 34
    virtual AAX_Result GetChunkSize (AAX_CTypeID chunkID, uint32_t* outSize) const = 0;                                             // slot 35
    virtual AAX_Result GetChunk (AAX_CTypeID chunkID, AAX_SPlugInChunk* outChunk) const = 0;                                        // slot 36
    virtual AAX_Result SetChunk (AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) = 0;                                           // slot 37
    // Takes no chunk id; the chunk passed in is compared against the object's own state and the
    // answer goes to outEqual.
    virtual AAX_Result CompareChunk (const AAX_SPlugInChunk* chunk, AAX_CBoolean* outEqual) const = 0;                              // slot 38
    virtual AAX_Result GetNumberOfChanges (int32_t* outCount) const = 0;                                                            // slot 39
    virtual AAX_Result Reserved40() = 0;                                                                                            // slot 40

protected:
    // Protected so that no caller can delete the object through this interface.
    ~AAX_IACFEffectParameters() = default;
};

// Appends slots 41 to 45 after the first version's 38 operations, which run from slot 3 to slot
// 40.
class AAX_IACFEffectParameters_V2 : public AAX_IACFEffectParameters
{
public:
    // values and outValues are float arrays that share the single count; curveType selects which
    // curve is computed.
    virtual AAX_Result GetCurveData (AAX_CTypeID curveType, const float* values, uint32_t count, float* outValues) const = 0; // slot 41
    virtual AAX_Result Reserved42 (const void* first, const void* second, const void* third, int32_t* outValue) const = 0;    // slot 42
    virtual AAX_Result Reserved43() = 0;                                                                                      // slot 43
    virtual AAX_Result Reserved44() = 0;                                                                                      // slot 44
    virtual AAX_Result Reserved45() = 0;                                                                                      // slot 45

protected:
    ~AAX_IACFEffectParameters_V2() = default;
};

// Appends slots 46 to 49; the two curve queries here take the same curveType as slot 41.
class AAX_IACFEffectParameters_V3 : public AAX_IACFEffectParameters_V2
{
public:
    virtual AAX_Result Reserved46() = 0;                                                                                                           // slot 46
    virtual AAX_Result Reserved47() = 0;                                                                                                           // slot 47
    // The two meter ids are written through separate pointers, one for each axis of the curve.
    virtual AAX_Result GetCurveDataMeterIds (AAX_CTypeID curveType, uint32_t* outXMeterID, uint32_t* outYMeterID) const = 0;                       // slot 48
    // Writes four bounds through separate pointers, a minimum and a maximum for each axis.
    virtual AAX_Result GetCurveDataDisplayRange (AAX_CTypeID curveType, float* outXMin, float* outXMax, float* outYMin, float* outYMax) const = 0; // slot 49

protected:
    ~AAX_IACFEffectParameters_V3() = default;
};

// Adds only slot 50. Counting the three base slots, this brings the table to 51 entries.
class AAX_IACFEffectParameters_V4 : public AAX_IACFEffectParameters_V3
{
public:
    /** Slot 50. pageTable is the host's page-table object. */
    virtual AAX_Result RefreshPageTable (uint32_t first, uint32_t second, const void* unused, IACFUnknown* pageTable) = 0;

protected:
    ~AAX_IACFEffectParameters_V4() = default;
};
