#include "TestEnvironment.h"

#include <UpdateCheck.h>

#include <gtest/gtest.h>

using quorvel_test::UpdateServer;

namespace
{
const juce::String updatePath = "/quorvel_update.php?v=1.0.6";
const juce::String requestLine = "received " + updatePath;
} // namespace

TEST (UpdateCheck, AsksTheMakersServerOverHttpsForThisVersion)
{
    const auto address = getUpdateCheckAddress();
    EXPECT_EQ (address, juce::String (JucePlugin_ManufacturerWebsite) + updatePath);
    EXPECT_TRUE (address.startsWith ("https://"));

    const juce::URL url (address);
    EXPECT_EQ (url.getParameterNames(), juce::StringArray ("v"));
    EXPECT_EQ (url.getParameterValues(), juce::StringArray ("1.0.6"));
}

TEST (UpdateCheck, OnlyStatus202MeansANewerVersion)
{
    const struct
    {
        const char* answer;
        bool newerVersion;
        const char* lastLine;
    } cases[] = {
        { "202", true, "answered 202 /quorvel_update.php?v=1.0.6" },
        { "200", false, "answered 200 /quorvel_update.php?v=1.0.6" },
        { "404", false, "answered 404 /quorvel_update.php?v=1.0.6" },
        { "redirect", true, "answered 202 /moved/quorvel_update.php?v=1.0.6" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.answer);
        UpdateServer server ({ c.answer });
        ASSERT_TRUE (server.isRunning());

        NewVersionFlag flag;
        checkForUpdate ({ flag });

        EXPECT_EQ (flag.load(), c.newerVersion);
        ASSERT_TRUE (server.waitForLogLine (c.lastLine));
        EXPECT_EQ (server.getLog()[0], requestLine);
    }
}

TEST (UpdateCheck, ServerThatCannotBeTrustedOrReachedLeavesTheFlagFalse)
{
    {
        SCOPED_TRACE ("certificate from an unknown CA");
        UpdateServer server ({ "202" }, UpdateServer::Certificate::untrusted);
        ASSERT_TRUE (server.isRunning());

        NewVersionFlag flag;
        checkForUpdate ({ flag });

        EXPECT_FALSE (flag.load());
        // The handshake failed, so no request was ever sent.
        EXPECT_TRUE (server.getLog().isEmpty());
    }

    {
        SCOPED_TRACE ("nothing listening");
        NewVersionFlag flag;
        checkForUpdate ({ flag });
        EXPECT_FALSE (flag.load());
    }
}
