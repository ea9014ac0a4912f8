#include "MessagePump.h"

// The host's message loop runs the framework's messages.
void runPendingMessages()
{
}
