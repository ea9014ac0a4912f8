#pragma once

/** Runs the framework's messages that are waiting now, when called on the framework's message
    thread (anywhere else it does nothing). Inside an AAX host on Linux nothing else runs them, so
    the host's regular GUI call drives timers, repaints and window events through this; on Windows
    the host's own message loop runs them and this does nothing.
*/
void runPendingMessages();
