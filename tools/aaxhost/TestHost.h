#pragma once

#include "HostedPlugIn.h"

#include <gtest/gtest.h>

#include <optional>

/** What the test host was started with. */
struct TestHostOptions
{
    std::string plugIn;
    // The console host and the VST3 or VST2 build that give the reference output; empty for none.
    std::string referenceHost, referencePlugIn;
    std::string workFolder; // where files for the console host go
};

const TestHostOptions& testHostOptions();

/** The loaded plug-in's entry points; the library stays loaded from the first check to the last. */
const aaxhost::Exports& plugIn();

/** A host as the checks play it: answering the plug-in's questions. */
fakehost::HostOptions playingHost();

/** The host's ledger and fault list, which must be clean once the plug-in has let go. */
void expectLedgerAtBaseline (const fakehost::FakeHost& host);

/** The host on which the plug-in's services were started. */
fakehost::FakeHost& servicesHost();

/** A check with the plug-in registered with a host of its own and its effect created and
    connected. Afterwards every object is released and the host's ledger must be at its baseline.
*/
class HostedCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        instance.emplace (plugIn(), host);
        ASSERT_EQ (instance->layoutProblem, "");
    }

    void TearDown() override
    {
        instance.reset();
        expectLedgerAtBaseline (host);
    }

    fakehost::FakeHost host { playingHost() };
    std::optional<aaxhost::HostedPlugIn> instance;
};
