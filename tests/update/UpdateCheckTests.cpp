#include "ServerAnswers.h"
#include "TestEnvironment.h"

#include <QuorvelIdentity.h>
#include <UpdateCheck.h>

#include <gtest/gtest.h>

using quorvel_test::requestLine;
using quorvel_test::updatePath;
using quorvel_test::UpdateServer;

TEST (UpdateCheck, AsksTheMakersServerOverHttpsForThisVersion)
{
    const auto address = getUpdateCheckAddress();
    EXPECT_EQ (address, juce::String (JucePlugin_ManufacturerWebsite) + updatePath);
    EXPECT_TRUE (address.startsWith ("https://"));

    const juce::URL url (address);
    EXPECT_EQ (url.getParameterNames(), juce::StringArray ("v"));
    EXPECT_EQ (url.getParameterValues(), juce::StringArray (QuorvelIdentity::version));
}

TEST (UpdateCheck, OnlyStatus202ReachedOverHttpsMeansANewerVersion)
{
    for (const auto& c : quorvel_test::serverAnswers)
    {
        SCOPED_TRACE (c.answer);
        UpdateServer server ({ c.answer });
        ASSERT_TRUE (server.isRunning());

        NewVersionFlag flag;
        checkForUpdate ({ flag });

        EXPECT_EQ (flag.load(), c.newerVersion);
        ASSERT_TRUE (server.waitForLogLine (c.lastLine));
        EXPECT_EQ (server.getLog()[0], requestLine);

        // The check has returned: whatever it asked for has reached the server.
        if (c.neverReached.isNotEmpty())
        {
            EXPECT_FALSE (server.getLog().contains (c.neverReached)) << server.getLog().joinIntoString ("\n");
        }
    }
}

TEST (UpdateCheck, ServerThatRedirectsSlowlyIsGivenUpOnWhileItStillRedirects)
{
    // Every hop answers after 2.5 seconds: a check without an end of its own would take a minute.
    UpdateServer server ({ "slow-redirects" });
    ASSERT_TRUE (server.isRunning());

    NewVersionFlag flag;
    flag.store (true);
    checkForUpdate ({ flag });

    // No answer: the flag is as it was, and the check was cut off before a second redirection.
    EXPECT_TRUE (flag.load());
    EXPECT_TRUE (server.getLog().contains ("answered 302 " + updatePath));
    EXPECT_FALSE (server.getLog().contains ("received /slow/2" + updatePath)) << server.getLog().joinIntoString ("\n");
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
