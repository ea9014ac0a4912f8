#pragma once

#include <string>

namespace quorvel_test
{
/** Moves the calling process into mount and network namespaces of its own, through a user
    namespace where it is not root, with only the loopback interface up: nothing the process does
    reaches another machine, and mounts it makes are its own. Call it before any thread starts,
    since namespaces hold for the threads started after them. Returns an error text, empty on
    success.

    Every editor asks the maker's server for a newer version; a test or tool that opens editors
    keeps those requests on this machine with it.
*/
std::string isolateNetwork();
} // namespace quorvel_test
