// The AAX plug-in's own objects (the framework's wrapper, our library, the plug-in's hooks and
// message pump, the shared plug-in code) against the fake host.

#include "FakeHost.h"

#include <AAX.h>
#include <JuceHeader.h>
#include <QuorvelIdentity.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <set>
#include <thread>

// The library's exported entry points, declared here so the test can drive them in the host's
// order: startup and registration in SetUp, then shutdown and the unload check in TearDown.
extern "C"
{
    ACFRESULT ACFRegisterPlugin (IACFUnknown* hostUnknown, IACFPluginDefinition** outDefinition);
    ACFRESULT ACFCanUnloadNow (IACFUnknown* hostUnknown);
    ACFRESULT ACFStartup (IACFUnknown* hostUnknown);
    ACFRESULT ACFShutdown (IACFUnknown* hostUnknown);
}

using namespace fakehost;

namespace
{
/** The arguments of every call to slot `slot` of host objects whose name starts with prefix. */
std::vector<std::string> argumentsOf (const FakeHost& host, const std::string& prefix, int slot)
{
    std::vector<std::string> found;

    // Matches names by prefix, so "collection" also catches numbered objects such as collection#1.
    // The found arguments keep the order of the log.
    for (const auto& call : host.calls)
        if (call.object.compare (0, prefix.size(), prefix) == 0 && call.slot == slot)
            found.push_back (call.arguments);

    return found;
}

/** A registration with the fake host; shut down and checked for leftovers afterwards. */
class PlugIn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Startup comes before registration. The definition that registration hands out holds a
        // reference, and the host gives it back at once, so it does not appear among the held
        // references checked in TearDown.
        ASSERT_EQ (ACFStartup (host.unknown()), 0);
        IACFPluginDefinition* definition = nullptr;
        ASSERT_EQ (ACFRegisterPlugin (host.unknown(), &definition), 0);
        host.releaseHandedOut (definition);
    }

    void TearDown() override
    {
        // After shutdown and the unload check, the ledger must be back at its baseline. No call
        // may have hit a slot without meaning or given back a reference too often.
        EXPECT_EQ (ACFShutdown (nullptr), 0);
        EXPECT_EQ (ACFCanUnloadNow (nullptr), 0);
        EXPECT_EQ (host.heldReferences(), std::vector<std::string> {});
        EXPECT_EQ (host.faults, std::vector<std::string> {});
    }

    /** A new object from the procedure registered under id, holding one reference. */
    IACFUnknown* create (int32_t procedureId)
    {
        // Slot 7 of an effect descriptor is logged as "address, id". The text before the comma is
        // read as a hexadecimal address, turned back into a function pointer and called to make
        // the object, as the host would.
        for (const auto& arguments : argumentsOf (host, "effectDescriptor", 7))
        {
            const auto comma = arguments.find (", ");

            if (std::stoi (arguments.substr (comma + 2)) == procedureId)
            {
                const auto address = static_cast<uintptr_t> (std::strtoull (arguments.c_str(), nullptr, 16));
                auto* object = reinterpret_cast<IACFUnknown* (*) ()> (address)();
                // Takes the reference that the caller gives back with Release, as both tests that
                // use create do.
                object->AddRef();
                return object;
            }
        }

        // No registration matched. The test fails here but goes on, and the caller's ASSERT_NE on
        // the null result stops it.
        ADD_FAILURE() << "no procedure " << procedureId;
        return nullptr;
    }

    FakeHost host;
};

constexpr int32_t mono = 0x00000001, stereo = 0x00010002;
} // namespace

TEST_F (PlugIn, DescribesItselfWithTheIdentityAndLayoutsTheWrapperKnows)
{
    // Whole argument lists are compared, so each slot must be called exactly as many times as
    // listed, with these values in this order.
    EXPECT_EQ (argumentsOf (host, "collection", 7), std::vector<std::string> { std::string (QuorvelIdentity::bundleId) + ", effectDescriptor#1.V1" });
    EXPECT_EQ (argumentsOf (host, "collection", 8), std::vector<std::string> { QuorvelIdentity::manufacturer });
    EXPECT_EQ (argumentsOf (host, "collection", 9), (std::vector<std::string> { QuorvelIdentity::name, QuorvelIdentity::name }));
    EXPECT_EQ (argumentsOf (host, "collection", 10), std::vector<std::string> { std::to_string (QuorvelIdentity::versionCode) });
    EXPECT_EQ (argumentsOf (host, "effectDescriptor", 4), std::vector<std::string> { QuorvelIdentity::name });
    EXPECT_EQ (argumentsOf (host, "effectDescriptor", 5), std::vector<std::string> { "2" }) << "the category";

    // Each component's property map, by the ids and values it was given.
    std::map<std::string, std::map<int32_t, int32_t>> components;

    // A property map logs slot 4 as "id, value". A later call with the same id overwrites the
    // earlier value, so each map keeps its last value per id.
    for (const auto& call : host.calls)
        if (call.object.compare (0, 11, "propertyMap") == 0 && call.slot == 4)
        {
            const auto comma = call.arguments.find (", ");
            components[call.object][std::stoi (call.arguments)] = std::stoi (call.arguments.substr (comma + 2));
        }

    // The channel-order table of the wrapper: a layout outside it is read past its end.
    const std::set<int32_t> wrapperTable { 0x00000001, 0x00010002, 0x00020003, 0x00030004, 0x00040004, 0x00050005, 0x00060006, 0x00070006,
                                           0x00080007, 0x00090007, 0x000A0008, 0x000B0007, 0x000C0008, 0x000D0009, 0x000E000A, static_cast<int32_t> (0xFFFF0000u) };
    std::set<std::pair<int32_t, int32_t>> layouts;
    // Every property id must be in exactly one of the two sets, so an id in neither set fails, and
    // so does an id listed in both.
    const std::set<int32_t> ownIds { 10, 11, 60, 70, 300, 301, 302, 310 };
    const std::set<int32_t> fixedIds { 13, 14, 15, 36, 37, 38, 39, 40, 41, 42, 51, 52, 54, 200, 201 };

    for (const auto& [name, properties] : components)
    {
        SCOPED_TRACE (name);
        ASSERT_EQ (properties.count (51) + properties.count (52), 2u);
        EXPECT_EQ (wrapperTable.count (properties.at (51)) + wrapperTable.count (properties.at (52)), 2u);
        // Collects each component's pair of properties 51 and 52. Since layouts is a set, the
        // final check requires every pair to be one of the two listed and each of the two to
        // occur.
        layouts.emplace (properties.at (51), properties.at (52));

        for (const auto& [id, value] : properties)
            EXPECT_TRUE (ownIds.count (id) + fixedIds.count (id) == 1) << "property " << id << " is neither ours nor fixed";
    }

    EXPECT_EQ (layouts, (std::set<std::pair<int32_t, int32_t>> { { mono, mono }, { stereo, stereo } }));
}

TEST_F (PlugIn, CreatesItsProcessorAsAnAAXPlugIn)
{
    // Creating the object of procedure 0 must leave the framework reporting that it was loaded as
    // an AAX plug-in.
    auto* parameters = create (0);
    ASSERT_NE (parameters, nullptr);
    EXPECT_EQ (juce::PluginHostType::getPluginLoadedAs(), juce::AudioProcessor::wrapperType_AAX);
    parameters->Release();
}

TEST_F (PlugIn, TheHostsGUICallRunsTheFrameworksMessagesOnTheMessageThreadOnly)
{
    auto* gui = create (1);
    ASSERT_NE (gui, nullptr);
    // Calls slot 9 of the object of procedure 1 directly through its table of slots, as the host
    // does.
    const auto hostIdle = [gui]
    { return callSlot<int32_t> (gui, 9); };

    std::atomic<int> delivered { 0 };
    // One message is queued before either call. Only a call on the test's own thread may deliver
    // it, so delivered goes from 0 to exactly 1.
    juce::MessageManager::callAsync ([&]
                                     { ++delivered; });

    // The call from another thread must still return 0. Only on Linux is the count also checked to
    // stay at 0 after it.
    std::thread other ([&]
                       { EXPECT_EQ (hostIdle(), 0); });
    other.join();
#if JUCE_LINUX
    EXPECT_EQ (delivered, 0) << "another thread than the message thread runs nothing";
#endif

    EXPECT_EQ (hostIdle(), 0);
    EXPECT_EQ (delivered, 1);

#if JUCE_LINUX
    // The framework's timers, which repaint editors, run only through these calls.
    struct Ticks final : juce::Timer
    {
        void timerCallback() override
        {
            ++count;
        }
        int count = 0;
    } ticks;
    // A 1 ms timer must fire at least three times through repeated idle calls. The loop gives up
    // after 5000 calls, about five seconds with the sleeps, so a timer that never fires fails the
    // test instead of hanging it.
    ticks.startTimer (1);

    for (int call = 0; call < 5000 && ticks.count < 3; ++call)
    {
        hostIdle();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    EXPECT_GE (ticks.count, 3);
    ticks.stopTimer();
#endif

    // Gives back the reference taken in create, so TearDown finds the ledger at its baseline.
    gui->Release();
}
