/*
 * Supplies the description callback each test may set, and the fixture helpers that create and
 * start a fake host and, on teardown, check that the library shut down and left nothing alive.
 */
#include "TestSupport.h"

std::function<AAX_Result (AAX_ICollection*)> gDescribeEffects;

// The framework's wrapper supplies this in the plug-in; here each test decides what it does.
AAX_Result GetEffectDescriptions (AAX_ICollection* collection)
{
    // With no callback set, nothing is described and registration still succeeds.
    return gDescribeEffects ? gDescribeEffects (collection) : AAX_SUCCESS;
}

fakehost::FakeHost& WithHost::makeHost (fakehost::HostOptions options)
{
    // Replaces, and so destroys, any host made earlier.
    host = std::make_unique<fakehost::FakeHost> (std::move (options));
    return *host;
}

fakehost::FakeHost& WithHost::startHost (fakehost::HostOptions options)
{
    auto& started = makeHost (std::move (options));
    EXPECT_EQ (ACFStartup (started.unknown()), 0);
    return started;
}

void WithHost::TearDown()
{
    EXPECT_EQ (ACFShutdown (nullptr), 0);
    gDescribeEffects = nullptr;
    EXPECT_EQ (ACFCanUnloadNow (nullptr), 0) << "library objects left alive";

    if (host != nullptr)
    {
        EXPECT_EQ (host->heldReferences(), std::vector<std::string> {}) << "host references not given back";
        EXPECT_EQ (host->faults, std::vector<std::string> {});
    }
}
