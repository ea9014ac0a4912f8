#include "X11WindowAtoms.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>

namespace
{
// The atoms that the framework takes as found, and uses even when they are 0.
const char* const atomNames[] = { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                  "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                  "_NET_WM_STATE_HIDDEN" };

/** Xlib, loaded when needed as the framework loads it, so that the plug-in still loads where
    there is no X library.
*/
struct Xlib
{
    Xlib()
        : library (dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL))
    {
        if (library == nullptr)
            return;

        openDisplay = reinterpret_cast<decltype (openDisplay)> (dlsym (library, "XOpenDisplay"));
        internAtoms = reinterpret_cast<decltype (internAtoms)> (dlsym (library, "XInternAtoms"));
        sync = reinterpret_cast<decltype (sync)> (dlsym (library, "XSync"));
        closeDisplay = reinterpret_cast<decltype (closeDisplay)> (dlsym (library, "XCloseDisplay"));
    }

    ~Xlib()
    {
        if (library != nullptr)
            dlclose (library);
    }

    bool isComplete() const
    {
        return openDisplay != nullptr && internAtoms != nullptr && sync != nullptr && closeDisplay != nullptr;
    }

    void* library;
    decltype (&XOpenDisplay) openDisplay = nullptr;
    decltype (&XInternAtoms) internAtoms = nullptr;
    decltype (&XSync) sync = nullptr;
    decltype (&XCloseDisplay) closeDisplay = nullptr;

    Xlib (const Xlib&) = delete;
    Xlib& operator= (const Xlib&) = delete;
};

/** The connection that keeps the atoms named, from the library's load to its unload. */
class NamingConnection
{
public:
    NamingConnection()
    {
        name();
    }

    ~NamingConnection()
    {
        close();
    }

    bool name()
    {
        const std::lock_guard<std::mutex> lock (mutex);

        // The framework's own choice of display. The same name may be another server now, in
        // another network namespace, so a second call connects again.
        const char* const variable = std::getenv ("DISPLAY");
        const std::string displayName = variable != nullptr && *variable != 0 ? variable : ":0.0";

        if (xlib == nullptr)
            xlib = std::make_unique<Xlib>();

        if (! xlib->isComplete())
            return false;

        // A server that resets as its last client leaves drops a connection made meanwhile; the
        // next one succeeds. (The framework tries twice too.)
        Display* opened = nullptr;

        for (int attempt = 0; attempt < 2 && opened == nullptr; ++attempt)
            opened = xlib->openDisplay (displayName.c_str());

        if (opened == nullptr)
            return false;

        Atom atoms[std::size (atomNames)];
        xlib->internAtoms (opened, const_cast<char**> (atomNames), (int) std::size (atomNames), False, atoms);
        xlib->sync (opened, False);

        closeLocked();
        display = opened;
        return true;
    }

    void close()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        closeLocked();
        xlib.reset();
    }

private:
    // Xlib's closing talks to the server, and a server that has gone away makes Xlib's default
    // handler end the process: a dead connection's socket is only closed, and what Xlib holds
    // for it is kept.
    void closeLocked()
    {
        if (display == nullptr)
            return;

        const int socket = ConnectionNumber (display);
        char byte = 0;
        const auto peeked = recv (socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);

        if (peeked > 0 || (peeked < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)))
            xlib->closeDisplay (display);
        else
        {
            ::close (socket);
            abandoned = display;
        }

        display = nullptr;
    }

    std::mutex mutex;
    std::unique_ptr<Xlib> xlib;
    Display* display = nullptr;
    Display* abandoned = nullptr;
};

NamingConnection namingConnection;
} // namespace

bool X11WindowAtoms::nameOnDisplay()
{
    return namingConnection.name();
}
