#pragma once

/** The window manager's atoms on the X display, named by the plug-in itself (Linux only).

    The framework looks these atoms up once, without naming them, when it connects to the display,
    and makes every window with what it found. A desktop's window manager has named them; on an X
    server without one (Xvfb on a render machine) nobody has, the framework gets atom 0, the server
    refuses a window's protocols under it with BadAtom, and Xlib's default error handler ends the
    host. The framework connects as soon as a host creates an instance, before any of our code
    runs, so the atoms are named when the library is loaded. Our connection stays open while the
    library is loaded: an X server forgets its atoms when its last client leaves.
*/
namespace X11WindowAtoms
{
/** Names the atoms on the display that the framework would connect to now ($DISPLAY, or ":0.0"),
    and keeps them named there instead of on the display named before; returns false when it cannot
    be opened. This runs by itself when the library is loaded; a program that chooses its display
    later calls it again.
*/
bool nameOnDisplay();
} // namespace X11WindowAtoms
