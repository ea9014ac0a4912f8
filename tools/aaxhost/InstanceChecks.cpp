// An effect created through its registered procedure and connected: its parameters as the host
// lists them, and a value change that goes through the host's automation.

#include "TestHost.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

using namespace fakehost;
using Instance = HostedCheck;
using aaxhost::textThrough;

// `connection` starts at -1 in HostedPlugIn, so reading 0 shows that the fixture did connect the
// effect and got a result of 0.
TEST_F (Instance, ConnectsAndListsSixParameters)
{
    auto& plugin = *instance;
    EXPECT_EQ (plugin.connection, 0);

    // Rows are in the host's order: row i is compared with the parameter at index i, which is why
    // the count is asserted before the loop indexes this table.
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

    // The -1 sentinel makes a slot that writes nothing fail; ASSERT rather than EXPECT stops the
    // test before the loop could read past the six rows.
    int32_t count = -1;
    EXPECT_EQ (plugin.effectSlot (6, &count), 0);
    ASSERT_EQ (count, 6);

    for (int32_t i = 0; i < count; ++i)
    {
        const auto& expected = parameters[i];
        SCOPED_TRACE (expected.id);

        int32_t result = -1;
        // textThrough gives the slot a host string and returns its text, storing the slot's return
        // code in `result`, which is checked on its own since an empty text alone cannot tell a
        // failed call apart.
        EXPECT_EQ (textThrough ([&] (void* text)
                                { return plugin.effectSlot (18, i, text); },
                                &result),
                   expected.id);
        EXPECT_EQ (result, 0);
        EXPECT_EQ (textThrough ([&] (void* text)
                                { return plugin.effectSlot (10, expected.id, text); }),
                   expected.name);
        // Slot 21 formats a given value with room for 32 characters; here that value is the
        // default, so the text column matches what the processor writes for it.
        EXPECT_EQ (textThrough ([&] (void* text)
                                { return plugin.effectSlot (21, expected.id, expected.defaultValue, text, int32_t { 32 }); }),
                   expected.text);

        int32_t steps = -1;
        EXPECT_EQ (plugin.effectSlot (9, expected.id, &steps), 0);
        EXPECT_EQ (steps, expected.steps);

        double defaultValue = -1;
        EXPECT_EQ (plugin.effectSlot (12, expected.id, &defaultValue), 0);
        // Compared as float because a default stored in single precision comes back widened:
        // dbOutput's 0.995 reads as 0.995000064.
        EXPECT_FLOAT_EQ (static_cast<float> (defaultValue), static_cast<float> (expected.defaultValue));
        // On a fresh instance the current value read through the effect must equal the default.
        EXPECT_FLOAT_EQ (static_cast<float> (plugin.normalized (expected.id)), static_cast<float> (expected.defaultValue));
    }
}

TEST_F (Instance, AValueTheHostGrantsIsPostedAndTaken)
{
    auto& plugin = *instance;

    // The effect asks the host's automation for the value; the host answers through the
    // effect's update slot, and the parameter posts what it took.
    EXPECT_EQ (plugin.setNormalized ("dbMain", 0.25), 0);
    // Searching with std::find lets other automation calls come before or after; each recorded
    // call has to carry both the id and the value as text.
    const auto automation = host.callsTo ("automation");
    EXPECT_NE (std::find (automation.begin(), automation.end(), "5(dbMain, 0.25)"), automation.end());
    EXPECT_NE (std::find (automation.begin(), automation.end(), "6(dbMain, 0.25)"), automation.end());
    // Exact equality holds because 0.25 is exactly representable in binary floating point.
    EXPECT_EQ (plugin.normalized ("dbMain"), 0.25);
}

// What an AAX host reads of each parameter through the effect's slots: one row per property, one
// column per parameter in the host's order (the wrapper's bypass last).
TEST_F (Instance, ShowsHostsEveryParameterPropertyAsItAlwaysHas)
{
    // Reading guide: steps and parameters agree with the first test, "name of 4" is the name cut
    // to four characters, the "text" rows probe rounding to two decimals and the switch at 0.5,
    // and "value of" rows show what each parameter makes of typed text; 0.1234 comes back as 0.123
    // in single precision.
    static const struct
    {
        const char* property;
        const char* columns; // separated by '|'
    } rows[] = {
        { "id", "dbEnable|dbMain|dbWarmth|dbOutput|dbMonitor|MasterBypassID" },
        { "name", "Enable|Level|Warmth|Output|Monitor|Master Bypass" },
        { "name of 4", "Enab|Leve|Warm|Outp|Moni|Mast" },
        { "automatable", "1|1|1|1|1|1" },
        { "steps", "2|2048|2048|2048|2|2" },
        { "default", "1|0|0|0.995000064|0|0" },
        { "kind", "0|1|1|1|0|0" },
        { "direction", "0|0|0|0|0|0" },
        { "current text", "1.000|0.000|0.000|0.995|0.000|0.000" },
        { "text 0", "Off|0.00|0.00|0.00|Off|Off" },
        { "text 0.0004", "Off|0.00|0.00|0.00|Off|Off" },
        { "text 0.0005", "Off|0.00|0.00|0.00|Off|Off" },
        { "text 0.004", "Off|0.00|0.00|0.00|Off|Off" },
        { "text 0.005", "Off|0.01|0.01|0.01|Off|Off" },
        { "text 0.25", "Off|0.25|0.25|0.25|Off|Off" },
        { "text 0.4999", "Off|0.50|0.50|0.50|Off|Off" },
        { "text 0.5", "On|0.50|0.50|0.50|On|On" },
        { "text 0.7", "On|0.70|0.70|0.70|On|On" },
        { "text 0.9949", "On|1.00|1.00|1.00|On|On" },
        { "text 1", "On|1.00|1.00|1.00|On|On" },
        { "text 0.75 of 2", "On|0.|0.|0.|On|On" },
        { "value of \"On\"", "1|0|0|0.995000064|1|1" },
        { "value of \"Off\"", "0|0|0|0.995000064|0|0" },
        { "value of \"0\"", "0|0|0|0|0|0" },
        { "value of \"1\"", "1|1|1|1|1|1" },
        { "value of \"0.25\"", "0|0.25|0.25|0.25|0|0" },
        { "value of \"0.1234\"", "0|0.123000003|0.123000003|0.123000003|0|0" },
    };

    auto& plugin = *instance;
    int32_t count = -1;
    ASSERT_EQ (plugin.effectSlot (6, &count), 0);

    // %.9g gives nine significant digits, enough to show single-precision round-off, so 0.995 held
    // as a float prints as 0.995000064 and 1.0 prints as "1".
    const auto number = [] (double value)
    {
        char text[32] = {};
        std::snprintf (text, sizeof (text), "%.9g", value);
        return std::string (text);
    };

    // One string per property, grown by one '|'-separated column per parameter; std::map keeps the
    // rows keyed by property name.
    std::map<std::string, std::string> shown;

    for (int32_t i = 0; i < count; ++i)
    {
        const auto add = [&shown, i] (const std::string& property, const std::string& text)
        {
            // Parameter 0 starts the row without a separator, so six parameters give five '|'.
            shown[property] += (i == 0 ? "" : "|") + text;
        };

        const auto id = textThrough ([&] (void* text)
                                     { return plugin.effectSlot (18, i, text); });
        // `key` points into `id`, which lives until the end of this iteration, so each slot call
        // below gets a valid C string.
        const auto* key = id.c_str();
        add ("id", id);

        // The sentinel 2 is neither 0 nor 1, so an unwritten flag shows up; std::to_string
        // promotes the byte to int, printing a number rather than a character.
        uint8_t automatable = 2; // one byte across the host boundary
        int32_t steps = -1, kind = -1, direction = -1;
        double defaultValue = -1;
        // Return codes are not checked here; the sentinels -1 and 2 make a failed read visible in
        // the table instead.
        plugin.effectSlot (8, key, &automatable);
        plugin.effectSlot (9, key, &steps);
        plugin.effectSlot (12, key, &defaultValue);
        plugin.effectSlot (14, key, &kind);
        plugin.effectSlot (15, key, &direction);
        add ("automatable", std::to_string (automatable));
        add ("steps", std::to_string (steps));
        add ("default", number (defaultValue));
        add ("kind", std::to_string (kind));
        add ("direction", std::to_string (direction));
        add ("name", textThrough ([&] (void* text)
                                  { return plugin.effectSlot (10, key, text); }));
        add ("name of 4", textThrough ([&] (void* text)
                                       { return plugin.effectSlot (11, key, text, int32_t { 4 }); }));
        add ("current text", textThrough ([&] (void* text)
                                          { return plugin.effectSlot (22, key, text, int32_t { 32 }); }));

        // The row names come from `number`, so 0.0 and 1.0 give "text 0" and "text 1"; the values
        // sit on either side of each rounding step, such as 0.004 to 0.005 and 0.4999 to 0.5.
        for (const double value : { 0.0, 0.0004, 0.0005, 0.004, 0.005, 0.25, 0.4999, 0.5, 0.7, 0.9949, 1.0 })
        {
            add ("text " + number (value), textThrough ([&] (void* text)
                                                        { return plugin.effectSlot (21, key, value, text, int32_t { 32 }); }));
        }

        // With room for only 2 characters, "0.75" is cut to "0." for continuous parameters, while
        // "On" still fits.
        add ("text 0.75 of 2", textThrough ([&] (void* text)
                                            { return plugin.effectSlot (21, key, 0.75, text, int32_t { 2 }); }));

        for (const char* typed : { "On", "Off", "0", "1", "0.25", "0.1234" })
        {
            // The host string is valid only while `text` lives, so it is made inside the loop and
            // outlives the slot call that reads it.
            aaxhost::HostText text (typed);
            double value = -1;
            const auto result = plugin.effectSlot (20, key, &value, text.get());
            // A nonzero result is appended in parentheses, so a failed parse shows in the table;
            // none of the expected rows carries one.
            add ("value of \"" + std::string (typed) + "\"", number (value) + (result == 0 ? "" : " (" + std::to_string (result) + ")"));
        }
    }

    // operator[] inserts an empty row for a property that was never produced, so that row fails
    // and `shown` grows by one.
    for (const auto& row : rows)
        EXPECT_EQ (shown[row.property], row.columns) << row.property;

    // Sizes match only when the produced properties and the table's are the same set: an extra
    // property, or a missing one inserted above, breaks the count.
    EXPECT_EQ (shown.size(), std::size (rows));
}
