#pragma once

#include "TestEnvironment.h"

namespace quorvel_test
{
/** The update server's answers and what each means to the check: whether there is a newer
    version, the last line the server writes down, and a request that must never reach it.
*/
struct ServerAnswer
{
    const char* answer;
    bool newerVersion;
    juce::String lastLine;
    juce::String neverReached; // or empty
};

inline const ServerAnswer serverAnswers[] = {
    { "202", true, "answered 202 " + updatePath, {} },
    { "200", false, "answered 200 " + updatePath, {} },
    { "404", false, "answered 404 " + updatePath, {} },
    { "redirect", true, "answered 202 /moved" + updatePath, {} },
    { "redirects-5", true, "answered 202 /hop/5/5" + updatePath, {} },
    // One redirection too many, and one to plain HTTP, are no answer.
    { "redirects-6", false, "answered 302 /hop/5/6" + updatePath, "received /hop/6/6" + updatePath },
    { "http-redirect", false, "answered 302 " + updatePath, "received http " + updatePath },
};
} // namespace quorvel_test
