// The AAX test host: loads a built AAX plug-in and drives it end to end as an AAX host would,
// through the checks that are linked in.
//
//   quorvel_aaxhost <plug-in file> [--reference-host <console host> --reference-plugin <VST3 or VST2>]
//                   [--work <folder>] [GoogleTest options]

#include "TestHost.h"

#include <cstring>
#include <iostream>

#if QUORVEL_ISOLATE_NETWORK
    #include <NetworkIsolation.h>
#endif

namespace
{
TestHostOptions options;
aaxhost::PlugInModule* module = nullptr;
fakehost::FakeHost* services = nullptr;

/** Loads the plug-in before the first check and unloads it after the last, with the library's
    services started on a host of their own in between.
*/
class LoadedPlugIn : public ::testing::Environment
{
public:
    void SetUp() override
    {
        loaded = std::make_unique<aaxhost::PlugInModule> (options.plugIn);
        ASSERT_TRUE (loaded->isLoaded()) << options.plugIn << ": " << loaded->error();
        module = loaded.get();
        services = &startupHost;

        auto& exports = loaded->exports();
        EXPECT_EQ (exports.canUnloadNow (nullptr), 0) << "objects alive before any was made";
        EXPECT_EQ (exports.startup (startupHost.unknown()), 0);
    }

    void TearDown() override
    {
        if (module == nullptr)
            return;

        auto& exports = module->exports();
        EXPECT_EQ (exports.canUnloadNow (nullptr), 0) << "objects left alive";
        EXPECT_EQ (exports.shutdown (nullptr), 0);
        expectLedgerAtBaseline (startupHost);
        EXPECT_TRUE (startupHost.assertions.empty());

        module = nullptr;
        services = nullptr;
        EXPECT_TRUE (loaded->unload());
    }

private:
    fakehost::FakeHost startupHost { playingHost() };
    std::unique_ptr<aaxhost::PlugInModule> loaded;
};

bool readOptions (int argc, char** argv)
{
    if (argc < 2 || argv[1][0] == '-')
        return false;

    options.plugIn = argv[1];

    for (int i = 2; i + 1 < argc; i += 2)
    {
        const std::string name = argv[i];

        if (name == "--reference-host")
            options.referenceHost = argv[i + 1];
        else if (name == "--reference-plugin")
            options.referencePlugIn = argv[i + 1];
        else if (name == "--work")
            options.workFolder = argv[i + 1];
        else
            return false;
    }

    return true;
}
} // namespace

const TestHostOptions& testHostOptions()
{
    return options;
}

const aaxhost::Exports& plugIn()
{
    if (module == nullptr)
        throw std::logic_error ("the plug-in is not loaded");

    return module->exports();
}

fakehost::FakeHost& servicesHost()
{
    if (services == nullptr)
        throw std::logic_error ("the plug-in is not loaded");

    return *services;
}

fakehost::HostOptions playingHost()
{
    fakehost::HostOptions host;
    host.playsHost = true;
    return host;
}

void expectLedgerAtBaseline (const fakehost::FakeHost& host)
{
    EXPECT_EQ (host.heldReferences(), std::vector<std::string> {}) << "host references not given back";
    EXPECT_EQ (host.faults, std::vector<std::string> {});
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    if (! readOptions (argc, argv))
    {
        std::cerr << "usage: quorvel_aaxhost <plug-in file> [--reference-host <console host> --reference-plugin <VST3 or VST2>]"
                     " [--work <folder>] [GoogleTest options]\n";
        return 2;
    }

#if QUORVEL_ISOLATE_NETWORK
    // The editor asks the maker's server for a newer version: that stays on this machine.
    if (const auto error = quorvel_test::isolateNetwork(); ! error.empty())
    {
        std::cerr << "quorvel_aaxhost: " << error << std::endl;
        return 1;
    }
#endif

    ::testing::AddGlobalTestEnvironment (new LoadedPlugIn());
    return RUN_ALL_TESTS();
}
