// Values that a careless or hostile host hands the parameters through each slot that sets one:
// what every parameter keeps, and what the bypass port then tells the process procedure.

#include "TestHost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

using namespace fakehost;
using aaxhost::HostedPlugIn;
using aaxhost::textThrough;
using Values = HostedCheck;

namespace
{
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr int32_t bypassPort = 3;
const char* const bypass = "MasterBypassID";
const char* const parameterIds[] = { "dbEnable", "dbMain", "dbWarmth", "dbOutput", "dbMonitor", bypass };

using Bytes = std::vector<uint8_t>;
const Bytes off { 0x00, 0x00, 0x00, 0x00 }, on { 0x00, 0x00, 0x80, 0x3F };

/** A slot through which the host sets a value, absolutely or by a step from the current one. */
struct Setter
{
    int slot;
    bool relative;
    const char* name;
};

const Setter setters[] = {
    { 24, false, "set" },
    { 29, false, "update" },
    { 30, true, "update relative" },
    { 25, true, "nudge" },
};

const double hostileValues[] = { nan, inf, -inf, 2.0, -1.0, 1e30, -1e30, 1e-30, -1e-30, -0.0 };

/** The value the parameter's own template object holds, through the slot that formats it. */
double templateValue (HostedPlugIn& plugin, const char* id)
{
    const auto text = textThrough ([&] (void* out)
                                   { return plugin.effectSlot (22, id, out, int32_t { 32 }); });
    char* end = nullptr;
    const double value = std::strtod (text.c_str(), &end);
    return end != text.c_str() && *end == 0 ? value : nan;
}

/** A starting value that the host and the plug-in agree on, set as a host sets one. */
void start (HostedPlugIn& plugin, const char* id, double value)
{
    ASSERT_EQ (plugin.setNormalized (id, value), 0);
    ASSERT_NEAR (plugin.normalized (id), value, 1e-6);
    ASSERT_EQ (plugin.dispatchPackets(), 0);
}
} // namespace

TEST_F (Values, EveryParameterKeepsANumberFromZeroToOneAndTheBypassPortOnlyOffOrOn)
{
    auto& plugin = *instance;
    ASSERT_EQ (plugin.prepare(), 0);

    for (const auto* id : parameterIds)
        for (const double from : { 0.25, 0.75 })
            for (const auto& setter : setters)
                for (const double given : hostileValues)
                {
                    std::ostringstream trace;
                    trace << id << " from " << from << ", " << setter.name << " " << given;
                    SCOPED_TRACE (trace.str());
                    start (plugin, id, from);

                    if (setter.slot == 29)
                        EXPECT_EQ (plugin.effectSlot (29, id, given, int32_t { 1 }), 0);
                    else
                        EXPECT_EQ (plugin.effectSlot (setter.slot, id, given), 0);

                    plugin.answerRequests();
                    EXPECT_EQ (plugin.dispatchPackets(), 0);

                    // A value that is no number changes nothing; any other is clamped.
                    const double target = setter.relative ? from + given : given;
                    const double expected = std::isnan (target) ? from : std::clamp (target, 0.0, 1.0);

                    EXPECT_NEAR (templateValue (plugin, id), expected, 0.0005) << "the template's value";

                    // The value the host reads back is the processor's; for the bypass it is the
                    // framework's own parameter, which the framework's update slot sets to
                    // whatever the host hands it. What the process procedure reads is the port.
                    if (id != bypass || setter.slot != 29)
                    {
                        EXPECT_NEAR (plugin.normalized (id), expected, 1e-6) << "the value read back";
                    }

                    if (id == bypass)
                    {
                        EXPECT_EQ (plugin.port (bypassPort), expected >= 0.5 ? on : off);
                    }
                }
}

TEST_F (Values, AValueBetweenOffAndOnReachesTheBypassPortAsTheStepItIsOn)
{
    auto& plugin = *instance;
    ASSERT_EQ (plugin.prepare(), 0);

    const struct
    {
        double value;
        const Bytes& port;
    } cases[] = { { 0.0, off }, { 1e-30, off }, { 0.25, off }, { 0.4999, off }, { 0.5, on }, { 0.75, on }, { 1.0, on } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (plugin.effectSlot (29, bypass, c.value, int32_t { 1 }), 0);
        EXPECT_EQ (plugin.dispatchPackets(), 0);
        EXPECT_EQ (plugin.port (bypassPort), c.port) << c.value;
    }
}

TEST_F (Values, ATextThatIsNoNumberGivesTheValueAParameterHasAndANumberIsClamped)
{
    auto& plugin = *instance;

    // The framework's own bypass parameter reads texts as the framework does: not ours to change.
    const struct
    {
        const char* id;
        double from;
    } parameters[] = { { "dbEnable", 1.0 }, { "dbMain", 0.25 }, { "dbWarmth", 0.25 }, { "dbOutput", 0.25 }, { "dbMonitor", 1.0 } };

    const struct
    {
        const char* text;
        double continuous, onSwitch; // -1: the value the parameter has
    } texts[] = {
        { "nan", -1, -1 },
        { "NaN", -1, -1 },
        { "inf", -1, -1 },
        { "-inf", -1, -1 },
        { "infinity", -1, -1 },
        { "abc", -1, -1 },
        { "", -1, -1 },
        { "0.5", 0.5, 0 }, // a switch reads whole numbers
        { "-2", 0, 1 },
        { "1e39", 1, 1 },
        { "off", -1, 0 },
    };

    for (const auto& p : parameters)
    {
        start (plugin, p.id, p.from);
        const bool isSwitch = p.from == 1.0;

        for (const auto& t : texts)
        {
            aaxhost::HostText text (t.text);
            double value = 7;
            const auto result = plugin.effectSlot (20, p.id, &value, text.get());
            const double wanted = isSwitch ? t.onSwitch : t.continuous;

            EXPECT_TRUE (result == 0 || (result == -20002 && value == 7)) << p.id << " '" << t.text << "': " << result;

            if (result == 0)
            {
                EXPECT_NEAR (value, wanted < 0 ? p.from : wanted, 1e-6) << p.id << " '" << t.text << "'";
            }
        }
    }
}
