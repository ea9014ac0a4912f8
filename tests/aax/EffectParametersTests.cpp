/*
 * Tests the AAX effect-parameters base class through the slots a host calls. HostedEffect creates
 * a TestEffect, takes one reference, connects it to a FakeHost, and uninitializes and releases it
 * at scope end. Tests call it by method or by slot number through callSlot, then check results,
 * out-values, the host's held references and its logged calls. The groups cover connection wiring
 * and teardown, per-id and whole-effect slot answers, and value updates with clamping, NaN
 * handling and change counting. They also cover bypass packet dispatch and the 'elck' controls
 * chunk: its layout, the per-thread pairing of size and write, restores, broken bodies, comparison
 * and concurrent calls.
 */
#include "ChunkRecord.h"
#include "TestEffect.h"
#include "TestSupport.h"
#include "ValueParameter.h"

#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

using namespace fakehost;
using namespace std::string_literals;

namespace
{
using Slots = AAX_IACFEffectParameters_V4;
using Registers = TestEffect::Registers;

// Used as a hostile input; the checks rely on a NaN update leaving a value alone and on a NaN
// never comparing equal.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// Registered by the plug-in set-up as the master bypass; connection leaves it out of the chunk, so
// it is counted as a parameter but is not written to the chunk or requested on restore.
const char* const bypass = cDefaultMasterBypassID;

/** A test effect as a host holds it: one reference, connected once made; disconnected and
    released at the end of its scope unless the test did that itself.
*/
class HostedEffect
{
public:
    // prepare runs after the reference is taken and before ConnectHost, so a test can set
    // effectInitResult or add exclusions that the connection then sees. The connection result is
    // stored rather than checked, so that the test expecting a failure can check it.
    explicit HostedEffect (FakeHost& h, Registers registers = Registers::plugIn, const std::function<void (TestEffect&)>& prepare = {})
        : effect (*new TestEffect (registers))
        , slots (effect)
    {
        slots.AddRef();

        if (prepare)
            prepare (effect);

        connected = slots.ConnectHost (h.unknown());
    }

    // Releases only when the test has not already done so, so a test that called release itself is
    // not released twice.
    ~HostedEffect()
    {
        if (held)
            release (true);
    }

    // release (false) skips Uninitialize, to show that the last Release alone gives back the host
    // wrappers; 0 from Release means this was the last reference.
    void release (bool disconnect)
    {
        if (disconnect)
        {
            EXPECT_EQ (slots.Uninitialize(), 0);
        }

        EXPECT_EQ (slots.Release(), 0u);
        held = false;
    }

    /** Where the host calls it by slot number. */
    void* primary() noexcept
    {
        return &slots;
    }

    // Starts at -1, outside the normalized range, so a read that writes nothing shows up; the id
    // is added to any failure message.
    double normalized (const char* id)
    {
        double value = -1;
        EXPECT_EQ (slots.GetParameterNormalizedValue (id, &value), 0) << id;
        return value;
    }

    // Values in kPlugInParameters order, matching setPlugInValues and the order of the entries in
    // the chunk body.
    std::vector<double> plugInValues()
    {
        std::vector<double> values;

        for (const auto& parameter : kPlugInParameters)
            values.push_back (normalized (parameter.id));

        return values;
    }

    // values[i] goes to kPlugInParameters[i], so a shorter list sets only the first entries: {
    // 1.0, 0.5 } sets dbEnable to 1 and dbMain to 0.5 and leaves the rest as they were.
    void setPlugInValues (const std::vector<double>& values)
    {
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ (slots.UpdateParameterNormalizedValue (kPlugInParameters[i].id, values[i], AAX_eUpdateSource_Parameter), 0);
    }

    int32_t changes()
    {
        // -1 marks a count that the slot never wrote.
        int32_t count = -1;
        EXPECT_EQ (slots.GetNumberOfChanges (&count), 0);
        return count;
    }

    /** The 'elck' record as the host gets it: the size asked for, then the chunk written. */
    ChunkRecord writeChunk()
    {
        // The size must be asked for first: GetChunk refuses a record whose size was not asked for
        // on the same thread, or whose contents changed size since then.
        uint32_t size = 0;
        EXPECT_EQ (slots.GetChunkSize (kElck, &size), 0);
        ChunkRecord record (size);
        EXPECT_EQ (slots.GetChunk (kElck, record.get()), 0);
        return record;
    }

    bool compare (ChunkRecord& record)
    {
        // 2 is neither false nor true, so an out-value that the slot never wrote fails the
        // EXPECT_LE.
        AAX_CBoolean equal = 2;
        EXPECT_EQ (slots.CompareChunk (record.get(), &equal), 0);
        EXPECT_LE (equal, 1);
        return equal == 1;
    }

    TestEffect& effect;
    Slots& slots;
    // Result of the constructor's ConnectHost; only the failing-EffectInit test expects it to be
    // non-zero.
    AAX_Result connected = 0;

private:
    // Cleared by release, so the destructor does not give the reference back a second time.
    bool held = true;
};

/** Answers every pending value request as a host does: through the update slot. */
void answerRequests (FakeHost& h, Slots& slots)
{
    // The requests are moved out before answering, and the moved-from vector is cleared because
    // its state is otherwise unspecified; a request made while answering lands in the emptied
    // vector instead of the loop's copy.
    const auto requests = std::move (h.valueRequests);
    h.valueRequests.clear();

    // Answered as a chunk update, as a host does when it returns a restored value.
    for (const auto& [id, value] : requests)
        EXPECT_EQ (slots.UpdateParameterNormalizedValue (id.c_str(), value, AAX_eUpdateSource_Chunk), 0);
}

// With host automation off, the effect has no automation delegate, so updates and restores set
// values directly instead of waiting for the host to answer.
HostOptions withoutAutomation()
{
    HostOptions options;
    options.automation = false;
    return options;
}

// Quotes the string so that an empty answer reads as '' and cannot be mistaken for a missing one.
std::string text (const AAX_CString& s)
{
    return "'"s + s.Get() + "'";
}

// Four bytes that start every body; a body with another marker restores nothing. After the marker,
// each entry is its kind-prefixed id padded with zeros to a multiple of four bytes, then its
// value: "d_dbMain" takes 12 bytes plus 8 for the double, so 20 per entry.
const Bytes marker { 1, 1, 1, 1 };
// The eight value bytes that the real64 entry of 0.25 is expected to hold in the every-value-kind
// test.
const Bytes quarter { 0x3F, 0xD0, 0, 0, 0, 0, 0, 0 };

// The plug-in's 'elck' body at its defaults: every value as a big-endian double.
const Bytes defaultBody = marker + bytesOf ("d_dbEnable\0\0"s) + Bytes { 0x3F, 0xF0, 0, 0, 0, 0, 0, 0 } + bytesOf ("d_dbMain\0\0\0\0"s) + Bytes (8, 0) + bytesOf ("d_dbWarmth\0\0"s) + Bytes (8, 0) + bytesOf ("d_dbOutput\0\0"s) + Bytes { 0x3F, 0xEF, 0xD7, 0x0A, 0x40, 0, 0, 0 } + bytesOf ("d_dbMonitor\0"s) + Bytes (8, 0);

using EffectParameters = WithHost;
} // namespace

//==============================================================================
TEST_F (EffectParameters, ConnectingWiresTheHostAndLeavesTheBypassOutOfTheChunk)
{
    // For each registration: which ids connection leaves out, how many parameters are chunked and
    // counted, and the chunk size. 104 is the 4-byte marker plus five 20-byte entries; an effect
    // with nothing registered has only the marker, so 4.
    const struct
    {
        Registers registers;
        std::set<std::string, std::less<>> excluded;
        int32_t chunked, parameters;
        uint32_t chunkSize;
    } cases[] = {
        { Registers::plugIn, { bypass }, 5, 6, 104 },
        { Registers::plugInWithoutBypass, { "" }, 4, 5, 104 }, // no id is empty: nothing else left out
        { Registers::nothing, { "" }, 0, 0, 4 },
    };

    auto& h = makeHost();

    for (const auto& c : cases)
    {
        {
            // Each case's effect lives only in this block, so its release can be checked against
            // the host below.
            HostedEffect hosted (h, c.registers);
            auto& effect = hosted.effect;
            EXPECT_EQ (hosted.connected, 0);
            EXPECT_TRUE (effect.HasHostWrappers());
            EXPECT_NE (effect.Controller(), nullptr);
            EXPECT_NE (static_cast<const TestEffect&> (effect).Transport(), nullptr);
            EXPECT_NE (effect.Registry().AutomationDelegate(), nullptr);
            // EffectInit runs once per connection.
            EXPECT_EQ (effect.effectInitCalls, 1);
            EXPECT_EQ (effect.ExcludedIds(), c.excluded);
            EXPECT_EQ (effect.NumChunkedParameters(), c.chunked);

            int32_t count = -1;
            EXPECT_EQ (hosted.slots.CountParameters (&count), 0);
            EXPECT_EQ (count, c.parameters);

            uint32_t size = 0;
            EXPECT_EQ (hosted.slots.GetChunkSize (kElck, &size), 0);
            EXPECT_EQ (size, c.chunkSize);
        }

        // After the disconnect and release, the host holds no references in any case.
        EXPECT_EQ (h.heldReferences(), std::vector<std::string> {});
    }
}

TEST_F (EffectParameters, AfterUninitializeNothingPointsAtTheHostAndIdsAreUnknown)
{
    auto& h = makeHost();
    HostedEffect hosted (h);
    auto& effect = hosted.effect;
    // Disconnecting drops the host wrappers, the controller and the automation delegate, and the
    // parameters then answer as unknown ids with -20001.
    EXPECT_EQ (hosted.slots.Uninitialize(), 0);

    EXPECT_EQ (h.heldReferences(), std::vector<std::string> {}) << "the wrappers are gone";
    EXPECT_TRUE (effect.HasNoHostWrappers());
    EXPECT_EQ (effect.Controller(), nullptr);
    EXPECT_EQ (effect.Registry().AutomationDelegate(), nullptr);

    int32_t count = -1;
    EXPECT_EQ (hosted.slots.CountParameters (&count), 0);
    EXPECT_EQ (count, 0);
    double value = 7;
    EXPECT_EQ (hosted.slots.GetParameterNormalizedValue ("dbMain", &value), -20001);
    EXPECT_EQ (hosted.slots.UpdateParameterNormalizedValue (bypass, 1.0, AAX_eUpdateSource_Parameter), -20001);

    // The bypass packet is still dirty from its registration.
    h.calls.clear();
    // Marking the bypass dirty succeeds and dispatch answers 0, yet with no controller nothing
    // reaches the host.
    EXPECT_EQ (effect.Dispatcher().MarkDirty (bypass), 0);
    EXPECT_EQ (hosted.slots.DispatchParameterPackets(), 0);
    EXPECT_EQ (h.callsTo ("controller"), std::vector<std::string> {});

    // Connected again: the bypass id is left out once, the parameters are back.
    EXPECT_EQ (hosted.slots.ConnectHost (h.unknown()), 0);
    // Reconnecting excludes the bypass a single time, not once per connection.
    EXPECT_EQ (effect.ExcludedIds(), (std::set<std::string, std::less<>> { bypass }));
    EXPECT_EQ (hosted.slots.CountParameters (&count), 0);
    EXPECT_EQ (count, 6);
    EXPECT_EQ (hosted.slots.DispatchParameterPackets(), 0);
    // The packet left dirty while disconnected is posted once the controller is back.
    EXPECT_EQ (h.callsTo ("controller"), std::vector<std::string> { "12(3, 00 00 00 00, 4)" });
}

TEST_F (EffectParameters, ASecondConnectionOrAReleaseWithoutDisconnectingKeepsNoOldWrappers)
{
    auto& h = makeHost();

    {
        HostedEffect hosted (h);
        // A non-empty snapshot of the first connection's references, to show that the second
        // connection replaces them instead of adding a second set.
        const auto heldOnce = h.heldReferences();
        ASSERT_FALSE (heldOnce.empty());

        EXPECT_EQ (hosted.slots.ConnectHost (h.unknown()), 0);
        EXPECT_EQ (h.heldReferences(), heldOnce) << "one set of host references";
        // EffectInit runs once per connection, so twice by now.
        EXPECT_EQ (hosted.effect.effectInitCalls, 2);

        // A parameter kept from the first connection reaches the host through the new delegate.
        h.valueRequests.clear();
        EXPECT_EQ (hosted.slots.SetParameterNormalizedValue ("dbMain", 0.5), 0);
        EXPECT_EQ (h.valueRequests, (std::vector<std::pair<std::string, double>> { { "dbMain", 0.5 } }));

        // Releasing without Uninitialize still gives back every host reference.
        hosted.release (false);
        EXPECT_EQ (h.heldReferences(), std::vector<std::string> {}) << "released without a disconnect";
    }

    // With the effect gone, ACFCanUnloadNow answers 0.
    EXPECT_EQ (ACFCanUnloadNow (nullptr), 0);
}

TEST_F (EffectParameters, AFailingEffectInitIsTheAnswerAndTheWiringStays)
{
    auto& h = makeHost();
    HostedEffect hosted (h, Registers::plugIn, [] (TestEffect& effect)
                         { effect.effectInitResult = AAX_ERROR_UNKNOWN_ID; });

    // ConnectHost returns EffectInit's error, but the host wrappers stay; the bypass is not
    // excluded and no parameter is counted as chunked.
    EXPECT_EQ (hosted.connected, AAX_ERROR_UNKNOWN_ID);
    EXPECT_TRUE (hosted.effect.HasHostWrappers());
    EXPECT_TRUE (hosted.effect.ExcludedIds().empty());
    EXPECT_EQ (hosted.effect.NumChunkedParameters(), 0);
}

TEST_F (EffectParameters, MoreExcludedIdsThanParametersAreReported)
{
    auto& h = startHost();
    // Six extra exclusions and a null one, on an effect without a bypass.
    HostedEffect hosted (h, Registers::plugInWithoutBypass, [] (TestEffect& effect)
                         {
        for (const char* id : { "x1", "x2", "x3", "x4", "x5", "x6" })
            effect.ExcludeParameterFromChunk (id);
        effect.ExcludeParameterFromChunk (nullptr); });

    EXPECT_EQ (hosted.connected, 0);
    // The chunked count goes below zero, to -2, and the host logs one failed check of that count
    // instead of the connection failing.
    EXPECT_EQ (hosted.effect.NumChunkedParameters(), -2);
    EXPECT_EQ (h.assertions, std::vector<std::string> { "AAX_CEffectParameters.cpp:128 mNumChunkedParameters >= 0 flags 1" });
}

//==============================================================================
namespace
{
/** A slot called by its number with an id: its result and what it left in its out-value, which
    starts as 7 (numbers), 'x' (strings), 1 (flags) or a non-null pointer.
*/
struct IdSlot
{
    int slot;
    // Builds the slot's out-value at its start value, calls the slot with the id, and formats the
    // result and the out-value through answer.
    std::function<std::string (void* object, AAX_CParamID id)> call;
};

// Joins the result and the out-value with a space: "-20001 7" means the slot failed and left a
// numeric out-value as it started.
template <typename Out>
std::string answer (int32_t result, const Out& out)
{
    std::ostringstream written;
    written << result << " " << out;
    return written.str();
}

// Besides the id, slot 11 gets a length of 4, slot 20 parses "0.250", and slot 21 formats 0.5 with
// a length of 8. Slots 13, 24 and 29 are given a value, and slots 25 and 30 a relative change.
const IdSlot idSlots[] = {
    { 8, [] (void* o, AAX_CParamID id)
      { AAX_CBoolean out = 1; const auto r = callSlot<int32_t> (o, 8, id, &out); return answer (r, int (out)); } },
    { 9, [] (void* o, AAX_CParamID id)
      { int32_t out = 7; const auto r = callSlot<int32_t> (o, 9, id, &out); return answer (r, out); } },
    { 10, [] (void* o, AAX_CParamID id)
      { AAX_CString out ("x"); const auto r = callSlot<int32_t> (o, 10, id, static_cast<AAX_IString*> (&out)); return answer (r, text (out)); } },
    { 11, [] (void* o, AAX_CParamID id)
      { AAX_CString out ("x"); const auto r = callSlot<int32_t> (o, 11, id, static_cast<AAX_IString*> (&out), int32_t (4)); return answer (r, text (out)); } },
    { 12, [] (void* o, AAX_CParamID id)
      { double out = 7; const auto r = callSlot<int32_t> (o, 12, id, &out); return answer (r, out); } },
    { 13, [] (void* o, AAX_CParamID id)
      { return answer (callSlot<int32_t> (o, 13, id, 0.5), ""); } },
    { 14, [] (void* o, AAX_CParamID id)
      { AAX_EParameterType out = AAX_EParameterType (7); const auto r = callSlot<int32_t> (o, 14, id, &out); return answer (r, int (out)); } },
    { 15, [] (void* o, AAX_CParamID id)
      { int32_t out = 7; const auto r = callSlot<int32_t> (o, 15, id, &out); return answer (r, out); } },
    { 16, [] (void* o, AAX_CParamID id)
      { AAX_IParameter* out = nullptr; const auto r = callSlot<int32_t> (o, 16, id, &out); return answer (r, out != nullptr ? "found" : "null"); } },
    { 17, [] (void* o, AAX_CParamID id)
      { int32_t out = 7; const auto r = callSlot<int32_t> (o, 17, id, &out); return answer (r, out); } },
    { 20, [] (void* o, AAX_CParamID id)
      { double out = 7; const AAX_CString in ("0.250"); const auto r = callSlot<int32_t> (o, 20, id, &out, static_cast<const AAX_IString*> (&in)); return answer (r, out); } },
    { 21, [] (void* o, AAX_CParamID id)
      { AAX_CString out ("x"); const auto r = callSlot<int32_t> (o, 21, id, 0.5, static_cast<AAX_IString*> (&out), int32_t (8)); return answer (r, text (out)); } },
    { 22, [] (void* o, AAX_CParamID id)
      { AAX_CString out ("x"); const auto r = callSlot<int32_t> (o, 22, id, static_cast<AAX_IString*> (&out), int32_t (8)); return answer (r, text (out)); } },
    { 23, [] (void* o, AAX_CParamID id)
      { double out = 7; const auto r = callSlot<int32_t> (o, 23, id, &out); return answer (r, out); } },
    { 24, [] (void* o, AAX_CParamID id)
      { return answer (callSlot<int32_t> (o, 24, id, 0.25), ""); } },
    { 25, [] (void* o, AAX_CParamID id)
      { return answer (callSlot<int32_t> (o, 25, id, 0.25), ""); } },
    { 26, [] (void* o, AAX_CParamID id)
      { return answer (callSlot<int32_t> (o, 26, id), ""); } },
    { 27, [] (void* o, AAX_CParamID id)
      { return answer (callSlot<int32_t> (o, 27, id), ""); } },
    { 29, [] (void* o, AAX_CParamID id)
      { return answer (callSlot<int32_t> (o, 29, id, 0.25, AAX_eUpdateSource_Parameter), ""); } },
    { 30, [] (void* o, AAX_CParamID id)
      { return answer (callSlot<int32_t> (o, 30, id, 0.25), ""); } },
};

// What each slot answers for an id that no parameter has.
const std::map<int, std::string> unknownIdAnswers {
    { 8, "-20001 0" }, { 9, "-20001 7" }, { 10, "0 ''" }, { 11, "0 ''" }, { 12, "-20001 7" }, { 13, "-20001 " }, { 14, "-20001 7" }, { 15, "-20001 7" }, { 16, "-20001 null" }, { 17, "-20001 -1" }, { 20, "-20001 7" }, { 21, "-20001 'x'" }, { 22, "-20001 'x'" }, { 23, "-20001 7" }, { 24, "-20001 " }, { 25, "-20001 " }, { 26, "-20001 " }, { 27, "-20001 " }, { 29, "-20001 " }, { 30, "-20001 " }
};

// What each slot answers for "dbMain" at its default, 0 (the last four change it).
const std::map<int, std::string> mainAnswers {
    { 8, "0 1" }, { 9, "0 1000" }, { 10, "0 'Level'" }, { 11, "0 'Leve'" }, { 12, "0 0" }, { 13, "0 " }, { 14, "0 1" }, { 15, "0 0" }, { 16, "0 found" }, { 17, "0 1" }, { 20, "0 0.25" }, { 21, "0 '0.500'" }, { 22, "0 '0.000'" }, { 23, "0 0" }, { 24, "0 " }, { 25, "0 " }, { 26, "0 " }, { 27, "0 " }, { 29, "0 " }, { 30, "0 " }
};
} // namespace

TEST_F (EffectParameters, PerIdSlotsAnswerAsTheirParameterOrAsForAnUnknownId)
{
    auto& h = makeHost();
    HostedEffect hosted (h);
    // The change count before the unknown-id calls, so any change they counted shows up.
    const auto changes = hosted.changes();

    for (const auto& s : idSlots)
    {
        // For unknown ids, slots 10 and 11 answer 0 with an empty name, slot 17 writes -1 and slot
        // 8 writes 0; the rest answer -20001 and leave the out-value as it started.
        EXPECT_EQ (s.call (hosted.primary(), "dbNothing"), unknownIdAnswers.at (s.slot)) << "slot " << s.slot;
        // A null id answers exactly like an id that no parameter has.
        EXPECT_EQ (s.call (hosted.primary(), nullptr), unknownIdAnswers.at (s.slot)) << "slot " << s.slot << " with null";
    }

    EXPECT_EQ (hosted.changes(), changes) << "unknown ids change nothing";

    for (const auto& s : idSlots)
        EXPECT_EQ (s.call (hosted.primary(), "dbMain"), mainAnswers.at (s.slot)) << "slot " << s.slot;

    // After Uninitialize, even dbMain is answered as an unknown id.
    EXPECT_EQ (hosted.slots.Uninitialize(), 0);

    for (const auto& s : idSlots)
        EXPECT_EQ (s.call (hosted.primary(), "dbMain"), unknownIdAnswers.at (s.slot)) << "slot " << s.slot << " after Uninitialize";
}

TEST_F (EffectParameters, SlotsOfTheWholeEffectAnswerTheirFixedResults)
{
    auto& h = makeHost();
    HostedEffect hosted (h);
    void* o = hosted.primary();

    const void* none = nullptr;
    int32_t out = 7;
    // Slot 19 answers -20009 and still zeroes its out-value, which started at 7.
    EXPECT_EQ (callSlot<int32_t> (o, 19, none, none, &out), -20009);
    EXPECT_EQ (out, 0);
    out = 7;
    EXPECT_EQ (callSlot<int32_t> (o, 42, none, none, none, &out), 0);
    EXPECT_EQ (out, 0);
    // Slot 33 writes 1.
    EXPECT_EQ (callSlot<int32_t> (o, 33, &out), 0);
    EXPECT_EQ (out, 1);

    float* noFloat = nullptr;
    uint32_t* noId = nullptr;
    // Null buffers on slots 41, 48 and 49 are refused with -20009.
    EXPECT_EQ (callSlot<int32_t> (o, 41, AAX_CTypeID (0), static_cast<const float*> (nullptr), uint32_t (0), noFloat), -20009);
    EXPECT_EQ (callSlot<int32_t> (o, 48, AAX_CTypeID (0), noId, noId), -20009);
    EXPECT_EQ (callSlot<int32_t> (o, 49, AAX_CTypeID (0), noFloat, noFloat, noFloat, noFloat), -20009);

    const std::map<int, int32_t> withoutArguments { { 28, 0 }, { 40, 0 }, { 43, 0 }, { 44, 0 }, { 45, -20009 }, { 46, 0 }, { 47, 0 } };

    for (const auto& [slot, result] : withoutArguments)
        EXPECT_EQ (callSlot<int32_t> (o, slot), result) << "slot " << slot;

    uint8_t block[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    // Slot 32 with a size of 6 zeroes the first six bytes and leaves the rest: { 1..8 } becomes {
    // 0, 0, 0, 0, 0, 0, 7, 8 }.
    EXPECT_EQ (callSlot<int32_t> (o, 32, int32_t (0), static_cast<void*> (block), uint32_t (6)), 0);
    EXPECT_EQ (Bytes (block, block + 8), (Bytes { 0, 0, 0, 0, 0, 0, 7, 8 }));
}

TEST_F (EffectParameters, ParametersByIndexAndTheBypassId)
{
    // Index 0 is dbEnable and index 5 is the bypass, so six parameters take indexes 0 to 5.
    // Indexes -1 and 6 fail with -20001 and an empty id, and without a bypass index 5 is already
    // out of range.
    const struct
    {
        Registers registers;
        int32_t index;
        const char* answer;
    } cases[] = {
        { Registers::plugIn, 0, "0 'dbEnable'" },
        { Registers::plugIn, 5, "0 'MasterBypassID'" },
        { Registers::plugIn, -1, "-20001 ''" },
        { Registers::plugIn, 6, "-20001 ''" },
        { Registers::plugInWithoutBypass, 5, "-20001 ''" },
    };

    auto& h = makeHost();

    for (const auto& c : cases)
    {
        HostedEffect hosted (h, c.registers);
        AAX_CString id ("x");
        const int32_t result = callSlot<int32_t> (hosted.primary(), 18, c.index, static_cast<AAX_IString*> (&id));
        EXPECT_EQ (answer (result, text (id)), c.answer) << c.index;

        AAX_CString bypassId ("x");
        // Slot 7 gives the bypass id only when the effect registered one, otherwise an empty
        // string, and answers 0 either way.
        EXPECT_EQ (callSlot<int32_t> (hosted.primary(), 7, static_cast<AAX_IString*> (&bypassId)), 0);
        EXPECT_EQ (bypassId, c.registers == Registers::plugIn ? bypass : "");
    }
}

TEST_F (EffectParameters, StepCountsAndTextsThatDoNotConvert)
{
    auto& h = makeHost();
    HostedEffect hosted (h);
    // 0x80000000 does not fit in int32_t, so the count is refused with -20033 and the out-value
    // keeps 7.
    hosted.effect.Registry().GetParameterByID ("dbMain")->SetNumberOfSteps (0x80000000u);

    int32_t steps = 7;
    EXPECT_EQ (hosted.slots.CountParameterSteps ("dbMain", &steps), -20033);
    EXPECT_EQ (steps, 7);

    double value = 7;
    // Text that is not a number, and a NaN to format, are both refused with -20002, leaving the
    // out-values as they started.
    EXPECT_EQ (hosted.slots.GetParameterValueFromString ("dbMain", &value, AAX_CString ("loud")), -20002);
    EXPECT_EQ (value, 7);

    AAX_CString formatted ("x");
    EXPECT_EQ (hosted.slots.GetParameterStringFromValue ("dbMain", nan, &formatted, 8), -20002);
    EXPECT_EQ (formatted, "x");
}

TEST_F (EffectParameters, TheLongestLineOfTheShortNameThatFitsIsItsNameOfALength)
{
    auto& h = makeHost();
    HostedEffect hosted (h);
    // Adds float parameters with a default of 0 and three decimals, so that only the names differ.
    auto add = [&] (const char* id, const char* name)
    {
        hosted.effect.Registry().AddParameter (new AAX_CParameter<float> (id, AAX_CString (name), 0.0f, AAX_CLinearTaperDelegate<float, 0>(),
                                                                          AAX_CNumberDisplayDelegate<float, 3>(), true));
    };
    add ("lines", "abcde\nfgh\ni");
    add ("single", "abcde");
    add ("twins", "ab\ncd\n");
    add ("empty", "");

    // The name of a length is the longest line that fits: "abcde\nfgh\ni" gives "fgh" at 4,
    // "abcde" at 10 and "i" at 1. When no line fits, the first line is cut: "abcde" at 3 gives
    // "abc", and "ab\ncd\n" at 1 gives "a". Lengths 0 and -1 give an empty name, and an empty name
    // leaves the string untouched.
    const struct
    {
        const char* id;
        int32_t length;
        const char* name;
    } cases[] = {
        { "lines", 4, "fgh" },
        { "lines", 10, "abcde" },
        { "lines", 1, "i" },
        { "lines", 0, "" },
        { "single", 3, "abc" },
        { "single", 5, "abcde" },
        { "single", -1, "" },
        { "twins", 2, "ab" },
        { "twins", 1, "a" },
        { "empty", 4, "x" }, // no lines: left as it was
    };

    for (const auto& c : cases)
    {
        AAX_CString name ("x");
        EXPECT_EQ (hosted.slots.GetParameterNameOfLength (c.id, &name, c.length), 0);
        EXPECT_EQ (name, c.name) << c.id << " at " << c.length;
    }

    // A null out-string fails with -20002.
    EXPECT_EQ (hosted.slots.GetParameterNameOfLength ("lines", nullptr, 4), -20002);
}

//==============================================================================
TEST_F (EffectParameters, AnUpdateCountsAChangeWhenTheValueDiffersButNotForANaNWhichChangesNothing)
{
    const struct
    {
        // An equal value or a NaN counts no change; a differing value counts one, even 2.0, which
        // is outside the normalized range.
        double before, update;
        int32_t counted;
    } cases[] = { { 0.5, 0.5, 0 }, { 0.5, 0.25, 1 }, { 0.5, nan, 0 }, { 0.5, 2.0, 1 } };

    auto& h = makeHost();

    for (const auto& c : cases)
    {
        HostedEffect hosted (h);
        // Sets dbEnable to 1 and dbMain to the starting value before the count is read.
        hosted.setPlugInValues ({ 1.0, c.before });
        const int32_t before = hosted.changes();

        EXPECT_EQ (hosted.slots.UpdateParameterNormalizedValue ("dbMain", c.update, AAX_eUpdateSource_Parameter), 0);
        EXPECT_EQ (hosted.changes() - before, c.counted) << c.before << " to " << c.update;
    }
}

TEST_F (EffectParameters, TheChangeCountWrapsAndIsThenNotReported)
{
    auto& h = makeHost();
    HostedEffect hosted (h);
    // One update from here takes the count past the int32_t maximum.
    hosted.effect.SetChangeCount (std::numeric_limits<int32_t>::max());

    EXPECT_EQ (hosted.slots.UpdateParameterNormalizedValue ("dbMain", 0.5, AAX_eUpdateSource_Parameter), 0);
    int32_t count = 7;
    // The slot answers 0 but writes nothing once the count has wrapped, so count keeps 7.
    EXPECT_EQ (hosted.slots.GetNumberOfChanges (&count), 0);
    EXPECT_EQ (count, 7);
}

TEST_F (EffectParameters, NudgesStayFromZeroToOne)
{
    const struct
    {
        int slot;
        // Slots 25 and 30 add the delta and clamp: 0.8 + 0.5 gives 1.0, 0.3 - 2.0 gives 0.0, and
        // 0.25 + 0.5 stays 0.75.
        double from, delta, to;
    } cases[] = {
        { 25, 0.8, 0.5, 1.0 },
        { 25, 0.3, -2.0, 0.0 },
        { 25, 0.25, 0.5, 0.75 },
        { 30, 0.8, 0.5, 1.0 },
        { 30, 0.3, -2.0, 0.0 },
    };

    // Without automation the nudge sets the value at once, so no host answers are needed.
    auto& h = makeHost (withoutAutomation());

    for (const auto& c : cases)
    {
        HostedEffect hosted (h);
        hosted.setPlugInValues ({ 1.0, c.from });
        EXPECT_EQ (callSlot<int32_t> (hosted.primary(), c.slot, "dbMain", c.delta), 0);
        EXPECT_DOUBLE_EQ (hosted.normalized ("dbMain"), c.to) << "slot " << c.slot << " from " << c.from << " by " << c.delta;
    }
}

TEST_F (EffectParameters, HostileValuesThroughEverySlotLeaveTheBypassANumberAndItsPacketOffOrOn)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        // Slots 24 and 29 set the bypass to the given value; slots 25 and 30 add the given value
        // to the current one.
        int slot;
        bool relative;
    } setters[] = { { 24, false }, { 29, false }, { 25, true }, { 30, true } };

    // The controller posts for the bypass switched off and on; every post must be one of these
    // two.
    const std::string off = "12(3, 00 00 00 00, 4)", on = "12(3, 00 00 80 3F, 4)";
    auto& h = makeHost();

    for (const double from : { 0.25, 0.75 })
        for (const auto& setter : setters)
            for (const double given : { nan, inf, -inf, 2.0, -1.0, 1e30, 1e-30, -1e-30, -0.0 })
            {
                HostedEffect hosted (h);
                // The start value is set and dispatched first and the host log cleared, so only
                // the hostile call's posts are checked.
                EXPECT_EQ (hosted.slots.UpdateParameterNormalizedValue (bypass, from, AAX_eUpdateSource_Parameter), 0);
                EXPECT_EQ (hosted.slots.DispatchParameterPackets(), 0);
                h.calls.clear();

                // Slot 29 takes an extra int32_t argument after the value.
                if (setter.slot == 29)
                    EXPECT_EQ (callSlot<int32_t> (hosted.primary(), 29, bypass, given, int32_t { 1 }), 0);
                else
                    EXPECT_EQ (callSlot<int32_t> (hosted.primary(), setter.slot, bypass, given), 0);

                // With automation on, the setter may only ask the host, so the requests are
                // answered before the value is read.
                answerRequests (h, hosted.slots);
                EXPECT_EQ (hosted.slots.DispatchParameterPackets(), 0);

                // For example, from 0.75 through slot 25 with -inf gives -inf, clamped to 0.0 and
                // posted off; from 0.25 through slot 24 with 1e30 gives 1.0 and is posted on.
                const double target = setter.relative ? from + given : given;
                // True only for NaN, which here comes only from a NaN given value; a NaN target
                // leaves the bypass at from.
                const bool noNumber = target != target;
                const double expected = noNumber ? from : std::min (1.0, std::max (0.0, target));
                const auto posts = h.callsTo ("controller");
                const auto trace = "slot " + std::to_string (setter.slot) + " from " + std::to_string (from) + " with " + std::to_string (given);

                // The stored value has float precision, so the expected value is cast through
                // float before comparing.
                EXPECT_EQ (hosted.normalized (bypass), static_cast<double> (static_cast<float> (expected))) << trace;

                // Any number of posts is allowed, but each must be on the expected side of 0.5.
                for (const auto& post : posts)
                    EXPECT_EQ (post, expected >= 0.5 ? on : off) << trace;
            }
}

TEST_F (EffectParameters, TextsThatAreNoNumberAreRefusedAndTheOutputLeftAlone)
{
    const struct
    {
        // Text forms of NaN and infinity, empty text and words are refused with -20002 and leave
        // the out-value at 7; 1e39 is accepted and comes back as 1.
        const char* text;
        AAX_Result result;
        double value;
    } cases[] = {
        { "nan", -20002, 7 },
        { "NaN", -20002, 7 },
        { "inf", -20002, 7 },
        { "-inf", -20002, 7 },
        { "infinity", -20002, 7 },
        { "abc", -20002, 7 },
        { "", -20002, 7 },
        { "0.5", 0, 0.5 },
        { "1e39", 0, 1 },
    };

    auto& h = makeHost();
    HostedEffect hosted (h);

    for (const auto& c : cases)
        for (const auto& parameter : kPlugInParameters)
        {
            double value = 7;
            EXPECT_EQ (hosted.slots.GetParameterValueFromString (parameter.id, &value, AAX_CString (c.text)), c.result) << parameter.id << " '" << c.text << "'";
            EXPECT_EQ (value, c.value) << parameter.id << " '" << c.text << "'";
        }
}

TEST_F (EffectParameters, TheBypassPacketIsPostedWhenDirty)
{
    auto& h = makeHost();
    HostedEffect hosted (h);

    // The first dispatch posts the packet left dirty by registration, with the bypass off; the
    // second finds nothing dirty and posts nothing. Switching the bypass on adds one more post,
    // which gives the two expected calls.
    EXPECT_EQ (hosted.slots.DispatchParameterPackets(), 0);
    EXPECT_EQ (hosted.slots.DispatchParameterPackets(), 0);
    EXPECT_EQ (hosted.slots.UpdateParameterNormalizedValue (bypass, 1.0, AAX_eUpdateSource_Parameter), 0);
    EXPECT_EQ (hosted.slots.DispatchParameterPackets(), 0);

    EXPECT_EQ (h.callsTo ("controller"), (std::vector<std::string> { "12(3, 00 00 00 00, 4)", "12(3, 00 00 80 3F, 4)" }));
}

TEST_F (EffectParameters, DisconnectingWhilePacketsArePostedOnAnotherThreadEndsThePosts)
{
    auto& h = makeHost();
    HostedEffect hosted (h);
    // Counts the posts the host receives from either thread, hence atomic.
    std::atomic<int> posts { 0 };
    h.onPostPacket = [&]
    {
        ++posts;
        return 0;
    };

    std::atomic<bool> disconnected { false };
    std::atomic<int> passesAfter { 0 };

    std::thread poster ([&]
                        {
        // The poster keeps marking and dispatching until it has made 100 passes that began after
        // the disconnect.
        while (passesAfter < 100)
        {
            // Read before the pass, so only passes that started after the flag was set are
            // counted.
            const bool wasDisconnected = disconnected;
            EXPECT_EQ (hosted.effect.Dispatcher().MarkDirty (bypass), 0);
            EXPECT_EQ (hosted.slots.DispatchParameterPackets(), 0);

            if (wasDisconnected)
                ++passesAfter;
        } });

    // Waits until at least one post has reached the host, so the disconnect happens while posts
    // are live.
    while (posts == 0)
        std::this_thread::yield();

    EXPECT_EQ (hosted.slots.Uninitialize(), 0);
    // Taken right after Uninitialize returns; the poster's later passes must add no posts.
    const int postsWhenDisconnected = posts;
    disconnected = true;
    poster.join();

    EXPECT_EQ (posts, postsWhenDisconnected);
    // The disconnect on the main thread still gives back every host reference.
    EXPECT_EQ (h.heldReferences(), std::vector<std::string> {});
}

//==============================================================================
TEST_F (EffectParameters, ThePlugInsControlsChunkAtItsDefaults)
{
    auto& h = makeHost();
    HostedEffect hosted (h);

    // The plug-in offers one chunk, at index 0, with the 'elck' id.
    int32_t chunks = 0;
    EXPECT_EQ (hosted.slots.GetNumberOfChunks (&chunks), 0);
    EXPECT_EQ (chunks, 1);
    AAX_CTypeID id = 7;
    EXPECT_EQ (hosted.slots.GetChunkIDFromIndex (0, &id), 0);
    EXPECT_EQ (id, kElck);

    auto record = hosted.writeChunk();
    const auto* chunk = record.get();
    // 104 bytes for the defaults: the marker plus five 20-byte entries.
    EXPECT_EQ (chunk->fSize, 104);
    EXPECT_EQ (record.body(), defaultBody);
    EXPECT_EQ (chunk->fVersion, -1);
    EXPECT_EQ (Bytes (chunk->fName, chunk->fName + 32), bytesOf ("Complete Controls State"s) + Bytes (9, 0));
    EXPECT_EQ (chunk->fChunkID, kElck);
    // Bytes 8 to 19 of the record belong to the host and keep the kUntouched fill of a fresh
    // record.
    EXPECT_EQ (Bytes (record.bytes().begin() + 8, record.bytes().begin() + 20), Bytes (12, kUntouched)) << "the host's fields";
    EXPECT_TRUE (hosted.compare (record));
}

TEST_F (EffectParameters, ChunkRequestsThatCannotBeServedChangeNothing)
{
    auto& h = makeHost();
    HostedEffect hosted (h);
    ChunkRecord record (200);
    const Bytes untouched = record.bytes();

    // A write before any size query is refused with -20008, and requests for another chunk id with
    // -20007; the record stays byte for byte as it was.
    EXPECT_EQ (hosted.slots.GetChunk (kElck, record.get()), -20008) << "no size asked for yet";
    EXPECT_EQ (hosted.slots.GetChunk (kJuce, record.get()), -20007);
    EXPECT_EQ (hosted.slots.SetChunk (kJuce, ChunkRecord::holding (defaultBody, kJuce).get()), -20007);
    EXPECT_EQ (record.bytes(), untouched);

    uint32_t size = 7;
    EXPECT_EQ (hosted.slots.GetChunkSize (kJuce, &size), -20007);
    // A failed size query still zeroes the size, and a bad index zeroes the id.
    EXPECT_EQ (size, 0u);
    AAX_CTypeID id = 7;
    EXPECT_EQ (hosted.slots.GetChunkIDFromIndex (1, &id), -20006);
    EXPECT_EQ (id, 0u);
}

TEST_F (EffectParameters, AChunkWhoseTextChangedLengthSinceItsSizeWasAskedIsNotWritten)
{
    auto& h = makeHost();
    HostedEffect hosted (h, Registers::nothing);
    // A text parameter, whose entry size depends on its current text.
    auto* name = new ValueParameter ("name", ValueParameter::Kind::text);
    name->textValue = "ab";
    hosted.effect.Registry().AddParameter (name);

    uint32_t size = 0;
    EXPECT_EQ (hosted.slots.GetChunkSize (kElck, &size), 0);
    // The record has 8 spare bytes, so the refusal below comes from the size that was asked for,
    // not from a lack of room.
    ChunkRecord record (size + 8);
    const Bytes untouched = record.bytes();

    name->textValue = "abcd";
    EXPECT_EQ (hosted.slots.GetChunk (kElck, record.get()), -20008);
    EXPECT_EQ (record.bytes(), untouched);

    name->textValue = "xyz"; // the same size again
    EXPECT_EQ (hosted.slots.GetChunk (kElck, record.get()), 0);
    // "ab" and "xyz" both pad to four bytes with their terminator, so the asked size fits again
    // and the write goes through.
    EXPECT_EQ (record.body(), marker + bytesOf ("r_name\0\0xyz\0"s));
}

TEST_F (EffectParameters, EveryValueKindIsWrittenReadBackAndCompared)
{
    auto& h = makeHost();
    HostedEffect hosted (h, Registers::nothing);
    auto add = [&] (const char* id, ValueParameter::Kind kind)
    {
        auto* parameter = new ValueParameter (id, kind);
        hosted.effect.Registry().AddParameter (parameter);
        return parameter;
    };
    // One parameter of each value kind; the kind decides the entry's prefix and value width.
    auto* count = add ("count", ValueParameter::Kind::int32);
    auto* flag = add ("flag", ValueParameter::Kind::boolean);
    auto* level = add ("level", ValueParameter::Kind::real64);
    auto* label = add ("label", ValueParameter::Kind::text);
    auto* opaque = add ("opaque", ValueParameter::Kind::none);
    count->intValue = -3;
    flag->boolValue = true;
    level->doubleValue = 0.25;
    label->textValue = "hi";

    auto record = hosted.writeChunk();
    // Integers and flags take four big-endian bytes, so -3 is written as FF FF FF FD; the double
    // takes eight bytes; text is written with its terminator and padded to four bytes; the kind
    // without a value writes no entry.
    EXPECT_EQ (record.body(), marker + bytesOf ("l_count\0"s) + Bytes ({ 0xFF, 0xFF, 0xFF, 0xFD }) + bytesOf ("l_flag\0\0"s) + Bytes ({ 0, 0, 0, 1 }) + bytesOf ("d_level\0"s) + quarter + bytesOf ("r_label\0hi\0\0"s));

    count->intValue = 9;
    flag->boolValue = false;
    level->doubleValue = 0.75;
    label->textValue = "other";
    // Every value differs now, so the comparison fails.
    EXPECT_FALSE (hosted.compare (record));

    EXPECT_EQ (hosted.slots.SetChunk (kElck, record.get()), 0);
    EXPECT_EQ (count->intValue, -3);
    EXPECT_TRUE (flag->boolValue);
    EXPECT_EQ (level->doubleValue, 0.25);
    EXPECT_EQ (label->textValue, "hi");
    // SetChunk restores each written kind and never writes the parameter that has no value.
    EXPECT_EQ (opaque->writes, 0);
    EXPECT_TRUE (hosted.compare (record));

    level->doubleValue = 0.25 + 1e-12;
    EXPECT_TRUE (hosted.compare (record)) << "doubles compare as floats";
    flag->boolValue = false;
    EXPECT_FALSE (hosted.compare (record));
}

TEST_F (EffectParameters, RestoringWithoutAutomationSetsTheValues)
{
    auto& h = makeHost (withoutAutomation());
    HostedEffect hosted (h);
    EXPECT_TRUE (hosted.effect.HasHostWrappers());
    EXPECT_EQ (hosted.effect.Registry().AutomationDelegate(), nullptr) << "no requests that nobody answers";

    const std::vector<double> saved { 0.0, 0.25, 0.5, 0.75, 1.0 };
    // saved covers all five plug-in parameters.
    hosted.setPlugInValues (saved);
    auto record = hosted.writeChunk();

    hosted.setPlugInValues ({ 1.0, 0.125, 0.125, 0.125, 0.125 });
    EXPECT_FALSE (hosted.compare (record));
    // Without automation, the restore sets the values directly.
    EXPECT_EQ (hosted.slots.SetChunk (kElck, record.get()), 0);

    EXPECT_EQ (hosted.plugInValues(), saved);
    EXPECT_TRUE (hosted.compare (record));
}

TEST_F (EffectParameters, RestoringWithAutomationAsksTheHostWhichAnswersWithTheValues)
{
    auto& h = makeHost();
    HostedEffect hosted (h);
    const std::vector<double> saved { 0.0, 0.25, 0.5, 0.75, 1.0 };
    hosted.setPlugInValues (saved);
    auto record = hosted.writeChunk();

    const std::vector<double> other { 1.0, 0.125, 0.125, 0.125, 0.125 };
    hosted.setPlugInValues (other);
    h.valueRequests.clear();
    // With automation, SetChunk only sends requests to the host.
    EXPECT_EQ (hosted.slots.SetChunk (kElck, record.get()), 0);
    EXPECT_EQ (hosted.plugInValues(), other) << "nothing changes before the host answers";

    const std::vector<std::pair<std::string, double>> requests { { "dbEnable", 0.0 }, { "dbMain", 0.25 }, { "dbWarmth", 0.5 }, { "dbOutput", 0.75 }, { "dbMonitor", 1.0 } };
    // One request per chunk entry, in chunk order.
    EXPECT_EQ (h.valueRequests, requests) << "the bypass is not in the chunk";

    // Answering the requests applies the values, after which the chunk compares equal.
    answerRequests (h, hosted.slots);
    EXPECT_EQ (hosted.plugInValues(), saved);
    EXPECT_TRUE (hosted.compare (record));
}

TEST_F (EffectParameters, RestoringKeepsTheReadablePrefixOfABrokenBody)
{
    const std::vector<double> saved { 0.0, 0.25, 0.5, 0.75, 1.0 };
    const double other = 0.125;

    // Each entry takes 20 bytes after the marker.
    const struct
    {
        const char* name;
        std::function<Bytes (const Bytes&)> broken;
        size_t restored;
    } cases[] = {
        { "whole", [] (const Bytes& b)
          { return b; },
          5 },
        { "last byte missing", [] (const Bytes& b)
          { return Bytes (b.begin(), b.end() - 1); },
          4 },
        { "first entry only", [] (const Bytes& b)
          { return Bytes (b.begin(), b.begin() + 24); },
          1 },
        { "first value cut", [] (const Bytes& b)
          { return Bytes (b.begin(), b.begin() + 23); },
          0 },
        { "marker only", [] (const Bytes& b)
          { return Bytes (b.begin(), b.begin() + 4); },
          0 },
        { "nothing", [] (const Bytes&)
          { return Bytes(); },
          0 },
        { "another marker", [] (const Bytes& b)
          { auto c = b; c[3] = 0; return c; },
          0 },
        { "bytes after the end", [] (const Bytes& b)
          { return b + Bytes { 0, 'd', 'x' } + bytesOf ("l_dbMain\0\0\0\0"s) + Bytes { 0xFF, 0xFF }; },
          5 },
        { "a second entry of a name", [] (const Bytes& b)
          { return b + bytesOf ("d_dbMain\0\0\0\0"s) + Bytes (8, 0); },
          5 },
    };

    auto& h = makeHost (withoutAutomation());
    Bytes body;

    {
        // The body is written by an effect in its own scope, so each case then starts from a
        // freshly made effect.
        HostedEffect hosted (h);
        hosted.setPlugInValues (saved);
        body = hosted.writeChunk().body();
    }

    for (const auto& c : cases)
    {
        {
            HostedEffect hosted (h);
            hosted.setPlugInValues (std::vector<double> (5, other));
            auto record = ChunkRecord::holding (c.broken (body));
            EXPECT_EQ (hosted.slots.SetChunk (kElck, record.get()), 0);

            std::vector<double> expected (5, other);
            // The first restored values come from saved; the rest stay at 0.125.
            std::copy (saved.begin(), saved.begin() + long (c.restored), expected.begin());
            EXPECT_EQ (hosted.plugInValues(), expected) << c.name;
        }

        // Each case's effect is released before the host's references are checked.
        EXPECT_EQ (h.heldReferences(), std::vector<std::string> {}) << c.name;
    }
}

TEST_F (EffectParameters, ComparingAChunk)
{
    auto& h = makeHost();

    {
        HostedEffect hosted (h);
        // An effect compares equal to its own chunk.
        auto own = hosted.writeChunk();
        EXPECT_TRUE (hosted.compare (own));

        auto juce = ChunkRecord::holding (Bytes { 0, 1, 2 }, kJuce);
        EXPECT_TRUE (hosted.compare (juce)) << "another chunk is not compared";

        auto cut = ChunkRecord::holding (Bytes (defaultBody.begin(), defaultBody.end() - 20));
        EXPECT_FALSE (hosted.compare (cut)) << "an entry missing";

        auto mainAsInteger = defaultBody;
        // Offset 24 is past the 4-byte marker and the first 20-byte entry, so it is the kind
        // prefix of dbMain's entry; changing it from 'd' to 'l' makes the entry another kind.
        mainAsInteger[24] = 'l';
        auto otherKind = ChunkRecord::holding (mainAsInteger);
        EXPECT_FALSE (hosted.compare (otherKind)) << "an entry of another kind";

        auto warmthNaN = defaultBody;
        const auto warmth = bytesOf ("d_dbWarmth\0\0"s);
        // Finds dbWarmth's name field and overwrites the eight value bytes after it.
        const auto at = std::search (warmthNaN.begin(), warmthNaN.end(), warmth.begin(), warmth.end()) + static_cast<std::ptrdiff_t> (warmth.size());
        std::copy_n (Bytes { 0x7F, 0xF8, 0, 0, 0, 0, 0, 0 }.begin(), 8, at);
        auto withNaN = ChunkRecord::holding (warmthNaN);
        EXPECT_FALSE (hosted.compare (withNaN)) << "a value that is not a number equals nothing";

        // A NaN update leaves dbWarmth as it was.
        EXPECT_EQ (hosted.slots.UpdateParameterNormalizedValue ("dbWarmth", nan, AAX_eUpdateSource_Parameter), 0);
        EXPECT_TRUE (hosted.compare (own)) << "a NaN from the host leaves the value";
    }

    // An effect without parameters compares any body as equal, even three bytes with no marker.
    HostedEffect empty (h, Registers::nothing);
    auto garbage = ChunkRecord::holding (Bytes { 9, 9, 9 });
    EXPECT_TRUE (empty.compare (garbage)) << "no parameters";
}

//==============================================================================
namespace
{
/** A host's thread that stays: it runs each task it is handed, one at a time, while the caller
    waits for it.
*/
class HostThread
{
public:
    // The thread is started from the initializer list; mThread is declared last, so the lock, the
    // condition and the flag already exist when serve starts.
    HostThread()
        : mThread ([this]
                   { serve(); })
    {
    }

    // An empty task tells serve to stop; run returns once serve has taken it, and then the thread
    // is joined.
    ~HostThread()
    {
        run (nullptr);
        mThread.join();
    }

    // Hands over the task and blocks until serve clears mPending, so each task runs on the worker
    // thread and finishes before run returns; the wait releases the lock, which lets serve run the
    // task.
    void run (std::function<void()> task)
    {
        std::unique_lock<std::mutex> lock (mLock);
        mTask = std::move (task);
        mPending = true;
        mChanged.notify_all();
        mChanged.wait (lock, [this]
                       { return ! mPending; });
    }

private:
    void serve()
    {
        // The lock is held while a task runs and is released only inside the waits.
        std::unique_lock<std::mutex> lock (mLock);

        for (bool more = true; more;)
        {
            mChanged.wait (lock, [this]
                           { return mPending; });
            // An empty task ends the loop, but the loop still clears mPending and notifies
            // afterwards, so the destructor's run returns.
            more = static_cast<bool> (mTask);

            if (more)
                mTask();

            mPending = false;
            mChanged.notify_all();
        }
    }

    std::mutex mLock;
    std::condition_variable mChanged;
    std::function<void()> mTask;
    bool mPending = false;
    std::thread mThread;
};
} // namespace

TEST_F (EffectParameters, GetChunkWritesWhatGetChunkSizeToldTheSameThread)
{
    auto& h = makeHost();
    HostedEffect hosted (h, Registers::nothing);
    auto* label = new ValueParameter ("label", ValueParameter::Kind::text);
    hosted.effect.Registry().AddParameter (label);
    // Bodies for "ab" and "abcdefgh": the longer text needs eight more bytes.
    const Bytes shortBody = marker + bytesOf ("r_label\0ab\0\0"s);
    const Bytes longBody = marker + bytesOf ("r_label\0abcdefgh\0\0\0\0"s);

    HostThread worker;
    uint32_t workerSize = 0;
    label->textValue = "ab";
    // The worker thread asks for the size while the text is short.
    worker.run ([&]
                { EXPECT_EQ (hosted.slots.GetChunkSize (kElck, &workerSize), 0); });
    ASSERT_EQ (workerSize, shortBody.size());

    // The main thread asks while the text is longer: the worker's record still has room only
    // for the body that it was told of.
    label->textValue = "abcdefgh";
    uint32_t mainSize = 0;
    EXPECT_EQ (hosted.slots.GetChunkSize (kElck, &mainSize), 0);
    ASSERT_EQ (mainSize, longBody.size());

    ChunkRecord workerRecord (workerSize);
    ChunkRecord mainRecord (mainSize);
    const Bytes untouchedWorkerRecord = workerRecord.bytes();
    const Bytes untouchedMainRecord = mainRecord.bytes();
    AAX_Result written = 1;

    worker.run ([&]
                { written = hosted.slots.GetChunk (kElck, workerRecord.get()); });
    // The worker's write is refused because the current text no longer matches the size that
    // thread was told, even though the main thread asked for the current size.
    EXPECT_EQ (written, -20008);
    EXPECT_EQ (workerRecord.bytes(), untouchedWorkerRecord);
    // The main thread's own size query matches the current text, so its write succeeds.
    EXPECT_EQ (hosted.slots.GetChunk (kElck, mainRecord.get()), 0);
    EXPECT_EQ (mainRecord.body(), longBody);

    // "xy" has the length the worker was told, so the worker's write now succeeds, while the main
    // thread's second write no longer matches its asked size and is refused.
    label->textValue = "xy";
    worker.run ([&]
                { written = hosted.slots.GetChunk (kElck, workerRecord.get()); });
    EXPECT_EQ (written, 0);
    EXPECT_EQ (workerRecord.body(), marker + bytesOf ("r_label\0xy\0\0"s));
    ChunkRecord secondMainRecord (mainSize);
    EXPECT_EQ (hosted.slots.GetChunk (kElck, secondMainRecord.get()), -20008);
    EXPECT_EQ (secondMainRecord.bytes(), untouchedMainRecord);

    // Threads that asked and ended leave nothing that a thread started later, whatever id it
    // gets, could write by.
    for (int round = 0; round < 20; ++round)
    {
        std::thread ([&]
                     {
            uint32_t size = 0;
            EXPECT_EQ (hosted.slots.GetChunkSize (kElck, &size), 0); })
            .join();

        ChunkRecord record (shortBody.size());
        const Bytes untouched = record.bytes();
        std::thread ([&]
                     { written = hosted.slots.GetChunk (kElck, record.get()); })
            .join();
        EXPECT_EQ (written, -20008) << "round " << round;
        EXPECT_EQ (record.bytes(), untouched) << "round " << round;
    }
}

TEST_F (EffectParameters, ChunkCallsOnSeveralThreadsEachGetAConsistentAnswer)
{
    auto& h = makeHost (withoutAutomation());
    // Without automation, so that restores apply at once and saves see them.
    HostedEffect hosted (h);

    // Two states that differ in every value, so that no mixture of them is either; the switches
    // only off or on.
    const std::vector<double> first { 0.0, 0.25, 0.25, 0.75, 0.0 };
    const std::vector<double> second { 1.0, 0.5, 0.75, 0.25, 1.0 };
    // Takes the first split values from head and the rest from tail: mixture (first, second, 2) is
    // { 0.0, 0.25, 0.75, 0.25, 1.0 }.
    auto mixture = [&] (const std::vector<double>& head, const std::vector<double>& tail, size_t split)
    {
        std::vector<double> mixed (tail);
        std::copy (head.begin(), head.begin() + long (split), mixed.begin());
        return mixed;
    };
    // Writing a body changes the effect's values, so after building the four bodies the values are
    // reset to first.
    auto bodyOf = [&] (const std::vector<double>& values)
    {
        hosted.setPlugInValues (values);
        return hosted.writeChunk().body();
    };

    const Bytes firstBody = bodyOf (first);
    const Bytes secondBody = bodyOf (second);
    // Two bodies that mix the two states, used to check that the comparers never call a mixture
    // equal.
    const std::vector<Bytes> mixedBodies { bodyOf (mixture (first, second, 2)), bodyOf (mixture (second, first, 3)) };
    hosted.setPlugInValues (first);

    // rounds is even, so the restorer's last round, 499, is odd and restores first, which the
    // final check relies on.
    constexpr int rounds = 500;
    std::atomic<int> saved { 0 };
    std::atomic<bool> started { false };
    std::vector<std::thread> threads;
    // Every thread spins here until started is set, so that their calls overlap.
    auto awaitStart = [&]
    {
        while (! started)
            std::this_thread::yield();
    };

    // A restore, two saves and two comparisons at a time.
    threads.emplace_back ([&]
                          {
        auto firstRecord = ChunkRecord::holding (firstBody);
        auto secondRecord = ChunkRecord::holding (secondBody);
        awaitStart();

        for (int round = 0; round < rounds; ++round)
            EXPECT_EQ (hosted.slots.SetChunk (kElck, (round % 2 == 0 ? secondRecord : firstRecord).get()), 0); });

    for (int saver = 0; saver < 2; ++saver)
        threads.emplace_back ([&]
                              {
            awaitStart();

            for (int round = 0; round < rounds; ++round)
            {
                uint32_t size = 0;
                ASSERT_EQ (hosted.slots.GetChunkSize (kElck, &size), 0);
                // Both states write the same entries with the same widths, so every size matches
                // firstBody.
                ASSERT_EQ (size, firstBody.size());
                ChunkRecord record (size);
                ASSERT_EQ (hosted.slots.GetChunk (kElck, record.get()), 0);
                // The record's own size field must match the size that was asked for.
                ASSERT_EQ (record.get()->fSize, int32_t (size));

                const Bytes body = record.body();
                // A save must be one whole state, never part of each.
                ASSERT_TRUE (body == firstBody || body == secondBody) << "a mixture of two states saved";
                ++saved;
            } });

    for (int comparer = 0; comparer < 2; ++comparer)
        threads.emplace_back ([&]
                              {
            auto firstRecord = ChunkRecord::holding (firstBody);
            std::vector<ChunkRecord> mixedRecords;

            for (const auto& body : mixedBodies)
                mixedRecords.push_back (ChunkRecord::holding (body));

            awaitStart();

            for (int round = 0; round < rounds; ++round)
            {
                // The result is ignored, because the state may be either one at this moment.
                hosted.compare (firstRecord);

                for (auto& record : mixedRecords)
                    ASSERT_FALSE (hosted.compare (record)) << "a mixture of two states compared equal";
            } });

    started = true;

    for (auto& thread : threads)
        thread.join();

    // Every save in both saver threads completed.
    EXPECT_EQ (saved, 2 * rounds);

    // The last restore left the first state, whole.
    EXPECT_EQ (hosted.plugInValues(), first);
    auto record = hosted.writeChunk();
    EXPECT_EQ (record.body(), firstBody);
    EXPECT_TRUE (hosted.compare (record));
}

//==============================================================================
TEST_F (EffectParameters, ThePreviewNotificationNeedsFourBytesAndAPreviewParameter)
{
    const int32_t on = 1;
    const int64_t wide = 1;

    const struct
    {
        const char* name;
        AAX_CTypeID type;
        const void* data;
        uint32_t size;
        bool previewing;
    } cases[] = {
        { "four bytes", AAX_eNotificationEvent_ASPreviewState, &on, 4, true },
        { "more bytes", AAX_eNotificationEvent_ASPreviewState, &wide, 8, true },
        { "three bytes", AAX_eNotificationEvent_ASPreviewState, &on, 3, false },
        { "no data", AAX_eNotificationEvent_ASPreviewState, nullptr, 4, false },
        { "another notification", AAX_eNotificationEvent_ASProcessingState, &on, 4, false },
    };

    auto& h = makeHost();

    for (const auto& c : cases)
    {
        HostedEffect hosted (h);
        // Before PreviewID exists, the notification is still answered with 0.
        EXPECT_EQ (hosted.slots.NotificationReceived (c.type, c.data, c.size), 0) << "without a preview parameter";

        auto* preview = new ValueParameter ("PreviewID", ValueParameter::Kind::boolean);
        hosted.effect.Registry().AddParameter (preview);
        EXPECT_EQ (hosted.slots.NotificationReceived (c.type, c.data, c.size), 0);
        EXPECT_EQ (preview->boolValue, c.previewing) << c.name;
    }
}

TEST_F (EffectParameters, APageTableReachesTheHookOnlyWhenItOffersItsInterface)
{
    const struct
    {
        int versions;
        bool given;
        int32_t result;
    } cases[] = { { 2, false, 0 }, { 2, true, -20009 }, { 1, true, -20009 }, { 0, true, 0 } };

    for (const auto& c : cases)
    {
        HostOptions options;
        options.pageTableVersions = c.versions;
        auto& h = makeHost (options);
        HostedEffect hosted (h);

        // The host makes a page table only for the cases that give one.
        auto* pageTable = c.given ? reinterpret_cast<IACFUnknown*> (h.create (ids::pageTableClass, ids::unknown).facet) : nullptr;
        EXPECT_EQ (callSlot<int32_t> (hosted.primary(), 50, uint32_t (1), uint32_t (2), static_cast<const void*> (nullptr), pageTable), c.result)
            << c.versions << " versions";
        // In every case the host records no call on the page table.
        EXPECT_EQ (h.callsTo ("pageTable"), std::vector<std::string> {});

        hosted.release (true);
        // After release the host holds no references, even in the cases where it made a page
        // table.
        EXPECT_EQ (h.heldReferences(), std::vector<std::string> {});
    }
}
