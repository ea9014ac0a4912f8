#pragma once

#include "FakeHost.h"

#include "AAX_Exception.h"
#include "AAX_ICollection.h"
#include "ACF/CACFUnknown.h"

#include <gtest/gtest.h>

#include <functional>

// The seven entry points, as the host sees them.
extern "C"
{
    ACFRESULT ACFRegisterPlugin (IACFUnknown* hostUnknown, IACFPluginDefinition** outDefinition);
    ACFRESULT ACFRegisterComponent (IACFUnknown* hostUnknown, acfUInt32 index, IACFUnknown** outComponentDefinition);
    ACFRESULT ACFGetClassFactory (IACFUnknown* hostUnknown, const acfCLSID& clsid, const acfIID& iid, void** outFactory);
    ACFRESULT ACFCanUnloadNow (IACFUnknown* hostUnknown);
    ACFRESULT ACFStartup (IACFUnknown* hostUnknown);
    ACFRESULT ACFShutdown (IACFUnknown* hostUnknown);
    ACFRESULT ACFGetSDKVersion (acfUInt64* outVersion);
}

/** What the test's description callback does at the next registration. */
extern std::function<AAX_Result (AAX_ICollection*)> gDescribeEffects;

/** A test with a fake host. Afterwards the library is shut down and the ledger, the live-object
    count and the host's fault list must be back where they started.
*/
class WithHost : public ::testing::Test
{
protected:
    fakehost::FakeHost& makeHost (fakehost::HostOptions options = {});
    fakehost::FakeHost& startHost (fakehost::HostOptions options = {});

    void TearDown() override;

    std::unique_ptr<fakehost::FakeHost> host;
};
