#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

/** The VST2 binary interface as a host speaks it, written out here with its standard numbers
    rather than taken from the header the plug-in was built on: an opcode the plug-in numbers
    differently shows up as a request it ignores or a call back that this host does not know. */
namespace vst2
{
struct Effect;

using Callback = std::intptr_t (*) (Effect*, std::int32_t opcode, std::int32_t index, std::intptr_t value, void* ptr, float opt);
using Process = void (*) (Effect*, float** inputs, float** outputs, std::int32_t numFrames);
using ProcessDouble = void (*) (Effect*, double** inputs, double** outputs, std::int32_t numFrames);
using SetParameter = void (*) (Effect*, std::int32_t index, float value);
using GetParameter = float (*) (Effect*, std::int32_t index);
using Main = Effect* (*) (Callback host);

struct Effect
{
    std::int32_t magic;
    Callback dispatcher;
    Process accumulatingProcess;
    SetParameter setParameter;
    GetParameter getParameter;
    std::int32_t numPrograms, numParams, numInputs, numOutputs;
    std::int32_t flags;
    std::intptr_t hostReserved, plugInReserved;
    std::int32_t initialDelay, realQualities, offQualities;
    float ioRatio;
    void* object;
    void* user;
    std::int32_t uniqueId, version;
    Process processReplacing;
    ProcessDouble processDoubleReplacing;
    char future[56];
};

static_assert (sizeof (void*) == 8, "the layout below is the 64-bit one");
static_assert (offsetof (Effect, flags) == 56 && offsetof (Effect, object) == 96 && offsetof (Effect, uniqueId) == 112);
static_assert (offsetof (Effect, processDoubleReplacing) == 128 && sizeof (Effect) == 192);

constexpr std::int32_t effectMagic = 0x56737450; // 'VstP'
constexpr std::int32_t flagCanDoubleReplacing = 1 << 12;
constexpr std::intptr_t precision64 = 1;

// The host's requests to the plug-in that these tests make.
constexpr std::int32_t effOpen = 0;
constexpr std::int32_t effClose = 1;
constexpr std::int32_t effGetParamLabel = 6;
constexpr std::int32_t effGetParamDisplay = 7;
constexpr std::int32_t effGetParamName = 8;
constexpr std::int32_t effSetSampleRate = 10;
constexpr std::int32_t effSetBlockSize = 11;
constexpr std::int32_t effMainsChanged = 12;
constexpr std::int32_t effEditGetRect = 13;
constexpr std::int32_t effEditOpen = 14;
constexpr std::int32_t effEditClose = 15;
constexpr std::int32_t effEditIdle = 19;
constexpr std::int32_t effGetChunk = 23;
constexpr std::int32_t effSetChunk = 24;
constexpr std::int32_t effCanBeAutomated = 26;
constexpr std::int32_t effString2Parameter = 27;
constexpr std::int32_t effSetBypass = 44;
constexpr std::int32_t effGetEffectName = 45;
constexpr std::int32_t effGetVendorString = 47;
constexpr std::int32_t effCanDo = 51;
constexpr std::int32_t effGetTailSize = 52;
constexpr std::int32_t effGetParameterProperties = 56;
constexpr std::int32_t effKeysRequired = 57;
constexpr std::int32_t effSetProcessPrecision = 77;
constexpr std::int32_t effGetNumMidiInputChannels = 78;
constexpr std::int32_t effGetNumMidiOutputChannels = 79;

/** The name of a standard call from the plug-in to the host; null for a number that the
    interface does not have. */
inline const char* hostOpcodeName (std::int32_t opcode)
{
    static const char* const names[] = {
        "automate", "version", "currentId", "idle", "pinConnected", nullptr, "wantMidi", "getTime",
        "processEvents", "setTime", "tempoAt", "getNumAutomatableParameters", "getParameterQuantization",
        "ioChanged", "needIdle", "sizeWindow", "getSampleRate", "getBlockSize", "getInputLatency",
        "getOutputLatency", "getPreviousPlug", "getNextPlug", "willReplaceOrAccumulate",
        "getCurrentProcessLevel", "getAutomationState", "offlineStart", "offlineRead", "offlineWrite",
        "offlineGetCurrentPass", "offlineGetCurrentMetaPass", "setOutputSampleRate",
        "getOutputSpeakerArrangement", "getVendorString", "getProductString", "getVendorVersion",
        "vendorSpecific", "setIcon", "canDo", "getLanguage", "openWindow", "closeWindow", "getDirectory",
        "updateDisplay", "beginEdit", "endEdit", "openFileSelector", "closeFileSelector", "editFile",
        "getChunkFile", "getInputSpeakerArrangement"
    };

    return opcode >= 0 && opcode < (std::int32_t) std::size (names) ? names[opcode] : nullptr;
}

/** A plug-in library loaded, its effect created and opened, with every call it makes back to
    the host recorded. One at a time: the host side is the process's own. */
class Host
{
public:
    /** The rate and block size are what the host answers when the plug-in asks. */
    Host (const char* libraryPath, double sampleRate, int blockSize);
    ~Host();

    Host (const Host&) = delete;
    Host& operator= (const Host&) = delete;

    /** Null, with the reason in error(), if the library or its effect could not be had. */
    Effect* effect() const
    {
        return plugIn;
    }

    const std::string& error() const
    {
        return failure;
    }

    /** Closes the effect, which stays loaded until the host is deleted; a second close does nothing. */
    void close();

    std::intptr_t dispatch (std::int32_t opcode, std::int32_t index = 0, std::intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);

    /** Every call back to the host so far, in order, from any thread. */
    std::vector<std::int32_t> callsBack() const;

private:
    static std::intptr_t callback (Effect*, std::int32_t opcode, std::int32_t index, std::intptr_t value, void* ptr, float opt);

    void* library = nullptr;
    Effect* plugIn = nullptr;
    std::string failure;
    double sampleRate;
    int blockSize;
    mutable std::mutex lock;
    std::vector<std::int32_t> calls;
};
} // namespace vst2
