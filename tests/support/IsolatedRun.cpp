/*
 * Counts threads before isolation, runs the tests inside their own network, then waits up to 10 s
 * for the count to fall back; the wait's outcome does not change the returned result.
 */
#include "IsolatedRun.h"

#include "NetworkIsolation.h"
#include "ProcessThreads.h"

#include <iostream>

namespace quorvel_test
{
int runIsolated (const char* programName, const std::function<int()>& runTests)
{
    const auto threadsAtStart = countProcessThreads();
    const auto error = isolateNetwork();

    if (! error.empty())
    {
        std::cerr << programName << ": " << error << std::endl;
        return 1;
    }

    const int result = runTests();
    waitForProcessThreads (threadsAtStart, 10000);
    return result;
}
} // namespace quorvel_test
