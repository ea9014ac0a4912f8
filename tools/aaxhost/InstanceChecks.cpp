// An effect created through its registered procedure and connected: its parameters as the host
// lists them, and a value change that goes through the host's automation.

#include "TestHost.h"

#include <algorithm>

using namespace fakehost;
using Instance = HostedCheck;
using aaxhost::textThrough;

TEST_F (Instance, ConnectsAndListsSixParameters)
{
    auto& plugin = *instance;
    EXPECT_EQ (plugin.connection, 0);

    const struct
    {
        const char* id;
        const char* name;
        int32_t steps;
        double defaultValue;
        const char* text; // of the default, as the processor writes it
    } parameters[] = {
        // Continuous parameters have the processor's default number of steps, which the
        // framework's wrapper caps at 2048.
        { "dbEnable", "Enable", 2, 1.0, "On" },
        { "dbMain", "Level", 2048, 0.0, "0.00" },
        { "dbWarmth", "Warmth", 2048, 0.0, "0.00" },
        { "dbOutput", "Output", 2048, 0.995, "1.00" },
        { "dbMonitor", "Monitor", 2, 0.0, "Off" },
        { "MasterBypassID", "Master Bypass", 2, 0.0, "Off" },
    };

    int32_t count = -1;
    EXPECT_EQ (plugin.effectSlot (6, &count), 0);
    ASSERT_EQ (count, 6);

    for (int32_t i = 0; i < count; ++i)
    {
        const auto& expected = parameters[i];
        SCOPED_TRACE (expected.id);

        int32_t result = -1;
        EXPECT_EQ (textThrough ([&] (void* text)
                                { return plugin.effectSlot (18, i, text); },
                                &result),
                   expected.id);
        EXPECT_EQ (result, 0);
        EXPECT_EQ (textThrough ([&] (void* text)
                                { return plugin.effectSlot (10, expected.id, text); }),
                   expected.name);
        EXPECT_EQ (textThrough ([&] (void* text)
                                { return plugin.effectSlot (21, expected.id, expected.defaultValue, text, int32_t { 32 }); }),
                   expected.text);

        int32_t steps = -1;
        EXPECT_EQ (plugin.effectSlot (9, expected.id, &steps), 0);
        EXPECT_EQ (steps, expected.steps);

        double defaultValue = -1;
        EXPECT_EQ (plugin.effectSlot (12, expected.id, &defaultValue), 0);
        EXPECT_FLOAT_EQ (static_cast<float> (defaultValue), static_cast<float> (expected.defaultValue));
        EXPECT_FLOAT_EQ (static_cast<float> (plugin.normalized (expected.id)), static_cast<float> (expected.defaultValue));
    }
}

TEST_F (Instance, AValueTheHostGrantsIsPostedAndTaken)
{
    auto& plugin = *instance;

    // The effect asks the host's automation for the value; the host answers through the
    // effect's update slot, and the parameter posts what it took.
    EXPECT_EQ (plugin.setNormalized ("dbMain", 0.25), 0);
    const auto automation = host.callsTo ("automation");
    EXPECT_NE (std::find (automation.begin(), automation.end(), "5(dbMain, 0.25)"), automation.end());
    EXPECT_NE (std::find (automation.begin(), automation.end(), "6(dbMain, 0.25)"), automation.end());
    EXPECT_EQ (plugin.normalized ("dbMain"), 0.25);
}
