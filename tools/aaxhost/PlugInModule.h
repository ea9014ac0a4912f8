#pragma once

#include <cstdint>
#include <string>

class IACFUnknown;

namespace aaxhost
{
/** The seven entry points of an AAX plug-in, as its loader calls them. */
struct Exports
{
    int32_t (*registerPlugin) (IACFUnknown* hostUnknown, void** outDefinition) = nullptr;
    int32_t (*registerComponent) (IACFUnknown* hostUnknown, uint32_t index, void** outComponent) = nullptr;
    int32_t (*getClassFactory) (IACFUnknown* hostUnknown, const void* clsid, const void* iid, void** outFactory) = nullptr;
    int32_t (*canUnloadNow) (IACFUnknown* hostUnknown) = nullptr;
    int32_t (*startup) (IACFUnknown* hostUnknown) = nullptr;
    int32_t (*shutdown) (IACFUnknown* hostUnknown) = nullptr;
    int32_t (*getSDKVersion) (uint64_t* outVersion) = nullptr;
};

/** A plug-in library loaded into the host's process, with its entry points. */
class PlugInModule
{
public:
    /** Loads the file; on failure isLoaded() is false and error() says why. */
    explicit PlugInModule (const std::string& file);
    ~PlugInModule();

    bool isLoaded() const noexcept
    {
        return handle != nullptr;
    }
    const std::string& error() const noexcept
    {
        return problem;
    }
    const Exports& exports() const noexcept
    {
        return entryPoints;
    }

    /** Unloads the library; false when the platform refused. */
    bool unload();

    PlugInModule (const PlugInModule&) = delete;
    PlugInModule& operator= (const PlugInModule&) = delete;

private:
    void* handle = nullptr;
    std::string problem;
    Exports entryPoints;
};
} // namespace aaxhost
