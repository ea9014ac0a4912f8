/*
 * Answers the host's parameter, chunk and notification calls for an effect, looking each parameter
 * up by id or index in mParameterManager. ConnectHost builds the controller, automation and
 * transport wrappers, points the parameter manager and packet dispatcher at them, runs EffectInit
 * and keeps the bypass parameter out of saved state; ReleaseHost undoes this, starting with the
 * dispatcher. Changes made through UpdateParameterNormalizedValue are counted and marked dirty,
 * and DispatchParameterPackets posts the marked packets. Saved state is one chunk that
 * FillChunkParser builds from each parameter's probed value. GetChunkSize and GetChunk must come
 * from the same thread in that order, and every chunk call holds mChunkMutex while it uses the
 * shared mChunkDataParser.
 */
#include "AAX_CEffectParameters.h"

#include "AAX_Assert.h"
#include "AAX_PlatformThreads.h"
#include "AAX_VAutomationDelegate.h"
#include "AAX_VController.h"
#include "AAX_VPageTable.h"
#include "AAX_VTransport.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

namespace
{
// The only chunk this object offers, at index 0; other ids and indices are refused.
constexpr AAX_CTypeID kControlsChunkID = AAX_MakeTypeID ('e', 'l', 'c', 'k');
// Written into the chunk record's name field, cut to fit.
constexpr const char* kControlsChunkName = "Complete Controls State";
// Id of the parameter that follows the host's preview state.
constexpr const char* kPreviewID = "PreviewID";

/** A parameter's current value, read by the first of the probes that answers. */
struct ProbedValue
{
    enum Kind
    {
        none,
        floatValue,
        int32Value,
        boolValue,
        doubleValue,
        textValue
    };

    // none means no probe answered; such a parameter is left out of save, restore and compare.
    Kind kind = none;
    float asFloat = 0;
    int32_t asInt32 = 0;
    bool asBool = false;
    double asDouble = 0;
    AAX_CString asText;
};

// The probes run in a fixed order (float, int32, bool, double, text) and stop at the first that
// answers, so a parameter that reads both as float and as double counts as float.
ProbedValue Probe (const AAX_IParameter& parameter)
{
    ProbedValue probed;

    if (parameter.ReadFloat (probed.asFloat))
        probed.kind = ProbedValue::floatValue;
    else if (parameter.ReadInt32 (probed.asInt32))
        probed.kind = ProbedValue::int32Value;
    else if (parameter.ReadBool (probed.asBool))
        probed.kind = ProbedValue::boolValue;
    else if (parameter.ReadDouble (probed.asDouble))
        probed.kind = ProbedValue::doubleValue;
    else if (parameter.ReadText (&probed.asText))
        probed.kind = ProbedValue::textValue;

    return probed;
}

// Reinterprets as a double the bits that AppendDouble stored or that were parsed back from 8
// bytes.
double DoubleOf (const ChunkDataEntry& entry) noexcept
{
    double value = 0;
    std::memcpy (&value, &entry.value, sizeof (value));
    return value;
}

// Only the low 32 bits count: 0xFFFFFFFF gives -1, whether it was sign-extended when appended or
// zero-extended when parsed.
int32_t Int32Of (const ChunkDataEntry& entry) noexcept
{
    return static_cast<int32_t> (static_cast<uint32_t> (entry.value));
}

/** Runs use on the parameter of that id, found through the registry's map; -20001 without one. */
template <typename Use>
AAX_Result WithParameter (const AAX_CParameterRegistry& registry, AAX_CParamID id, Use&& use)
{
    auto* parameter = registry.GetParameterByID (id);

    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    use (*parameter);
    return AAX_SUCCESS;
}
} // namespace

// No changes are counted, no parameters are chunked and there are no host wrappers until
// ConnectHost.
AAX_CEffectParameters::AAX_CEffectParameters()
    : mNumPlugInChanges (0)
    , mNumChunkedParameters (0)
    , mControllerWrapper (nullptr)
    , mTransportWrapper (nullptr)
    , mAutomationWrapper (nullptr)
    , mChunkSizeQueries (0)
{
}

AAX_CEffectParameters::~AAX_CEffectParameters()
{
    // A host that releases the object without disconnecting would otherwise leak the wrappers.
    ReleaseHost();
}

//==============================================================================
AAX_Result AAX_CEffectParameters::ConnectHost (IACFUnknown* hostUnknown)
{
    // Made before anything is replaced, so that a failed allocation leaves the object as it was.
    auto controller = std::make_unique<AAX_VController> (hostUnknown);
    auto automation = std::make_unique<AAX_VAutomationDelegate> (hostUnknown);
    auto transport = std::make_unique<AAX_VTransport> (hostUnknown);

    // Parameters attached to a delegate send their changes to the host as requests and change
    // only when it answers: a host without automation would never answer.
    AAX_IAutomationDelegate* const delegate = automation->HasHostInterface() ? automation.get() : nullptr;
    mParameterManager.SetAutomationDelegate (delegate);
    // The dispatcher takes the new controller before the old wrapper is deleted below, so it holds
    // no freed controller at any point in the swap.
    mPacketDispatcher.SetController (controller.get());
    mPacketDispatcher.SetEffectParameters (this);

    // Connected again without a disconnect: the parameters kept from before move to the new
    // delegate while the old one still exists, and then the old wrappers go.
    if (mAutomationWrapper != nullptr)
        for (int32_t i = 0; i < mParameterManager.NumParameters(); ++i)
            mParameterManager.ParameterAtIndex (i)->AttachAutomation (delegate);

    // Deletes only the old wrappers; the new ones stay owned by the unique_ptrs until the release
    // calls.
    DeleteHostWrappers();
    mControllerWrapper = controller.release();
    mAutomationWrapper = automation.release();
    mTransportWrapper = transport.release();

    // On failure the new wrappers stay connected, but the bypass is not excluded and the chunked
    // count is not updated.
    const AAX_Result initialised = EffectInit();

    if (initialised != AAX_SUCCESS)
        return initialised;

    AAX_CString bypassID;

    // Keeps the master bypass out of the saved, restored and compared state.
    if (GetBypassParameterId (&bypassID) == AAX_SUCCESS)
        ExcludeParameterFromChunk (bypassID.Get());

    int32_t count = 0;

    if (CountParameters (&count) == AAX_SUCCESS && count > 0)
    {
        // Each excluded id is subtracted, whether or not a parameter has it: 10 parameters and 1
        // excluded id give 9.
        mNumChunkedParameters = count - static_cast<int32_t> (mChunkExcludedIds.size());

        if (mNumChunkedParameters < 0)
            AAX_REPORT_FAILED_ASSERTION (128, "mNumChunkedParameters >= 0");
    }

    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::Uninitialize()
{
    ReleaseHost();
    return AAX_SUCCESS;
}

// Called by Uninitialize and the destructor; on a second run the wrapper pointers are already
// null.
void AAX_CEffectParameters::ReleaseHost()
{
    // The dispatcher first: its mutex waits for a post in progress on another thread, and no
    // later post reaches the parameters or the controller.
    mPacketDispatcher.SetController (nullptr);
    mPacketDispatcher.SetEffectParameters (nullptr);

    // The parameters detach from the automation delegate while it still exists.
    mParameterManager.RemoveAll();
    mParameterManager.SetAutomationDelegate (nullptr);
    DeleteHostWrappers();
}

// The pointers are nulled so that a later call deletes nothing twice.
void AAX_CEffectParameters::DeleteHostWrappers()
{
    delete mControllerWrapper;
    mControllerWrapper = nullptr;
    delete mAutomationWrapper;
    mAutomationWrapper = nullptr;
    delete mTransportWrapper;
    mTransportWrapper = nullptr;
}

AAX_Result AAX_CEffectParameters::NotificationReceived (AAX_CTypeID type, const void* data, uint32_t size)
{
    // Only preview-state events that carry at least an int32 are handled; every other notification
    // is acknowledged and ignored.
    if (type != AAX_eNotificationEvent_ASPreviewState || data == nullptr || size < sizeof (int32_t))
        return AAX_SUCCESS;

    if (auto* preview = mParameterManager.GetParameterByID (kPreviewID))
    {
        int32_t previewing = 0;
        // Copied rather than cast, so the host's buffer need not be aligned.
        std::memcpy (&previewing, data, sizeof (previewing));
        // Any nonzero payload means previewing; without a PreviewID parameter nothing changes.
        preview->WriteBool (previewing != 0);
    }

    return AAX_SUCCESS;
}

//==============================================================================
AAX_Result AAX_CEffectParameters::CountParameters (int32_t* outCount) const
{
    *outCount = mParameterManager.NumParameters();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetBypassParameterId (AAX_IString* outID) const
{
    // Always succeeds: the id is empty when no parameter has the default master bypass id.
    outID->AssignText (mParameterManager.GetParameterByID (cDefaultMasterBypassID) != nullptr ? cDefaultMasterBypassID : "");
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::IsParameterAutomatable (AAX_CParamID id, AAX_CBoolean* outAutomatable) const
{
    *outAutomatable = 0;
    return WithParameter (mParameterManager, id, [&] (const AAX_IParameter& p)
                          { *outAutomatable = p.IsAutomatable() ? 1 : 0; });
}

AAX_Result AAX_CEffectParameters::CountParameterSteps (AAX_CParamID id, int32_t* outSteps) const
{
    const auto* parameter = mParameterManager.GetParameterByID (id);

    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    const uint32_t steps = parameter->GetNumberOfSteps();

    // A step count above the int32 maximum is refused and leaves *outSteps unchanged.
    if (steps > uint32_t (std::numeric_limits<int32_t>::max()))
        return AAX_ERROR_SIGNED_INT_OVERFLOW;

    *outSteps = static_cast<int32_t> (steps);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterName (AAX_CParamID id, AAX_IString* outName) const
{
    // An unknown id gets an empty name, still with success.
    if (const auto* parameter = mParameterManager.GetParameterByID (id))
        outName->Assign (parameter->Name());
    else
        outName->AssignText ("");

    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNameOfLength (AAX_CParamID id, AAX_IString* outName, int32_t length) const
{
    // Only a null string is refused; an unknown id gives an empty name with success.
    if (outName == nullptr)
        return AAX_ERROR_INVALID_STRING_CONVERSION;

    const auto* parameter = mParameterManager.GetParameterByID (id);

    if (parameter == nullptr)
    {
        outName->Set ("");
        return AAX_SUCCESS;
    }

    // The short name may hold several lines: the longest that fits wins, the first of equals.
    const std::string_view name (parameter->ShortNameFor (length).Get());
    const std::string_view scanned = name.substr (0, 255);
    std::string_view best;
    bool anyLine = false;

    // For "Frequency\nFreq\nF" with length 5, the lines take 9, 4 and 1 characters; 9 does not
    // fit, so "Freq" wins.
    for (size_t start = 0; start < scanned.size();)
    {
        const size_t end = std::min (scanned.find ('\n', start), scanned.size());
        const std::string_view line = scanned.substr (start, end - start);
        anyLine = true;

        // Empty lines never win, and a negative length fits no line.
        if (line.size() > best.size() && int64_t (line.size()) <= int64_t (length))
            best = line;

        start = end + 1;
    }

    // When no line fits, the start of the whole short name is cut to length, so "Frequency\nFreq"
    // with length 3 gives "Fre". An empty short name has no lines and leaves outName untouched.
    if (! best.empty())
        outName->Set (std::string (best).c_str());
    else if (anyLine)
        outName->Set (length < 1 ? "" : std::string (name.substr (0, size_t (length))).c_str());

    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue (AAX_CParamID id, double* outValue) const
{
    return WithParameter (mParameterManager, id, [&] (const AAX_IParameter& p)
                          { *outValue = p.GetNormalizedDefaultValue(); });
}

AAX_Result AAX_CEffectParameters::SetParameterDefaultNormalized (AAX_CParamID id, double value)
{
    return WithParameter (mParameterManager, id, [&] (AAX_IParameter& p)
                          { p.SetNormalizedDefaultValue (value); });
}

AAX_Result AAX_CEffectParameters::GetParameterKind (AAX_CParamID id, AAX_EParameterType* outKind) const
{
    return WithParameter (mParameterManager, id, [&] (const AAX_IParameter& p)
                          { *outKind = p.GetType(); });
}

AAX_Result AAX_CEffectParameters::GetParameterDirection (AAX_CParamID id, int32_t* outDirection) const
{
    return WithParameter (mParameterManager, id, [&] (const AAX_IParameter& p)
                          { *outDirection = p.Direction(); });
}

// For an unknown id, *outParameter is null and the error is returned.
AAX_Result AAX_CEffectParameters::FindParameter (AAX_CParamID id, AAX_IParameter** outParameter) const
{
    *outParameter = mParameterManager.GetParameterByID (id);
    return *outParameter != nullptr ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::FindParameterIndex (AAX_CParamID id, int32_t* outIndex) const
{
    *outIndex = mParameterManager.IndexOfId (id);
    return *outIndex >= 0 ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

// An index out of range gives an empty id along with the error.
AAX_Result AAX_CEffectParameters::GetParameterIdAt (int32_t index, AAX_IString* outID) const
{
    const auto* parameter = mParameterManager.ParameterAtIndex (index);
    outID->AssignText (parameter != nullptr ? parameter->Identifier() : "");
    return parameter != nullptr ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::Reserved19 (const void*, const void*, int32_t* outValue) const
{
    *outValue = 0;
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::GetParameterValueFromString (AAX_CParamID id, double* outValue, const AAX_IString& text) const
{
    // The parser works on a copy of the host's string.
    const AAX_CString copied (text);
    const auto* parameter = mParameterManager.GetParameterByID (id);

    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    double position = 0;

    // On failure *outValue is left unchanged.
    if (! parameter->ParseNormalized (copied, position))
        return AAX_ERROR_INVALID_STRING_CONVERSION;

    *outValue = position;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterStringFromValue (AAX_CParamID id, double value, AAX_IString* outText, int32_t length) const
{
    const auto* parameter = mParameterManager.GetParameterByID (id);

    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    AAX_CString text;

    // Unlike FormatCurrentParameterValue, a failure to format returns an error and leaves outText
    // unchanged.
    if (! parameter->FormatNormalizedLimited (value, length, text))
        return AAX_ERROR_INVALID_STRING_CONVERSION;

    outText->Assign (text);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::FormatCurrentParameterValue (AAX_CParamID id, AAX_IString* outText, int32_t length) const
{
    // Whatever text the display delegate made is the answer, in range or not.
    return WithParameter (mParameterManager, id, [&] (const AAX_IParameter& p)
                          {
        AAX_CString text;
        const bool inRange = p.FormatCurrentValueLimited (length, text);
        static_cast<void> (inRange);
        outText->Assign (text); });
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue (AAX_CParamID id, double* outValue) const
{
    return WithParameter (mParameterManager, id, [&] (const AAX_IParameter& p)
                          { *outValue = p.Normalized(); });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue (AAX_CParamID id, double value)
{
    return WithParameter (mParameterManager, id, [&] (AAX_IParameter& p)
                          { p.SetNormalized (value); });
}

namespace
{
// Current position plus delta, kept from 0 to 1; a NaN passes unchanged, and the callers then
// change nothing.
double Nudged (double current, double delta) noexcept
{
    // 0.9 nudged by 0.25 gives 1.15, which is held at 1; 0.1 nudged by -0.3 gives 0.
    double position = current + delta;

    if (position > 1)
        position = 1;

    if (position < 0)
        position = 0;

    return position;
}
} // namespace

// Goes through SetParameterNormalizedValue, so the new position takes the parameter's
// SetNormalized path and is not counted as a change here.
AAX_Result AAX_CEffectParameters::SetParameterNormalizedRelative (AAX_CParamID id, double delta)
{
    double current = 0;

    if (const AAX_Result read = GetParameterNormalizedValue (id, &current); read != AAX_SUCCESS)
        return read;

    const double position = Nudged (current, delta);

    if (std::isnan (position))
        return AAX_SUCCESS;

    return SetParameterNormalizedValue (id, position);
}

AAX_Result AAX_CEffectParameters::TouchParameter (AAX_CParamID id)
{
    return WithParameter (mParameterManager, id, [] (AAX_IParameter& p)
                          { p.BeginGesture(); });
}

AAX_Result AAX_CEffectParameters::ReleaseParameter (AAX_CParamID id)
{
    return WithParameter (mParameterManager, id, [] (AAX_IParameter& p)
                          { p.EndGesture(); });
}

AAX_Result AAX_CEffectParameters::Reserved28()
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue (AAX_CParamID id, double value, AAX_EUpdateSource)
{
    auto* parameter = mParameterManager.GetParameterByID (id);

    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    // The old value is read before the update so that the change can be judged afterwards.
    const double old = parameter->Normalized();
    parameter->UpdateNormalized (value);
    // The packet is marked even when the value did not change, and the host gets the result of the
    // mark.
    const AAX_Result marked = mPacketDispatcher.MarkDirty (id);

    // A NaN leaves the value, so it is no change. The count wraps rather than overflowing.
    if (! std::isnan (value) && old != value)
        mNumPlugInChanges = static_cast<int32_t> (static_cast<uint32_t> (mNumPlugInChanges) + 1u);

    return marked;
}

// Clamps like SetParameterNormalizedRelative, but goes through UpdateParameterNormalizedValue, so
// a change is counted and the packet marked dirty.
AAX_Result AAX_CEffectParameters::ApplyParameterUpdateRelative (AAX_CParamID id, double delta)
{
    double current = 0;

    if (const AAX_Result read = GetParameterNormalizedValue (id, &current); read != AAX_SUCCESS)
        return read;

    const double position = Nudged (current, delta);

    if (std::isnan (position))
        return AAX_SUCCESS;

    return UpdateParameterNormalizedValue (id, position, AAX_eUpdateSource_Unknown);
}

AAX_Result AAX_CEffectParameters::DispatchParameterPackets()
{
    // Posts whatever UpdateParameterNormalizedValue has marked since the last post.
    return mPacketDispatcher.PostDirtyPackets();
}

AAX_Result AAX_CEffectParameters::ResetFieldData (AAX_CFieldIndex, void* block, uint32_t size) const
{
    // Every field is reset to zero bytes, whatever its index.
    if (block != nullptr)
        std::memset (block, 0, size);

    return AAX_SUCCESS;
}

//==============================================================================
AAX_Result AAX_CEffectParameters::GetNumberOfChunks (int32_t* outCount) const
{
    *outCount = 1;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex (int32_t index, AAX_CTypeID* outChunkID) const
{
    if (index != 0)
    {
        *outChunkID = 0;
        return AAX_ERROR_INVALID_CHUNK_INDEX;
    }

    *outChunkID = kControlsChunkID;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkSize (AAX_CTypeID chunkID, uint32_t* outSize) const
{
    if (chunkID != kControlsChunkID)
    {
        *outSize = 0;
        return AAX_ERROR_INVALID_CHUNK_ID;
    }

    // The parser is shared by all chunk calls, so filling and measuring happen under the lock.
    AAX_CThreadMutexLock lock (mChunkMutex);
    FillChunkParser();
    const int32_t size = mChunkDataParser.ChunkDataSize();
    // Remembered for this thread, even when negative, as the size that GetChunk must match.
    RememberQueriedChunkSize (size);

    if (size < 0)
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;

    *outSize = static_cast<uint32_t> (size);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunk (AAX_CTypeID chunkID, AAX_SPlugInChunk* outChunk) const
{
    if (chunkID != kControlsChunkID)
        return AAX_ERROR_INVALID_CHUNK_ID;

    // The host made the record as large as GetChunkSize told this thread: a body of another
    // size must not be written into it.
    AAX_CThreadMutexLock lock (mChunkMutex);
    FillChunkParser();
    const int32_t queried = QueriedChunkSize();

    // Values that changed in between can change the size: a text parameter going from "abc" to
    // "abcd" grows its value from 4 to 8 bytes, and the call fails. Zero means this thread has no
    // remembered size.
    if (queried == 0 || mChunkDataParser.ChunkDataSize() != queried)
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;

    // FillChunkParser clears the parser, which sets its version to -1, so every chunk written here
    // carries -1.
    outChunk->fVersion = mChunkDataParser.ChunkVersion();
    std::memset (outChunk->fName, 0, sizeof (outChunk->fName));
    // The name field is zeroed and filled up to one byte short of its size, so it always ends in a
    // zero byte.
    std::strncpy (outChunk->fName, kControlsChunkName, sizeof (outChunk->fName) - 1);
    // GetChunkData writes the body and sets fSize.
    return mChunkDataParser.GetChunkData (outChunk);
}

AAX_Result AAX_CEffectParameters::SetChunk (AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
    if (chunkID != kControlsChunkID)
        return AAX_ERROR_INVALID_CHUNK_ID;

    // Held until every value is written, so that no save or comparison sees half of them.
    AAX_CThreadMutexLock lock (mChunkMutex);

    // A body that does not read yields no entries, and nothing changes.
    mChunkDataParser.ParseChunkData (chunk);

    int32_t count = 0;

    if (CountParameters (&count) != AAX_SUCCESS)
        return AAX_SUCCESS;

    // Entries are looked up in parameter order, the order FillChunkParser saves them in, so each
    // FindEntry usually matches at its first comparison.
    for (int32_t i = 0; i < count; ++i)
    {
        auto* parameter = mParameterManager.ParameterAtIndex (i);

        if (parameter == nullptr || mChunkExcludedIds.count (parameter->Identifier()) != 0)
            continue;

        const ProbedValue current = Probe (*parameter);
        const AAX_CString id (parameter->Identifier());

        // The write results are not looked at: a value the parameter refuses leaves it as it was.
        if (current.kind == ProbedValue::textValue)
        {
            AAX_CString text;

            if (mChunkDataParser.ReadTextEntry (id.Get(), &text))
                parameter->WriteText (text);

            // Text parameters read only text entries; a missing entry keeps the current text.
            continue;
        }

        if (current.kind == ProbedValue::none)
            continue;

        const int32_t index = mChunkDataParser.FindEntry (id);

        if (index < 0)
            continue;

        const ChunkDataEntry& entry = mChunkDataParser.EntryAt (index);

        // A saved Double restores a float parameter (narrowed) or a double one, and a saved Int32
        // restores an int32 parameter, or a bool one as nonzero. Any other pairing, and any
        // parameter missing from the chunk, keeps its value.
        if (entry.kind == kChunkEntry_Double && current.kind == ProbedValue::floatValue)
            parameter->SetValueWithFloat (static_cast<float> (DoubleOf (entry)));
        else if (entry.kind == kChunkEntry_Double && current.kind == ProbedValue::doubleValue)
            parameter->WriteDouble (DoubleOf (entry));
        else if (entry.kind == kChunkEntry_Int32 && current.kind == ProbedValue::int32Value)
            parameter->WriteInt32 (Int32Of (entry));
        else if (entry.kind == kChunkEntry_Int32 && current.kind == ProbedValue::boolValue)
            parameter->WriteBool (Int32Of (entry) != 0);
    }

    return AAX_SUCCESS;
}

// A chunk with another id, or an object with no parameters, counts as equal. Otherwise the first
// parameter whose value differs from, or is missing in, the chunk makes it unequal. Entries with
// no matching parameter are ignored. The parse replaces the parser's contents, which the next
// GetChunkSize rebuilds.
AAX_Result AAX_CEffectParameters::CompareChunk (const AAX_SPlugInChunk* chunk, AAX_CBoolean* outEqual) const
{
    if (chunk->fChunkID != kControlsChunkID)
    {
        *outEqual = 1;
        return AAX_SUCCESS;
    }

    *outEqual = 0;
    AAX_CThreadMutexLock lock (mChunkMutex);
    mChunkDataParser.ParseChunkData (chunk);

    int32_t count = 0;

    if (CountParameters (&count) != AAX_SUCCESS || count <= 0)
    {
        *outEqual = 1;
        return AAX_SUCCESS;
    }

    for (int32_t i = 0; i < count; ++i)
    {
        const auto* parameter = mParameterManager.ParameterAtIndex (i);

        if (parameter == nullptr)
        {
            AAX_REPORT_FAILED_ASSERTION (667, "NULL != parameter");
            continue;
        }

        if (mChunkExcludedIds.count (parameter->Identifier()) != 0)
            continue;

        const ProbedValue current = Probe (*parameter);
        const AAX_CString id (parameter->Identifier());
        bool matches = true;

        if (current.kind == ProbedValue::textValue)
        {
            AAX_CString text;
            matches = mChunkDataParser.ReadTextEntry (id.Get(), &text) && current.asText == text.Get();
        }
        else if (current.kind != ProbedValue::none)
        {
            const int32_t index = mChunkDataParser.FindEntry (id);
            const ChunkDataEntry* entry = index >= 0 ? &mChunkDataParser.EntryAt (index) : nullptr;

            // Floats compare as floats, so a NaN on either side is a difference.
            switch (current.kind)
            {
                case ProbedValue::floatValue:
                    matches = entry != nullptr && entry->kind == kChunkEntry_Double && static_cast<float> (DoubleOf (*entry)) == current.asFloat;
                    break;
                case ProbedValue::doubleValue:
                    // Doubles are compared at float precision too: a saved 0.1 and a current 0.1
                    // plus 1e-12 narrow to the same float and match.
                    matches = entry != nullptr && entry->kind == kChunkEntry_Double && static_cast<float> (DoubleOf (*entry)) == static_cast<float> (current.asDouble);
                    break;
                case ProbedValue::int32Value:
                    matches = entry != nullptr && entry->kind == kChunkEntry_Int32 && Int32Of (*entry) == current.asInt32;
                    break;
                case ProbedValue::boolValue:
                    // A saved bool compares by zero or nonzero, so a saved 5 matches true.
                    matches = entry != nullptr && entry->kind == kChunkEntry_Int32 && (Int32Of (*entry) != 0) == current.asBool;
                    break;
                case ProbedValue::none:
                case ProbedValue::textValue:
                    break;
            }
        }

        // The first difference ends the walk, with *outEqual still 0.
        if (! matches)
            return AAX_SUCCESS;
    }

    *outEqual = 1;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChanges (int32_t* outCount) const
{
    // Once the counter wraps past the int32 maximum it turns negative and *outCount is left as it
    // was: 2147483647 changes are reported, and the next one is not.
    if (mNumPlugInChanges >= 0)
        *outCount = mNumPlugInChanges;

    return AAX_SUCCESS;
}

// Rebuilds the parser from the current values in parameter order, skipping excluded and
// unprobeable parameters. Floats are widened to Double entries and bools are stored as Int32 0 or
// 1, so only Double, Int32 and Text entries are written.
void AAX_CEffectParameters::FillChunkParser() const
{
    mChunkDataParser.Clear();

    int32_t count = 0;

    if (CountParameters (&count) != AAX_SUCCESS)
        return;

    for (int32_t i = 0; i < count; ++i)
    {
        const auto* parameter = mParameterManager.ParameterAtIndex (i);

        if (parameter == nullptr)
        {
            AAX_REPORT_FAILED_ASSERTION (815, "NULL != parameter");
            continue;
        }

        const char* const id = parameter->Identifier();

        if (mChunkExcludedIds.count (id) != 0)
            continue;

        const ProbedValue current = Probe (*parameter);

        switch (current.kind)
        {
            case ProbedValue::floatValue:
                mChunkDataParser.AppendDouble (id, static_cast<double> (current.asFloat));
                break;
            case ProbedValue::int32Value:
                mChunkDataParser.AppendInt32 (id, current.asInt32);
                break;
            case ProbedValue::boolValue:
                mChunkDataParser.AppendInt32 (id, current.asBool ? 1 : 0);
                break;
            case ProbedValue::doubleValue:
                mChunkDataParser.AppendDouble (id, current.asDouble);
                break;
            case ProbedValue::textValue:
                mChunkDataParser.AppendText (id, current.asText);
                break;
            case ProbedValue::none:
                break;
        }
    }
}

// Zero when this thread has not queried a size, or when other threads have since taken its slot.
int32_t AAX_CEffectParameters::QueriedChunkSize() const
{
    const uint64_t thread = AAX::Platform::CurrentThreadToken();

    for (const auto& queried : mQueriedChunkSizes)
        if (queried.thread == thread)
            return queried.size;

    return 0;
}

void AAX_CEffectParameters::RememberQueriedChunkSize (int32_t size) const
{
    // A thread that ended leaves its entry behind, never to be matched: tokens are not reused.
    const uint64_t thread = AAX::Platform::CurrentThreadToken();
    // Reuses this thread's slot if it has one; otherwise it takes the slot with the lowest order,
    // the one written longest ago, so with slots ordered 5 and 7 a new thread replaces the 5.
    QueriedSize* entry = &mQueriedChunkSizes.front();

    for (auto& queried : mQueriedChunkSizes)
    {
        if (queried.thread == thread)
        {
            entry = &queried;
            break;
        }

        if (queried.order < entry->order)
            entry = &queried;
    }

    *entry = { thread, ++mChunkSizeQueries, size };
}

void AAX_CEffectParameters::ExcludeParameterFromChunk (AAX_CParamID id)
{
    // A null id is ignored.
    if (id != nullptr)
        mChunkExcludedIds.emplace (id);
}

//==============================================================================
AAX_Result AAX_CEffectParameters::Reserved40()
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetCurveData (AAX_CTypeID, const float*, uint32_t, float*) const
{
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::Reserved42 (const void*, const void*, const void*, int32_t* outValue) const
{
    *outValue = 0;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::Reserved43()
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::Reserved44()
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::Reserved45()
{
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::Reserved46()
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::Reserved47()
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetCurveDataMeterIds (AAX_CTypeID, uint32_t*, uint32_t*) const
{
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::GetCurveDataDisplayRange (AAX_CTypeID, float*, float*, float*, float*) const
{
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::RefreshPageTable (uint32_t first, uint32_t second, const void*, IACFUnknown* pageTable)
{
    // With no page table there is nothing to refresh, and the call still succeeds.
    if (pageTable == nullptr)
        return AAX_SUCCESS;

    // Holds its own references for this call only.
    AAX_VPageTable wrapper (pageTable);
    // The hook runs only when HasFirstVersion is true; otherwise the call succeeds without it.
    return wrapper.HasFirstVersion() ? PageTableHook (first, second, &wrapper) : AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::PageTableHook (uint32_t, uint32_t, AAX_IPageTable*)
{
    return AAX_ERROR_UNIMPLEMENTED;
}

// Runs inside ConnectHost after the wrappers exist; a failure here becomes ConnectHost's result.
AAX_Result AAX_CEffectParameters::EffectInit()
{
    return AAX_SUCCESS;
}

AAX_IController* AAX_CEffectParameters::Controller()
{
    return mControllerWrapper;
}

const AAX_IController* AAX_CEffectParameters::Controller() const
{
    return mControllerWrapper;
}

AAX_ITransport* AAX_CEffectParameters::Transport()
{
    return mTransportWrapper;
}

const AAX_ITransport* AAX_CEffectParameters::Transport() const
{
    return mTransportWrapper;
}
