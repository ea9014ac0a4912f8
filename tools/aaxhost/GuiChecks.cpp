// The effect's GUI object in an X window of the host's, as an AAX host would give it one.

#include "TestHost.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace fakehost;
using Gui = HostedCheck;

namespace
{
/** A top-level X window of the host's, for the plug-in's view. */
class HostWindow
{
public:
    HostWindow()
        : display (XOpenDisplay (nullptr))
    {
        if (display == nullptr)
            return;

        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 350, 600, 0, 0, 0);
        XMapWindow (display, window);
        XSync (display, False);
    }

    ~HostWindow()
    {
        if (display == nullptr)
            return;

        XDestroyWindow (display, window);
        XCloseDisplay (display);
    }

    /** The windows that the plug-in has placed in this one, once the server has seen its requests. */
    unsigned int children()
    {
        XSync (display, False);
        Window root = 0, parent = 0, *list = nullptr;
        unsigned int count = 0;

        if (XQueryTree (display, window, &root, &parent, &list, &count) == 0)
            return 0;

        if (list != nullptr)
            XFree (list);

        return count;
    }

    Display* display;
    Window window = 0;
};

struct ViewSize
{
    float vert, horz;
};
} // namespace

TEST_F (Gui, TheEditorLivesInTheHostsWindowFromAttachToDetach)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display";

    HostWindow window;
    ASSERT_NE (window.display, nullptr);
    auto& plugin = *instance;
    ASSERT_EQ (plugin.connectGUI(), 0);

    // The host's idle call, on this thread, runs the plug-in's waiting messages.
    const auto idle = [&]
    { EXPECT_EQ (callSlot<int32_t> (plugin.gui, 9), 0); };

    auto* container = host.makeViewContainer (2, reinterpret_cast<void*> (window.window));
    EXPECT_EQ (callSlot<int32_t> (plugin.gui, 6, container), 0);
    idle();
    EXPECT_EQ (window.children(), 1u) << "the editor's window in the host's";

    ViewSize size { 0, 0 };
    EXPECT_EQ (callSlot<int32_t> (plugin.gui, 7, &size), 0);
    EXPECT_EQ (size.vert, 600.0f);
    EXPECT_EQ (size.horz, 350.0f);

    EXPECT_EQ (callSlot<int32_t> (plugin.gui, 6, nullptr), 0);
    idle();
    EXPECT_EQ (window.children(), 0u) << "the editor's window is gone";
    EXPECT_EQ (callSlot<int32_t> (plugin.gui, 7, &size), -20004) << "no editor after the detach";

    for (const auto& held : host.heldReferences())
        EXPECT_EQ (held.rfind ("viewContainer", 0), std::string::npos) << "the view container is given back on detach: " << held;

    // With the objects released, the editor's update check still keeps the library from unloading
    // until it has ended: here, with no network to reach, at once.
    instance.reset();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);

    while (plugIn().canUnloadNow (nullptr) != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));

    EXPECT_EQ (plugIn().canUnloadNow (nullptr), 0);
}
