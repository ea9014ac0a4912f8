/*
 * Loads a plug-in library with the platform loader and looks up its seven entry points by name,
 * copying each into the Exports table. The module counts as loaded only when every lookup
 * succeeds; otherwise the library is closed again, the handle stays null and `problem` names every
 * symbol that was missing. `unload` clears the table before closing, and the destructor calls it,
 * so an unloaded module hands out only null entry points.
 */
#include "PlugInModule.h"

#include <cstring>
#include <utility>

#if defined(_WIN32)
    #include <windows.h>
#else
    #include <dlfcn.h>
#endif

namespace aaxhost
{
namespace
{
void* openLibrary (const std::string& file, std::string& problem)
{
#if defined(_WIN32)
    auto* module = LoadLibraryA (file.c_str());

    if (module == nullptr)
        problem = "LoadLibrary failed with error " + std::to_string (GetLastError());

    return reinterpret_cast<void*> (module);
#else
    // RTLD_NOW resolves every symbol at load time, so a missing dependency fails here with
    // dlerror's text rather than at the first call; RTLD_LOCAL keeps the plug-in's symbols out of
    // the global namespace.
    auto* module = dlopen (file.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (module == nullptr)
        problem = dlerror();

    return module;
#endif
}

void* findSymbol (void* module, const char* name)
{
#if defined(_WIN32)
    return reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (module), name));
#else
    return dlsym (module, name);
#endif
}

bool closeLibrary (void* module)
{
#if defined(_WIN32)
    return FreeLibrary (static_cast<HMODULE> (module)) != 0;
#else
    return dlclose (module) == 0;
#endif
}

template <typename Function>
bool find (void* module, const char* name, Function& function, std::string& problem)
{
    auto* symbol = findSymbol (module, name);

    if (symbol == nullptr)
    {
        // Names are joined with ", ", so two missing exports read as "ACFStartup not exported,
        // ACFShutdown not exported".
        problem += std::string (problem.empty() ? "" : ", ") + name + " not exported";
        return false;
    }

    // The pointer is copied with memcpy because standard C++ has no direct cast from an object
    // pointer to a function pointer; the size check keeps the copy exact.
    static_assert (sizeof (function) == sizeof (symbol), "entry points are plain function pointers");
    std::memcpy (&function, &symbol, sizeof (function));
    return true;
}
} // namespace

PlugInModule::PlugInModule (const std::string& file)
{
    auto* module = openLibrary (file, problem);

    if (module == nullptr)
        return;

    auto& e = entryPoints;
    // Each `find` runs before `&& found` is tested, so every lookup happens and all missing names
    // are collected, not only the first.
    bool found = find (module, "ACFRegisterPlugin", e.registerPlugin, problem);
    found = find (module, "ACFRegisterComponent", e.registerComponent, problem) && found;
    found = find (module, "ACFGetClassFactory", e.getClassFactory, problem) && found;
    found = find (module, "ACFCanUnloadNow", e.canUnloadNow, problem) && found;
    found = find (module, "ACFStartup", e.startup, problem) && found;
    found = find (module, "ACFShutdown", e.shutdown, problem) && found;
    found = find (module, "ACFGetSDKVersion", e.getSDKVersion, problem) && found;

    if (found)
        handle = module;
    else
        closeLibrary (module);
}

PlugInModule::~PlugInModule()
{
    unload();
}

bool PlugInModule::unload()
{
    if (handle == nullptr)
        return true;

    // The table is cleared first, and std::exchange nulls the handle even when closing fails, so a
    // second call returns true without closing twice.
    entryPoints = {};
    return closeLibrary (std::exchange (handle, nullptr));
}
} // namespace aaxhost
