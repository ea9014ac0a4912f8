#include "WindowManagerAtoms.h"

#include <X11/Xlib.h>

void nameWindowManagerAtoms()
{
    // Kept open for the life of the process: the server forgets its atoms when its last client leaves.
    static Display* const connection = XOpenDisplay (nullptr);

    if (connection == nullptr)
        return;

    const char* const names[] = { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE",
                                  "WM_STATE", "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                  "_NET_WM_STATE_HIDDEN" };

    for (const char* name : names)
        XInternAtom (connection, name, False);

    XSync (connection, False);
}
