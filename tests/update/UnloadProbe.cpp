// A bare host that does what scanners and some hosts do: loads the VST2 plug-in file with dlopen,
// opens the editor in a window of its own, closes it and unloads the library at once. With a
// server's log, it closes the editor once the update check has reached the server (the update
// server or the name server) and is waiting for it: a worker left running in an unmapped library
// would crash this process. Once it has seen the library stay after the unload, it creates
// SERVER_LOG.release, which lets a holding server answer. It names no atoms on the X display and
// installs no X error handler, so on a display without a window manager it also shows whether the
// plug-in copes there by itself.
//
// Usage: unload_probe PLUGIN_FILE [SERVER_LOG]

#include <pluginterfaces/fst/aeffectx.h>

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace
{
t_fstPtrInt hostCallback (AEffect*, int opcode, int, t_fstPtrInt, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

bool fileContains (const std::string& path, const std::string& text)
{
    std::ifstream file (path);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str().find (text) != std::string::npos;
}

int fail (const std::string& message)
{
    std::cout << "unload probe: " << message << std::endl;
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2 && argc != 3)
        return fail ("usage: unload_probe PLUGIN_FILE [SERVER_LOG]");

    const std::string pluginFile = argv[1];
    const std::string serverLog = argc == 3 ? argv[2] : "";

    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return fail ("no display");

    const auto parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 350, 600, 0, 0, 0);
    XMapWindow (display, parent);
    XFlush (display);

    auto* library = dlopen (pluginFile.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
        return fail (std::string ("cannot load the plug-in: ") + dlerror());

    using EntryPoint = AEffect* (*) (audioMasterCallback);
    const auto entryPoint = reinterpret_cast<EntryPoint> (dlsym (library, "VSTPluginMain"));

    if (entryPoint == nullptr)
        return fail ("no VSTPluginMain");

    auto* effect = entryPoint (hostCallback);

    if (effect == nullptr)
        return fail ("the plug-in made no effect");

    effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0.0f);

    if (effect->dispatcher (effect, effEditOpen, 0, 0, reinterpret_cast<void*> (static_cast<std::uintptr_t> (parent)), 0.0f) == 0)
        return fail ("the editor did not open");

    // The editor runs for a fifth of a second, or with a server until its update check has
    // reached the server, which holds back its answer.
    const bool withServer = ! serverLog.empty();
    const auto reachedServer = [&]
    { return withServer && fileContains (serverLog, "received "); };

    for (int i = 0; i < (withServer ? 1000 : 20) && ! reachedServer(); ++i)
    {
        effect->dispatcher (effect, effEditIdle, 0, 0, nullptr, 0.0f);
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }

    if (withServer && ! reachedServer())
        return fail ("the update check never reached the server");

    effect->dispatcher (effect, effEditClose, 0, 0, nullptr, 0.0f);
    effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);

    const auto unloadStart = std::chrono::steady_clock::now();
    const auto millisecondsSinceUnload = [&unloadStart]
    { return std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - unloadStart).count(); };

    if (dlclose (library) != 0)
        return fail ("dlclose failed");

    std::cout << "unload returned in " << millisecondsSinceUnload() << " ms" << std::endl;

    // An update check that still runs holds the library until its thread has ended; the library
    // then goes at the next unload of any library, such as this plug-in's again. It must really
    // go, or this would prove nothing.
    bool gone = false;

    for (int i = 0; i < 1500 && ! gone; ++i)
    {
        if (auto* handle = dlopen (pluginFile.c_str(), RTLD_NOW | RTLD_NOLOAD))
        {
            if (i == 0)
            {
                std::cout << "held after the unload" << std::endl;

                // Now the server may answer, so that the check ends.
                if (withServer)
                    std::ofstream (serverLog + ".release");
            }

            dlclose (handle);
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
        else
        {
            gone = true;
        }
    }

    if (! gone)
        return fail ("the library stayed loaded");

    std::cout << "unloaded after " << millisecondsSinceUnload() << " ms" << std::endl;

    // Long enough for a worker that had been left running to receive its answer.
    std::this_thread::sleep_for (std::chrono::seconds (3));

    XDestroyWindow (display, parent);
    XCloseDisplay (display);

    std::cout << "survived" << std::endl;
    return 0;
}
