/*
 * Tests the run-time wrappers (AAX_VController, AAX_VTransport, AAX_VAutomationDelegate and
 * AAX_VPageTable) against fake hosts that offer from none to three versions of each interface. A
 * forwarding table drives a parameterized test. For each version count, a call either reaches the
 * host slot it is recorded on and returns the host's answer, or returns a fixed result without
 * calling the host. Other tests check the references the controller holds and page-table creation
 * through its four variants. Another tests slot forwarding for each page-table version. Every test
 * checks that no host reference stays held.
 */
#include "TestSupport.h"

#include "AAX_VAutomationDelegate.h"
#include "AAX_VController.h"
#include "AAX_VPageTable.h"
#include "AAX_VTransport.h"

#include <algorithm>
#include <memory>

using namespace fakehost;

namespace
{
/** The wrappers on one host, as the effect-parameters object makes them when it connects. */
struct Wrappers
{
    // All three wrappers connect to the same host unknown; the test builds them in an inner scope
    // so their references are given back before it checks.
    explicit Wrappers (IACFUnknown* hostUnknown)
        : controller (hostUnknown)
        , transport (hostUnknown)
        , automation (hostUnknown)
    {
    }

    AAX_VController controller;
    AAX_VTransport transport;
    AAX_VAutomationDelegate automation;
};

// Only its address is used, as an opaque pointer argument whose recorded text is markerText.
const int marker = 0;
const uint8_t packetBytes[] = { 0x01, 0xAB };
// Out values for calls that write an answer; being globals gives them fixed addresses, whose texts
// are computed once below.
int64_t answerValue = 0;
AAX_CBoolean answerByte = 0;

// One forwarded call and its expected outcome on hosts with and without the interface version it
// needs.
struct Forwarding
{
    const char* name;
    // Makes the call through the wrappers and returns its result.
    std::function<AAX_Result (Wrappers&)> call;
    // The name under which the fake host records the call.
    const char* object;
    int version; // of the host interface that the call needs
    int missing; // the answer without that version
    // Expected recording: the host slot number with the arguments as the host received them.
    std::string hostCall;
    // The host's answer, usually 1000 plus the slot (slot 3 answers 1003); PostPacket expects 0.
    int32_t hostResult;
};

// Lets GoogleTest print a failing parameter by its case name.
void PrintTo (const Forwarding& c, std::ostream* os)
{
    *os << c.name;
}

const std::string markerText = describe (&marker);
const std::string answerValueText = describe (&answerValue);
const std::string answerByteText = describe (&answerByte);

// Not every wrapper slot maps to the host slot of the same number. Controller Reserved11 and
// Reserved12 both reach host slot 20, Reserved11 with a null and a 0 added, and Reserved16–18
// reach slots 18, 16 and 17. Calls needing version 1 answer -20004 without it; later versions
// answer -20009.
const Forwarding forwardings[] = {
    // The controller.
    { "ControllerSlot1", [] (Wrappers& w)
      { return w.controller.Reserved1(); },
      "controller", 1, -20004, "3()", 1003 },
    { "GetSampleRate", [] (Wrappers& w)
      { return w.controller.GetSampleRate (nullptr); },
      "controller", 1, -20004, "4(null)", 1004 },
    { "GetInputStemFormat", [] (Wrappers& w)
      { return w.controller.GetInputStemFormat (nullptr); },
      "controller", 1, -20004, "5(null)", 1005 },
    { "GetOutputStemFormat", [] (Wrappers& w)
      { return w.controller.GetOutputStemFormat (nullptr); },
      "controller", 1, -20004, "6(null)", 1006 },
    { "ControllerSlot5", [] (Wrappers& w)
      { return w.controller.Reserved5(); },
      "controller", 1, -20004, "7()", 1007 },
    { "ControllerSlot6", [] (Wrappers& w)
      { return w.controller.Reserved6(); },
      "controller", 1, -20004, "8()", 1008 },
    { "ControllerSlot7", [] (Wrappers& w)
      { return w.controller.Reserved7(); },
      "controller", 1, -20004, "9()", 1009 },
    { "SetSignalLatency", [] (Wrappers& w)
      { return w.controller.SetSignalLatency (64); },
      "controller", 1, -20004, "10(64)", 1010 },
    { "ControllerSlot9", [] (Wrappers& w)
      { return w.controller.Reserved9(); },
      "controller", 1, -20004, "11()", 1011 },
    { "PostPacket", [] (Wrappers& w)
      { return w.controller.PostPacket (7, packetBytes, 2); },
      "controller", 1, -20004, "12(7, 01 AB, 2)", 0 },
    { "ControllerSlot11AddsNullAndZero", [] (Wrappers& w)
      { return w.controller.Reserved11 (&marker); },
      "controller", 2, -20009, "20(" + markerText + ", null, 0)", 1020 },
    { "ControllerSlot12", [] (Wrappers& w)
      { return w.controller.Reserved12 (&marker, &marker, 9); },
      "controller", 2, -20009, "20(" + markerText + ", " + markerText + ", 9)", 1020 },
    { "ControllerSlot13", [] (Wrappers& w)
      { return w.controller.Reserved13(); },
      "controller", 1, -20004, "13()", 1013 },
    { "ControllerSlot14", [] (Wrappers& w)
      { return w.controller.Reserved14(); },
      "controller", 1, -20004, "14()", 1014 },
    { "ControllerSlot15", [] (Wrappers& w)
      { return w.controller.Reserved15(); },
      "controller", 1, -20004, "15()", 1015 },
    { "ControllerSlot16ReachesHostSlot18", [] (Wrappers& w)
      { return w.controller.Reserved16(); },
      "controller", 1, -20004, "18()", 1018 },
    { "ControllerSlot17ReachesHostSlot16", [] (Wrappers& w)
      { return w.controller.Reserved17(); },
      "controller", 1, -20004, "16()", 1016 },
    { "ControllerSlot18ReachesHostSlot17", [] (Wrappers& w)
      { return w.controller.Reserved18(); },
      "controller", 1, -20004, "17()", 1017 },
    { "ControllerSlot19", [] (Wrappers& w)
      { return w.controller.Reserved19(); },
      "controller", 1, -20004, "19()", 1019 },
    { "ControllerSlot20", [] (Wrappers& w)
      { return w.controller.Reserved20(); },
      "controller", 2, -20009, "21()", 1021 },
    { "ControllerSlot21", [] (Wrappers& w)
      { return w.controller.Reserved21 (&answerValue); },
      "controller", 2, -20009, "22(" + answerValueText + ")", 1022 },
    { "ControllerSlot22", [] (Wrappers& w)
      { return w.controller.Reserved22(); },
      "controller", 2, -20009, "23()", 1023 },
    { "ControllerSlot23", [] (Wrappers& w)
      { return w.controller.Reserved23(); },
      "controller", 3, -20009, "24()", 1024 },
    { "GetIsAudioSuite", [] (Wrappers& w)
      { return w.controller.GetIsAudioSuite (&answerByte); },
      "controller", 3, -20009, "25(" + answerByteText + ")", 1025 },
    // The transport.
    { "GetCurrentTempo", [] (Wrappers& w)
      { return w.transport.GetCurrentTempo (nullptr); },
      "transport", 1, -20004, "3(null)", 1003 },
    { "GetCurrentMeter", [] (Wrappers& w)
      { return w.transport.GetCurrentMeter (nullptr, nullptr); },
      "transport", 1, -20004, "4(null, null)", 1004 },
    { "IsTransportPlaying", [] (Wrappers& w)
      { return w.transport.IsTransportPlaying (nullptr); },
      "transport", 1, -20004, "5(null)", 1005 },
    { "GetCurrentTickPosition", [] (Wrappers& w)
      { return w.transport.GetCurrentTickPosition (nullptr); },
      "transport", 1, -20004, "6(null)", 1006 },
    { "GetCurrentLoopPosition", [] (Wrappers& w)
      { return w.transport.GetCurrentLoopPosition (nullptr, nullptr, nullptr); },
      "transport", 1, -20004, "7(null, null, null)", 1007 },
    { "GetCurrentNativeSampleLocation", [] (Wrappers& w)
      { return w.transport.GetCurrentNativeSampleLocation (nullptr); },
      "transport", 1, -20004, "8(null)", 1008 },
    { "GetCustomTickPosition", [] (Wrappers& w)
      { return w.transport.GetCustomTickPosition (nullptr, 48000); },
      "transport", 1, -20004, "9(null, 48000)", 1009 },
    { "GetBarBeatPosition", [] (Wrappers& w)
      { return w.transport.GetBarBeatPosition (nullptr, nullptr, nullptr, -5); },
      "transport", 1, -20004, "10(null, null, null, -5)", 1010 },
    { "TransportSlot9", [] (Wrappers& w)
      { return w.transport.Reserved9(); },
      "transport", 1, -20004, "11()", 1011 },
    { "TransportSlot10", [] (Wrappers& w)
      { return w.transport.Reserved10(); },
      "transport", 1, -20004, "12()", 1012 },
    { "GetTimelineSelectionStartPosition", [] (Wrappers& w)
      { return w.transport.GetTimelineSelectionStartPosition (nullptr); },
      "transport", 2, -20009, "13(null)", 1013 },
    { "GetTimeCodeInfo", [] (Wrappers& w)
      { return w.transport.GetTimeCodeInfo (nullptr, nullptr); },
      "transport", 2, -20009, "14(null, null)", 1014 },
    { "TransportSlot13", [] (Wrappers& w)
      { return w.transport.Reserved13(); },
      "transport", 2, -20009, "15()", 1015 },
    { "TransportSlot14", [] (Wrappers& w)
      { return w.transport.Reserved14(); },
      "transport", 2, -20009, "16()", 1016 },
    { "TransportSlot15", [] (Wrappers& w)
      { return w.transport.Reserved15(); },
      "transport", 3, -20009, "17()", 1017 },
    // Automation.
    { "AttachId", [] (Wrappers& w)
      { return w.automation.AttachId ("id"); },
      "automation", 1, -20004, "3(id)", 1003 },
    { "DetachId", [] (Wrappers& w)
      { return w.automation.DetachId ("id"); },
      "automation", 1, -20004, "4(id)", 1004 },
    { "RequestValue", [] (Wrappers& w)
      { return w.automation.RequestValue ("id", 0.25); },
      "automation", 1, -20004, "5(id, 0.25)", 1005 },
    { "PostValue", [] (Wrappers& w)
      { return w.automation.PostValue ("id", 0.5); },
      "automation", 1, -20004, "6(id, 0.5)", 1006 },
    { "BeginTouch", [] (Wrappers& w)
      { return w.automation.BeginTouch ("id"); },
      "automation", 1, -20004, "7(id)", 1007 },
    { "EndTouch", [] (Wrappers& w)
      { return w.automation.EndTouch ("id"); },
      "automation", 1, -20004, "8(id)", 1008 },
    { "AutomationSlot7", [] (Wrappers& w)
      { return w.automation.Reserved7(); },
      "automation", 1, -20004, "9()", 1009 },
};

/** Hosts that offer the first `versions` versions of every run-time interface (0: none). */
HostOptions offering (int versions)
{
    // With 0, the host offers no controller, transport or automation; automation has a single
    // version, so any positive count offers it.
    HostOptions options;
    options.controllerVersions = versions;
    options.transportVersions = versions;
    options.automation = versions > 0;
    return options;
}

class RuntimeForwarding : public WithHost
    , public ::testing::WithParamInterface<Forwarding>
{
};

// Shared by both parameterized suites to name instances after their cases.
template <typename Case>
std::string caseName (const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}
} // namespace

// Runs one forwarding against hosts with 0 to 3 versions. For GetIsAudioSuite, which needs version
// 3, only the last pass records "25(...)" and gets 1025; the other passes get -20009 and record
// nothing.
TEST_P (RuntimeForwarding, ReachesItsHostSlotOrAnswersTheMissingResult)
{
    const auto& c = GetParam();

    for (int versions = 0; versions <= 3; ++versions)
    {
        SCOPED_TRACE ("host versions " + std::to_string (versions));
        // A new host each pass keeps recorded calls and references from earlier passes out of the
        // checks.
        FakeHost h (offering (versions));
        {
            Wrappers wrappers (h.unknown());
            const bool offered = c.version <= versions;

            EXPECT_EQ (c.call (wrappers), offered ? c.hostResult : c.missing);
            EXPECT_EQ (h.callsTo (c.object), offered ? std::vector<std::string> { c.hostCall } : std::vector<std::string> {});
        }
        // Checked after the wrappers' scope, so it shows that destroying them gives back each
        // reference they took.
        EXPECT_EQ (h.heldReferences(), std::vector<std::string> {});
        EXPECT_EQ (h.faults, std::vector<std::string> {});
    }
}

INSTANTIATE_TEST_SUITE_P (Operations, RuntimeForwarding, ::testing::ValuesIn (forwardings), caseName<Forwarding>);

using RuntimeWrappers = WithHost;

// With only version 1, the version-2 and version-3 calls still write 0 into their out values (77
// and 9 become 0) besides returning -20009.
TEST_F (RuntimeWrappers, MissingVersionsWriteZeroWhereAnAnswerIsRead)
{
    auto& h = makeHost (offering (1));
    AAX_VController controller (h.unknown());

    int64_t value = 77;
    AAX_CBoolean isAudioSuite = 9;
    EXPECT_EQ (controller.Reserved21 (&value), -20009);
    EXPECT_EQ (controller.GetIsAudioSuite (&isAudioSuite), -20009);
    EXPECT_EQ (value, 0);
    EXPECT_EQ (isAudioSuite, 0);
}

// The controller holds exactly one reference to each of the six host interfaces it connects to and
// gives all of them back when destroyed.
TEST_F (RuntimeWrappers, TheControllerHoldsOneReferenceToEachOfSixHostInterfaces)
{
    auto& h = makeHost();
    {
        AAX_VController controller (h.unknown());
        EXPECT_EQ (h.heldReferences(), (std::vector<std::string> { "factory.factory: 1", "controller.V1: 1", "controller.V2: 1", "controller.V3: 1",
                                                                   "pageTableController.V1: 1", "pageTableController.V2: 1" }));
    }
    EXPECT_EQ (h.heldReferences(), std::vector<std::string> {});
}

// Of the four factory offers, only otherSuccess yields a page table and a created host table; for
// the others, creation returns null and nothing is left held.
TEST_F (RuntimeWrappers, OnlyAFailedFactoryQueryLeavesTheFactoryOut)
{
    for (const auto offer : { Offer::no, Offer::failureWithObject, Offer::successWithoutObject, Offer::otherSuccess })
    {
        HostOptions options;
        options.componentFactory = offer;
        FakeHost h (options);
        {
            AAX_VController controller (h.unknown());
            // The table is deleted before the controller, which is declared earlier in the scope.
            std::unique_ptr<AAX_IPageTable> table (controller.CreatePageTableA (1, 2, 3, 4, 5));

            EXPECT_EQ (table != nullptr, offer == Offer::otherSuccess) << int (offer);
            EXPECT_EQ (h.objectsCreated ("pageTable#"), offer == Offer::otherSuccess ? 1 : 0) << int (offer);
        }
        EXPECT_EQ (h.heldReferences(), std::vector<std::string> {}) << int (offer);
        EXPECT_EQ (h.faults, std::vector<std::string> {}) << int (offer);
    }
}

// On a null host, calls return fixed results: -20004, null for page-table creation, -20009 and
// false for the page table's slot and first version. Destroying the wrappers must cope with
// holding nothing.
TEST_F (RuntimeWrappers, WrappersOnANullHostHoldAndReleaseNothing)
{
    Wrappers wrappers (nullptr);
    AAX_VPageTable table (nullptr);

    EXPECT_EQ (wrappers.controller.GetSampleRate (nullptr), -20004);
    EXPECT_EQ (wrappers.controller.CreatePageTableC (1, 2, 3, 4, 5, 6, 7), nullptr);
    EXPECT_EQ (wrappers.transport.GetCurrentTempo (nullptr), -20004);
    EXPECT_EQ (wrappers.automation.AttachId ("id"), -20004);
    EXPECT_EQ (table.Reserved1(), -20009);
    EXPECT_FALSE (table.HasFirstVersion());
}

//==============================================================================
namespace
{
using Creation = std::function<AAX_IPageTable*(const AAX_VController&)>;

// One page-table creation: how the host is changed, which variant creates it, whether a table
// results and the calls the page-table controller records.
struct PageTableCase
{
    const char* name;
    std::function<void (HostOptions&)> host;
    Creation create;
    bool created;
    std::vector<std::string> controllerCalls;
};

void PrintTo (const PageTableCase& c, std::ostream* os)
{
    *os << c.name;
}

const Creation createA = [] (const AAX_VController& c)
{ return c.CreatePageTableA (1, 2, 3, 4, 5); };

// Values above 32 bits (1ull << 40 is 1099511627776) show in the recorded text that the 64-bit
// arguments reach the host unnarrowed.
const Creation createB = [] (const AAX_VController& c)
{ return c.CreatePageTableB (1ull << 40, 2, 3, 4); };

const Creation createC = [] (const AAX_VController& c)
{ return c.CreatePageTableC (1ull << 40, 2, 3, 4, 5, 6, 7); };

const Creation createD = [] (const AAX_VController& c)
{ return c.CreatePageTableD (1ull << 40, 2, 1ull << 41, 4, 5); };

// Variants A–D reach host slots 3–6. With only the first controller version, B still works while C
// does not. When the factory or the table creation fails, the controller is still called with a
// null table, and a controller error yields no table even though one was passed.
const PageTableCase pageTableCases[] = {
    { "A", [] (HostOptions&) {}, createA, true, { "3(1, 2, 3, 4, 5, pageTable#1.V2)" } },
    { "B", [] (HostOptions&) {}, createB, true, { "4(1099511627776, 2, 3, 4, pageTable#1.V2)" } },
    { "C", [] (HostOptions&) {}, createC, true, { "5(1099511627776, 2, 3, 4, 5, 6, 7, pageTable#1.V2)" } },
    { "D", [] (HostOptions&) {}, createD, true, { "6(1099511627776, 2, 2199023255552, 4, 5, pageTable#1.V2)" } },
    { "WithoutPageTableController", [] (HostOptions& o)
      { o.pageTableControllerVersions = 0; },
      createA,
      false,
      {} },
    { "SecondVariantWithoutSecondVersion", [] (HostOptions& o)
      { o.pageTableControllerVersions = 1; },
      createC,
      false,
      {} },
    { "FirstVariantWithFirstVersionOnly", [] (HostOptions& o)
      { o.pageTableControllerVersions = 1; },
      createB,
      true,
      { "4(1099511627776, 2, 3, 4, pageTable#1.V2)" } },
    { "WithoutFactory", [] (HostOptions& o)
      { o.componentFactory = Offer::no; },
      createA,
      false,
      { "3(1, 2, 3, 4, 5, null)" } },
    { "TableRefused", [] (HostOptions& o)
      { o.creations["pageTable"] = Offer::no; },
      createD,
      false,
      { "6(1099511627776, 2, 2199023255552, 4, 5, null)" } },
    { "TableDeliveredWithAFailure", [] (HostOptions& o)
      { o.creations["pageTable"] = Offer::failureWithObject; },
      createA,
      false,
      { "3(1, 2, 3, 4, 5, null)" } },
    { "TableDeliveredWithAnotherSuccess", [] (HostOptions& o)
      { o.creations["pageTable"] = Offer::otherSuccess; },
      createA,
      false,
      { "3(1, 2, 3, 4, 5, null)" } },
    { "ControllerFails", [] (HostOptions& o)
      { o.pageTableCreationResult = -20012; },
      createA,
      false,
      { "3(1, 2, 3, 4, 5, pageTable#1.V2)" } },
};

// Fixture combining the fake-host setup with the PageTableCase parameter.
class PageTableCreation : public WithHost
    , public ::testing::WithParamInterface<PageTableCase>
{
};
} // namespace

// A created table keeps only its own two references, and leaving the scope gives back every
// reference.
TEST_P (PageTableCreation, GivesBackEveryReferenceItDoesNotHandOn)
{
    const auto& c = GetParam();
    HostOptions options;
    c.host (options);
    auto& h = makeHost (options);

    {
        const AAX_VController controller (h.unknown());
        const std::unique_ptr<AAX_IPageTable> table (c.create (controller));

        EXPECT_EQ (table != nullptr, c.created);
        EXPECT_EQ (h.callsTo ("pageTableController"), c.controllerCalls);

        if (table != nullptr)
        {
            auto held = h.heldReferences();
            // Keeps only references whose text starts with "pageTable#"; rfind from position 0
            // tests that prefix.
            held.erase (std::remove_if (held.begin(), held.end(), [] (const std::string& r)
                                        { return r.rfind ("pageTable#", 0) != 0; }),
                        held.end());
            EXPECT_EQ (held, (std::vector<std::string> { "pageTable#1.V1: 1", "pageTable#1.V2: 1" })) << "the wrapper's own, the creation's given back";
        }
    }

    EXPECT_EQ (h.heldReferences(), std::vector<std::string> {});
}

INSTANTIATE_TEST_SUITE_P (Cases, PageTableCreation, ::testing::ValuesIn (pageTableCases), caseName<PageTableCase>);

// Page-table slots 1–9 need the first version and 10–17 the second. For example, slot 10 on a
// one-version table returns -20009 and records nothing, while with two versions it returns 1012
// and records "12()".
TEST_F (RuntimeWrappers, PageTablesForwardEachSlotToItsVersion)
{
    using Operation = AAX_Result (AAX_IPageTable::*)();
    const Operation operations[] = {
        &AAX_IPageTable::Reserved1, &AAX_IPageTable::Reserved2, &AAX_IPageTable::Reserved3, &AAX_IPageTable::Reserved4,
        &AAX_IPageTable::Reserved5, &AAX_IPageTable::Reserved6, &AAX_IPageTable::Reserved7, &AAX_IPageTable::Reserved8,
        &AAX_IPageTable::Reserved9, &AAX_IPageTable::Reserved10, &AAX_IPageTable::Reserved11, &AAX_IPageTable::Reserved12,
        &AAX_IPageTable::Reserved13, &AAX_IPageTable::Reserved14, &AAX_IPageTable::Reserved15, &AAX_IPageTable::Reserved16,
        &AAX_IPageTable::Reserved17
    };

    for (int versions = 1; versions <= 2; ++versions)
    {
        HostOptions options;
        options.pageTableVersions = versions;
        FakeHost h (options);
        {
            // A page table as the host hands one to the page-table hook, with whatever versions it has.
            AAX_VPageTable table (reinterpret_cast<IACFUnknown*> (h.create (ids::pageTableClass, ids::pageTable[0]).facet));
            EXPECT_TRUE (table.HasFirstVersion());

            int slot = 0;

            for (const auto operation : operations)
            {
                // The pre-increment makes slot count from 1 for the first operation.
                const bool offered = ++slot <= 9 || versions == 2;
                // Clearing before each operation leaves exactly that operation's recording to
                // compare.
                h.calls.clear();
                EXPECT_EQ ((table.*operation)(), offered ? 1002 + slot : -20009) << slot;
                EXPECT_EQ (h.callsTo ("pageTable#1"), offered ? std::vector<std::string> { std::to_string (slot + 2) + "()" } : std::vector<std::string> {}) << slot;
            }
        }
        EXPECT_EQ (h.heldReferences(), std::vector<std::string> {});
    }
}
