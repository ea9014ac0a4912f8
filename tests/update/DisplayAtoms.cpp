// Apart from the framework's headers, whose names Xlib's clash with.

#include <X11/Xlib.h>

namespace quorvel_test
{
bool displayHasAtom (const char* displayName, const char* atomName)
{
    auto* connection = XOpenDisplay (displayName);

    if (connection == nullptr)
        return false;

    const auto atom = XInternAtom (connection, atomName, True);
    XCloseDisplay (connection);
    return atom != None;
}
} // namespace quorvel_test
