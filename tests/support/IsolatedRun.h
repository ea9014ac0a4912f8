#pragma once

#include <functional>

namespace quorvel_test
{
/** Runs a test program's tests in a network of their own (isolateNetwork), then waits up to ten
    seconds for the threads they started, such as editors' update checks, to end, so that the
    leak check at exit meets none of them. Returns the tests' result, or 1, with the reason on
    stderr under the program's name, where the process cannot be isolated.
*/
int runIsolated (const char* programName, const std::function<int()>& runTests);
} // namespace quorvel_test
