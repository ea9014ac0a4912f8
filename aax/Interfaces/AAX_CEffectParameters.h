#pragma once

#include "AAX_CChunkDataParser.h"
#include "AAX_CParameter.h"
#include "AAX_CPacketDispatcher.h"
#include "AAX_CParameterRegistry.h"
#include "AAX_IController.h"
#include "AAX_IEffectParameters.h"
#include "AAX_ITransport.h"

#include <array>
#include <set>
#include <string>

class AAX_IPageTable;
class AAX_VAutomationDelegate;
class AAX_VController;
class AAX_VTransport;

/** The identifier of the bypass parameter that hosts look for. */
constexpr const char* cDefaultMasterBypassID = "MasterBypassID";

/** Base class of the effect's parameter object, which the host creates through the registered
    factory procedure and reaches only through the effect-parameters interface.

    It owns the registered parameters and the packets posted for them, offers their values to the
    host as the controls chunk 'elck', and holds wrappers of the host's controller, transport and
    automation from ConnectHost to Uninitialize. The framework's wrapper derives from it and
    overrides part of the slots.
*/
class AAX_CEffectParameters : public AAX_IEffectParameters
{
public:
    AAX_CEffectParameters();
    ~AAX_CEffectParameters() override;

    AAX_Result ConnectHost (IACFUnknown* hostUnknown) override;
    AAX_Result Uninitialize() override;
    AAX_Result NotificationReceived (AAX_CTypeID type, const void* data, uint32_t size) override;
    AAX_Result CountParameters (int32_t* outCount) const override;
    AAX_Result GetBypassParameterId (AAX_IString* outID) const override;
    AAX_Result IsParameterAutomatable (AAX_CParamID id, AAX_CBoolean* outAutomatable) const override;
    AAX_Result CountParameterSteps (AAX_CParamID id, int32_t* outSteps) const override;
    AAX_Result GetParameterName (AAX_CParamID id, AAX_IString* outName) const override;
    AAX_Result GetParameterNameOfLength (AAX_CParamID id, AAX_IString* outName, int32_t length) const override;
    AAX_Result GetParameterDefaultNormalizedValue (AAX_CParamID id, double* outValue) const override;
    AAX_Result SetParameterDefaultNormalized (AAX_CParamID id, double value) override;
    AAX_Result GetParameterKind (AAX_CParamID id, AAX_EParameterType* outKind) const override;
    AAX_Result GetParameterDirection (AAX_CParamID id, int32_t* outDirection) const override;
    AAX_Result FindParameter (AAX_CParamID id, AAX_IParameter** outParameter) const override;
    AAX_Result FindParameterIndex (AAX_CParamID id, int32_t* outIndex) const override;
    AAX_Result GetParameterIdAt (int32_t index, AAX_IString* outID) const override;
    AAX_Result Reserved19 (const void* first, const void* second, int32_t* outValue) const override;
    AAX_Result GetParameterValueFromString (AAX_CParamID id, double* outValue, const AAX_IString& text) const override;
    AAX_Result GetParameterStringFromValue (AAX_CParamID id, double value, AAX_IString* outText, int32_t length) const override;
    AAX_Result FormatCurrentParameterValue (AAX_CParamID id, AAX_IString* outText, int32_t length) const override;
    AAX_Result GetParameterNormalizedValue (AAX_CParamID id, double* outValue) const override;
    AAX_Result SetParameterNormalizedValue (AAX_CParamID id, double value) override;
    AAX_Result SetParameterNormalizedRelative (AAX_CParamID id, double delta) override;
    AAX_Result TouchParameter (AAX_CParamID id) override;
    AAX_Result ReleaseParameter (AAX_CParamID id) override;
    AAX_Result Reserved28() override;
    AAX_Result UpdateParameterNormalizedValue (AAX_CParamID id, double value, AAX_EUpdateSource source) override;
    AAX_Result ApplyParameterUpdateRelative (AAX_CParamID id, double delta) override;
    AAX_Result DispatchParameterPackets() override;
    AAX_Result ResetFieldData (AAX_CFieldIndex field, void* block, uint32_t size) const override;
    AAX_Result GetNumberOfChunks (int32_t* outCount) const override;
    AAX_Result GetChunkIDFromIndex (int32_t index, AAX_CTypeID* outChunkID) const override;
    AAX_Result GetChunkSize (AAX_CTypeID chunkID, uint32_t* outSize) const override;
    AAX_Result GetChunk (AAX_CTypeID chunkID, AAX_SPlugInChunk* outChunk) const override;
    AAX_Result SetChunk (AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;
    AAX_Result CompareChunk (const AAX_SPlugInChunk* chunk, AAX_CBoolean* outEqual) const override;
    AAX_Result GetNumberOfChanges (int32_t* outCount) const override;
    AAX_Result Reserved40() override;
    AAX_Result GetCurveData (AAX_CTypeID curveType, const float* values, uint32_t count, float* outValues) const override;
    AAX_Result Reserved42 (const void* first, const void* second, const void* third, int32_t* outValue) const override;
    AAX_Result Reserved43() override;
    AAX_Result Reserved44() override;
    AAX_Result Reserved45() override;
    AAX_Result Reserved46() override;
    AAX_Result Reserved47() override;
    AAX_Result GetCurveDataMeterIds (AAX_CTypeID curveType, uint32_t* outXMeterID, uint32_t* outYMeterID) const override;
    AAX_Result GetCurveDataDisplayRange (AAX_CTypeID curveType, float* outXMin, float* outXMax, float* outYMin, float* outYMax) const override;
    AAX_Result RefreshPageTable (uint32_t first, uint32_t second, const void* unused, IACFUnknown* pageTable) override;

    /** Called by RefreshPageTable with a wrapper of the host's page table; -20009 here. */
    virtual AAX_Result PageTableHook (uint32_t first, uint32_t second, AAX_IPageTable* pageTable);
    /** Called by ConnectHost once the host wrappers exist: the derived class registers its
        parameters and packets here. A failure is ConnectHost's answer.
    */
    virtual AAX_Result EffectInit();

    /** Rebuilds the controls chunk's entries from the registered parameters, in registration
        order, leaving out the excluded ids. The chunk slots call it under their mutex; anyone
        else only while no chunk slot can run.
    */
    void FillChunkParser() const;
    /** Leaves the parameter out of the controls chunk; null is ignored. */
    void ExcludeParameterFromChunk (AAX_CParamID id);

    /** The host's services while connected, null otherwise. */
    AAX_IController* Controller();
    const AAX_IController* Controller() const;
    AAX_ITransport* Transport();
    const AAX_ITransport* Transport() const;

protected:
    int32_t mNumPlugInChanges; // reported by GetNumberOfChanges; our increments wrap as unsigned
    mutable AAX_CChunkDataParser mChunkDataParser;
    int32_t mNumChunkedParameters;
    AAX_CPacketDispatcher mPacketDispatcher;
    AAX_CParameterRegistry mParameterManager;
    std::set<std::string, std::less<>> mChunkExcludedIds;
    AAX_VController* mControllerWrapper;
    AAX_VTransport* mTransportWrapper;
    AAX_VAutomationDelegate* mAutomationWrapper;

private:
    /** Unwires the registry and the dispatcher, deletes the parameters, then the wrappers. */
    void ReleaseHost();
    void DeleteHostWrappers();

    /** The body size that GetChunkSize told the calling thread; 0 when it told it none. */
    int32_t QueriedChunkSize() const;
    void RememberQueriedChunkSize (int32_t size) const;

    /** A body size told to one thread. A host saves on one thread while another asks whether the
        chunk changed, or saves too: each GetChunk writes only what its own thread was told.
    */
    struct QueriedSize
    {
        uint64_t thread = 0; // the thread's token, 0 for an unused entry
        uint64_t order = 0;  // the entry told longest ago is the one replaced
        int32_t size = 0;
    };

    // The chunk slots take turns in the one parser. Not taken on the processing path.
    mutable AAX_CThreadMutex mChunkMutex;
    mutable std::array<QueriedSize, 16> mQueriedChunkSizes;
    mutable uint64_t mChunkSizeQueries;

    AAX_CEffectParameters (const AAX_CEffectParameters&) = delete;
    AAX_CEffectParameters& operator= (const AAX_CEffectParameters&) = delete;
};
