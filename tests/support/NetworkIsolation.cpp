/*
 * Moves the process into private mount and network namespaces, creating a user namespace when
 * direct unsharing fails. isolateNetwork then makes all mounts private and brings up loopback.
 * Steps run in order and stop at the first error, whose text carries strerror(errno).
 */
#include "NetworkIsolation.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorvel_test
{
namespace
{
std::string describeErrno (const std::string& what)
{
    return what + ": " + std::strerror (errno);
}

bool writeFile (const char* path, const std::string& text)
{
    const int fd = ::open (path, O_WRONLY);

    if (fd < 0)
        return false;

    const auto written = ::write (fd, text.data(), text.size());
    ::close (fd);
    // A short write counts as failure.
    return written == (ssize_t) text.size();
}

// Root may make namespaces directly; anybody else through a user namespace of its own.
std::string unshareNamespaces()
{
    // Succeeds only for a process allowed to create these namespaces directly.
    if (::unshare (CLONE_NEWNS | CLONE_NEWNET) == 0)
        return {};

    // The ids are read before unsharing, since inside an unmapped user namespace they are no
    // longer the caller's.
    const auto uid = ::getuid();
    const auto gid = ::getgid();

    if (::unshare (CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET) != 0)
        return describeErrno ("cannot make private mount and network namespaces");

    // An unprivileged process must deny setgroups before it may write gid_map. Each map sends id 0
    // inside to the caller's own id.
    if (! writeFile ("/proc/self/setgroups", "deny") || ! writeFile ("/proc/self/uid_map", "0 " + std::to_string (uid) + " 1") || ! writeFile ("/proc/self/gid_map", "0 " + std::to_string (gid) + " 1"))
        return describeErrno ("cannot map the user namespace");

    return {};
}

std::string bringUpLoopback()
{
    const int fd = ::socket (AF_INET, SOCK_DGRAM, 0);

    if (fd < 0)
        return describeErrno ("socket");

    ifreq request {};
    // A new network namespace starts with its loopback interface down.
    std::strncpy (request.ifr_name, "lo", IFNAMSIZ - 1);

    // Reads the current flags first, so setting IFF_UP keeps the others.
    bool ok = ::ioctl (fd, SIOCGIFFLAGS, &request) == 0;

    if (ok)
    {
        request.ifr_flags = (short) (request.ifr_flags | IFF_UP);
        ok = ::ioctl (fd, SIOCSIFFLAGS, &request) == 0;
    }

    // errno is read before close, so close cannot overwrite it.
    const auto error = ok ? std::string() : describeErrno ("cannot bring up the loopback interface");
    ::close (fd);
    return error;
}
} // namespace

std::string isolateNetwork()
{
    auto error = unshareNamespaces();

    // Mounts made from now on stay in this process's namespace.
    if (error.empty() && ::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        error = describeErrno ("cannot make the mounts private");

    if (error.empty())
        error = bringUpLoopback();

    return error;
}
} // namespace quorvel_test
