// What the plug-in tells a host when it registers: package, effect, components and their
// properties, and what it answers a host that cannot take it.

#include "TestHost.h"

#include "AAX_Enums.h"

#include <QuorvelIdentity.h>

#include <algorithm>
#include <set>

using namespace fakehost;

namespace
{
// Layout values for the components; the stereo value is also HostedPlugIn's default stem format.
constexpr int32_t mono = 0x00000001, stereo = 0x00010002;
constexpr int32_t manufacturerCode = 0x4D616E75; // 'Manu'

/** The calls to an object's slots, leaving out those of other slots. */
std::vector<std::string> callsToSlots (const FakeHost& host, const std::string& object, std::set<int> slots)
{
    std::vector<std::string> found;

    for (const auto& call : host.calls)
        if (call.object.compare (0, object.size(), object) == 0 && slots.count (call.slot) != 0)
            found.push_back (std::to_string (call.slot) + "(" + call.arguments + ")");

    return found;
}

std::string withoutPointer (std::string call)
{
    // "7(0x1234, 1)" becomes "7(procedure, 1)"
    const auto open = call.find ('('), comma = call.find (',');
    // The call must contain a comma after the pointer; everything from the comma on is kept as it
    // is.
    return call.substr (0, open + 1) + "procedure" + call.substr (comma);
}
} // namespace

TEST (Registration, DescribesThePackageTheEffectAndOneComponentPerLayout)
{
    FakeHost host (playingHost());
    void* definition = nullptr;
    ASSERT_EQ (plugIn().registerPlugin (host.unknown(), &definition), 0);
    ASSERT_NE (definition, nullptr);
    // The handed-out definition is released so the host's reference ledger is back at baseline
    // when checked at the end.
    host.releaseHandedOut (definition);

    const std::string name = QuorvelIdentity::name;
    const auto collection = callsToSlots (host, "collection", { 8, 9, 10 });
    const std::vector<std::string> package { "8(" + std::string (QuorvelIdentity::manufacturer) + ")", "9(" + name + ")", "9(" + name + ")",
                                             "10(" + std::to_string (QuorvelIdentity::versionCode) + ")" };
    // Exact vector equality pins order and count: the name is written twice through slot 9,
    // between manufacturer and version.
    EXPECT_EQ (collection, package);
    EXPECT_EQ (QuorvelIdentity::versionCode, 0x10006);

    const auto effects = callsToSlots (host, "collection", { 7 });
    ASSERT_EQ (effects.size(), 1u);
    // rfind with position 0 is a starts-with test, so the remaining arguments after the descriptor
    // name are not compared.
    EXPECT_EQ (effects[0].rfind ("7(" + std::string (QuorvelIdentity::bundleId) + ", effectDescriptor#1", 0), 0u) << effects[0];

    const std::vector<std::string> names { "4(" + name + ")" }, category { "5(2)" };
    EXPECT_EQ (callsToSlots (host, "effectDescriptor", { 4 }), names);
    EXPECT_EQ (callsToSlots (host, "effectDescriptor", { 5 }), category);

    // The GUI object's factory first, then the effect-parameters object's.
    std::vector<std::string> procedures;
    for (const auto& call : callsToSlots (host, "effectDescriptor", { 7 }))
        procedures.push_back (withoutPointer (call));
    // The pointer differs on each load, so it is replaced by a fixed word before comparing; the
    // order of the two registrations is checked.
    EXPECT_EQ (procedures, (std::vector<std::string> { "7(procedure, 1)", "7(procedure, 0)" }));
    EXPECT_NE (host.procedures[0], nullptr);
    EXPECT_NE (host.procedures[1], nullptr);

    // Mono to mono and stereo to stereo, each added to the effect and processed natively.
    ASSERT_EQ (host.components.size(), 2u);
    EXPECT_EQ (callsToSlots (host, "effectDescriptor", { 3 }).size(), 2u);
    std::set<int32_t> nativeIds;

    for (size_t i = 0; i < host.components.size(); ++i)
    {
        const auto& component = host.components[i];
        SCOPED_TRACE (component.name);
        // Components register mono first and stereo second.
        const int32_t layout = i == 0 ? mono : stereo;

        ASSERT_NE (component.properties, "null");
        const auto& map = host.propertyMapNamed (component.properties);
        EXPECT_NE (component.processProcedure, nullptr);
        // Both components share one process procedure.
        EXPECT_EQ (component.processProcedure, host.components[0].processProcedure);

        // The whole list: the ids that the framework's wrapper adds for this plug-in.
        auto expected = std::map<int32_t, int32_t> {
            { AAX_eProperty_ManufacturerID, manufacturerCode },
            { AAX_eProperty_ProductID, QuorvelIdentity::pluginCodeNumber },
            { AAX_eProperty_CanBypass, 1 },
            { 51, layout },
            { 52, layout },
            { AAX_eProperty_PlugInID_Native, map.values.count (13) != 0 ? map.values.at (13) : 0 },
            { AAX_eProperty_PlugInID_AudioSuite, map.values.count (14) != 0 ? map.values.at (14) : 0 },
            { AAX_eProperty_Constraint_MultiMonoSupport, 1 },
        };
        EXPECT_EQ (map.values, expected);
        // No property of either component is a pointer.
        EXPECT_TRUE (map.pointers.empty());

        const auto native = expected.at (13), audioSuite = expected.at (14);
        EXPECT_NE (native, 0);
        EXPECT_NE (native, audioSuite);
        // insert returns false in `second` for an id already seen, so two components with the same
        // native id fail.
        EXPECT_TRUE (nativeIds.insert (native).second) << "native ids are one per component";
    }

    expectLedgerAtBaseline (host);
}

TEST (Registration, PropertyIdsOfOurOwnStayApartFromTheFixedOnes)
{
    // The ids that the host protocol fixes and the library reads or writes by number.
    const std::set<int32_t> fixed { 13, 14, 15, 36, 37, 38, 39, 40, 41, 42, 51, 52, 54, 200, 201 };
    // Each id below must stay out of the fixed set and within 10 to 401.
    const int32_t ours[] = { AAX_eProperty_ManufacturerID, AAX_eProperty_ProductID, AAX_eProperty_CanBypass,
                             AAX_eProperty_Constraint_MultiMonoSupport, AAX_eProperty_SupportsSideChainInput, AAX_eProperty_SupportsSaveRestore };

    for (const auto id : ours)
    {
        EXPECT_EQ (fixed.count (id), 0u) << id;
        EXPECT_GE (id, 10) << "a copied property map carries ids from 10 to 401 only";
        EXPECT_LE (id, 401);
    }
}

TEST (Registration, HostsThatCannotTakeThePlugInAreAnswered)
{
    // Each case is a host option set that the plug-in cannot use, with the result registerPlugin
    // must return for it.
    const struct
    {
        const char* what;
        HostOptions options;
        int32_t result;
    } cases[] = {
        { "no plug-in definition", []
          {
             auto o = playingHost();
             o.pluginDefinition = false;
             return o; }(),
          -20004 },
        { "a factory query that succeeds with null", []
          {
             auto o = playingHost();
             o.componentFactory = Offer::successWithoutObject;
             return o; }(),
          -20042 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FakeHost host (c.options);
        void* definition = nullptr;
        EXPECT_EQ (plugIn().registerPlugin (host.unknown(), &definition), c.result);
        // On failure the out-parameter stays null, and the ledger check shows no reference was
        // kept.
        EXPECT_EQ (definition, nullptr);
        expectLedgerAtBaseline (host);
    }
}

TEST (Registration, StartupOnAHostWhoseFactoryQueryDeliversNothingFails)
{
    auto options = playingHost();
    options.componentFactory = Offer::successWithoutObject;
    FakeHost host (options);

    // The environment has already started the library, so it is shut down before the failing
    // startup and then started again on the services host, which later checks and the
    // environment's teardown rely on.
    EXPECT_EQ (plugIn().shutdown (nullptr), 0);
    EXPECT_EQ (plugIn().startup (host.unknown()), static_cast<int32_t> (0x8000FFFFu));
    EXPECT_EQ (plugIn().startup (servicesHost().unknown()), 0);
    expectLedgerAtBaseline (host);
}

TEST (Registration, EntryPointsWithoutAClassFactory)
{
    uint64_t version = 0;
    EXPECT_EQ (plugIn().getSDKVersion (&version), 0);
    EXPECT_EQ (version, 0x00000204013449E0ull);

    const uint8_t anyId[16] {};
    // The pointer is set to its own address, not null, so the check below shows that the call
    // cleared it.
    void* factory = &factory;
    EXPECT_EQ (plugIn().getClassFactory (nullptr, anyId, anyId, &factory), -20009);
    EXPECT_EQ (factory, nullptr);
}
