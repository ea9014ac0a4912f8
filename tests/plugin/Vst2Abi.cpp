/*
 * Loads a plug-in library, gets its effect from VSTPluginMain, opens it, and answers and records
 * each call the effect makes back to the host. The plug-in's call back carries no host, so
 * callback finds the Host through the process-wide pointer current. The constructor claims that
 * pointer before anything else, and the destructor releases it only if it still holds this one.
 * Calls go in this order: the constructor, then dispatch and close as needed, then the destructor,
 * which closes the effect if it is still open and only then unloads the library.
 */
#include "Vst2Abi.h"

#include <atomic>

#if defined(_WIN32)
    #include <windows.h>
#else
    #include <dlfcn.h>
#endif

namespace vst2
{
namespace
{
// The call-back opcodes answered with something other than 0; every other opcode is recorded and
// answered with 0.
constexpr std::int32_t audioMasterVersion = 1;
constexpr std::int32_t audioMasterSizeWindow = 15;
constexpr std::int32_t audioMasterGetSampleRate = 16;
constexpr std::int32_t audioMasterGetBlockSize = 17;

// Claimed before VSTPluginMain runs, so calls back made from inside it already reach this host.
std::atomic<Host*> current { nullptr };

#if defined(_WIN32)
void* openLibrary (const char* path, std::string& error)
{
    auto* module = ::LoadLibraryA (path);

    if (module == nullptr)
        error = "cannot load " + std::string (path) + ": error " + std::to_string (::GetLastError());

    return module;
}

Main findMain (void* library)
{
    // Through the function type that every other converts to without a warning.
    return reinterpret_cast<Main> (reinterpret_cast<void (*)()> (::GetProcAddress (static_cast<HMODULE> (library), "VSTPluginMain")));
}

void closeLibrary (void* library)
{
    ::FreeLibrary (static_cast<HMODULE> (library));
}
#else
void* openLibrary (const char* path, std::string& error)
{
    // RTLD_NOW resolves every symbol at load, so an unresolved one fails here with dlerror's text
    // instead of at a later call.
    auto* library = ::dlopen (path, RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
        error = ::dlerror();

    return library;
}

Main findMain (void* library)
{
    return reinterpret_cast<Main> (::dlsym (library, "VSTPluginMain"));
}

void closeLibrary (void* library)
{
    ::dlclose (library);
}
#endif
} // namespace

Host::Host (const char* libraryPath, double rate, int block)
    : sampleRate (rate)
    , blockSize (block)
{
    Host* none = nullptr;

    // A second Host, made while one is registered, gets only this error and loads no library.
    if (! current.compare_exchange_strong (none, this))
    {
        failure = "another host is open";
        return;
    }

    library = openLibrary (libraryPath, failure);

    if (library == nullptr)
        return;

    const auto main = findMain (library);

    if (main == nullptr)
    {
        failure = "the library has no VSTPluginMain";
        return;
    }

    plugIn = main (&callback);

    if (plugIn == nullptr || plugIn->magic != effectMagic)
    {
        failure = "VSTPluginMain gave no effect";
        plugIn = nullptr;
        return;
    }

    dispatch (effOpen);
}

Host::~Host()
{
    close();

    if (library != nullptr)
        closeLibrary (library);

    Host* self = this;
    current.compare_exchange_strong (self, nullptr);
}

void Host::close()
{
    if (plugIn != nullptr)
        dispatch (effClose);

    plugIn = nullptr;
}

std::intptr_t Host::dispatch (std::int32_t opcode, std::int32_t index, std::intptr_t value, void* ptr, float opt)
{
    return plugIn->dispatcher (plugIn, opcode, index, value, ptr, opt);
}

std::vector<std::int32_t> Host::callsBack() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return calls;
}

std::intptr_t Host::callback (Effect*, std::int32_t opcode, std::int32_t, std::intptr_t, void*, float)
{
    auto* host = current.load();

    if (host == nullptr)
        return 0;

    {
        const std::lock_guard<std::mutex> guard (host->lock);
        host->calls.push_back (opcode);
    }

    switch (opcode)
    {
        case audioMasterVersion:
            return 2400;
        case audioMasterSizeWindow:
            return 1;
        case audioMasterGetSampleRate:
            // Truncated toward zero: 44100.0 answers 44100.
            return (std::intptr_t) host->sampleRate;
        case audioMasterGetBlockSize:
            return host->blockSize;
        default:
            return 0;
    }
}
} // namespace vst2
