#pragma once

/** Names the window manager's atoms on the X server, before the framework connects to it.

    A desktop's window manager names these; on a bare X server (Xvfb with no window manager) nobody
    has, and the framework then sets a window's protocols under atom 0, which the server answers
    with an error that ends the process. Call it first thing in a program that opens windows on
    such a server.
*/
void nameWindowManagerAtoms();
