#include "TestEnvironment.h"

#include <QuorvelIdentity.h>
#include <UpdateCheck.h>

#include <gtest/gtest.h>

using quorvel_test::UpdateServer;

namespace
{
const juce::String updatePath = juce::String ("/quorvel_update.php?v=") + QuorvelIdentity::version;
const juce::String requestLine = "received " + updatePath;
} // namespace

TEST (UpdateCheck, AsksTheMakersServerOverHttpsForThisVersion)
{
    const auto address = getUpdateCheckAddress();
    EXPECT_EQ (address, juce::String (JucePlugin_ManufacturerWebsite) + updatePath);
    EXPECT_TRUE (address.startsWith ("https://"));

    const juce::URL url (address);
    EXPECT_EQ (url.getParameterNames(), juce::StringArray ("v"));
    EXPECT_EQ (url.getParameterValues(), juce::StringArray (QuorvelIdentity::version));
}

TEST (UpdateCheck, OnlyStatus202MeansANewerVersion)
{
    const struct
    {
        const char* answer;
        bool newerVersion;
        juce::String lastLine;
    } cases[] = {
        { "202", true, "answered 202 " + updatePath },
        { "200", false, "answered 200 " + updatePath },
        { "404", false, "answered 404 " + updatePath },
        { "redirect", true, "answered 202 /moved" + updatePath },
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
