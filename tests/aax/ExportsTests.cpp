/*
 * Exercises the library's exported entry points against the fake host: the version query, the
 * empty class-factory and registration exports, unload counting of live test objects, and startup
 * and shutdown deciding when HostTrace reaches the host. The last test makes the host answer the
 * factory query with success but no object, then checks that startup returns the failure code and
 * that no services are left behind.
 */
#include "TestObjects.h"
#include "TestSupport.h"

#include "AAX_Exception.h"

using namespace fakehost;

using Exports = WithHost;

TEST_F (Exports, SdkVersion)
{
    acfUInt64 version = 0;
    EXPECT_EQ (ACFGetSDKVersion (&version), 0);
    EXPECT_EQ (version, 0x00000204013449E0ull);
}

TEST_F (Exports, NoClassFactoryAndNoComponents)
{
    const acfUID anyId {};
    // The out-pointer starts non-null, pointing at itself, so the check below proves the export
    // writes null rather than leaving it alone.
    void* factory = &factory;
    EXPECT_EQ (ACFGetClassFactory (nullptr, anyId, anyId, &factory), -20009);
    EXPECT_EQ (factory, nullptr);

    // Same self-pointing start as for the factory, so a null afterwards can only come from the
    // export.
    IACFUnknown* component = reinterpret_cast<IACFUnknown*> (&component);
    EXPECT_EQ (ACFRegisterComponent (nullptr, 0, &component), 0);
    EXPECT_EQ (component, nullptr);
}

TEST_F (Exports, CanUnloadOnlyWithoutLiveObjects)
{
    EXPECT_EQ (ACFCanUnloadNow (nullptr), 0);

    auto* parameters = new TestEffectParameters();
    parameters->AddRef();
    auto* gui = new TestEffectGUI();
    gui->AddRef();
    // With one referenced parameters object and one GUI object the export answers 2, then 1 and 0
    // as each is released, so it reports the live count rather than a yes or no.
    EXPECT_EQ (ACFCanUnloadNow (nullptr), 2);

    parameters->Release();
    EXPECT_EQ (ACFCanUnloadNow (nullptr), 1);
    gui->Release();
    EXPECT_EQ (ACFCanUnloadNow (nullptr), 0);
}

TEST_F (Exports, TracesReachTheHostOnlyBetweenStartupAndShutdown)
{
    auto& h = makeHost();

    EXPECT_EQ (AAX::HostTrace (0x08000000, "before"), 0);
    EXPECT_EQ (ACFStartup (h.unknown()), 0);
    EXPECT_EQ (ACFStartup (h.unknown()), 0);
    // Counted after both startups, so a second startup that made services of its own would raise
    // the count.
    EXPECT_EQ (h.objectsCreated ("services"), 3) << "a second startup keeps the first services";

    EXPECT_EQ (AAX::HostTrace (0x08000000, "during %d", 1), 0);
    EXPECT_EQ (ACFShutdown (nullptr), 0);
    // Every reference the library took on host facets is gone after the first shutdown.
    EXPECT_EQ (h.heldReferences(), std::vector<std::string> {});
    EXPECT_EQ (ACFShutdown (nullptr), 0);
    EXPECT_EQ (AAX::HostTrace (0x08000000, "after"), 0);

    const std::vector<std::pair<int32_t, std::string>> expected { { 0x08000000, "during 1" } };
    // Only the trace sent between startup and shutdown arrives, with its format argument filled
    // in.
    EXPECT_EQ (h.traces, expected);
}

TEST_F (Exports, ShutdownWithoutStartupDoesNothing)
{
    EXPECT_EQ (ACFShutdown (nullptr), 0);
}

TEST_F (Exports, StartupWithoutHostUnknownCreatesNothing)
{
    EXPECT_EQ (ACFStartup (nullptr), 0);
    EXPECT_EQ (AAX::HostTrace (0x08000000, "nobody listens"), 0);
}

TEST_F (Exports, AnExceptionLeavingTheBodyAnswersUnexpectedFailure)
{
    HostOptions options;
    options.componentFactory = Offer::successWithoutObject;
    auto& h = makeHost (options);

    // The host answers the factory query with success but a null object, and startup reports it
    // with this code.
    EXPECT_EQ (ACFStartup (h.unknown()), static_cast<ACFRESULT> (0x8000FFFFu));
    EXPECT_EQ (AAX::HostTrace (0x08000000, "silent"), 0) << "no services after a failed startup";
    EXPECT_TRUE (h.traces.empty());
}
