// The window tests may run on a bare X server; make it look like a desktop's before main() lets
// the framework connect to it.

#include <WindowManagerAtoms.h>

namespace
{
struct WindowManagerAtomsNamed
{
    WindowManagerAtomsNamed()
    {
        nameWindowManagerAtoms();
    }
};

const WindowManagerAtomsNamed windowManagerAtomsNamed;
} // namespace
