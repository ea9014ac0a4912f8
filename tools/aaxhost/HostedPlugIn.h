#pragma once

#include "FakeHost.h"
#include "PlugInModule.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace aaxhost
{
/** A text object of the host's, which the plug-in reads and writes through its slots. */
std::string textThrough (const std::function<int32_t (void* hostString)>& call, int32_t* result = nullptr);

/** A host string holding the text, for the plug-in to read; valid while the returned object lives. */
class HostText
{
public:
    explicit HostText (std::string text);
    ~HostText();
    void* get() const noexcept
    {
        return object;
    }

private:
    void* object;
};

/** The plug-in registered with a host, its effect-parameters object created through the
    registered procedure and connected, and one component's process context laid out from what
    the component descriptor was told: one pointer-sized field per call, no gaps.
*/
class HostedPlugIn
{
public:
    /** Registers the plug-in with the host and creates and connects the effect of the component
        whose two sides have the layout `stemFormat`.
    */
    HostedPlugIn (const Exports& exports, fakehost::FakeHost& host, int32_t stemFormat = 0x00010002);
    /** Disconnects the effect and the GUI object, if any, and gives back every reference held. */
    ~HostedPlugIn();

    /** Calls the effect's slot, as the host does. */
    template <typename Result = int32_t, typename... Args>
    Result effectSlot (int slot, Args... args)
    {
        return fakehost::callSlot<Result> (effect, slot, args...);
    }

    /** The private data fields reset by the effect, then its packets dispatched and delivered
        into their ports, as a host does before it processes.
    */
    int32_t prepare();
    /** Delivers the packets that the effect has posted since into their ports. */
    int32_t dispatchPackets();

    /** One block through the registered process procedure, channels not interleaved. */
    void process (float* const* inputs, float* const* outputs, int32_t numSamples);

    /** The bytes of the data port at the context field `index`. */
    std::vector<uint8_t> port (int32_t index) const;

    /** The value a parameter has, by its effect's slot. */
    double normalized (const char* id);
    /** Asks the effect for a value; every request that the effect makes of the automation interface
        is answered through its update slot, as a host does. Returns the effect's answer.
    */
    int32_t setNormalized (const char* id, double value);
    /** Answers the value requests that the effect has made of the automation interface. */
    void answerRequests();

    /** Creates the GUI object through its registered procedure and connects it; the host hands
        it the effect's parameters, or `parameters` in their place.
    */
    int32_t connectGUI (void* parameters = nullptr);

    fakehost::FakeHost& host;
    int32_t registration = -1;
    void* definition = nullptr;
    const fakehost::ComponentRecord* component = nullptr;
    void* effect = nullptr;
    int32_t connection = -1;
    void* gui = nullptr;
    std::string layoutProblem; // empty when the context was laid out

    HostedPlugIn (const HostedPlugIn&) = delete;
    HostedPlugIn& operator= (const HostedPlugIn&) = delete;

private:
    struct Field
    {
        fakehost::ContextField field;
        std::vector<uint64_t> storage; // the data behind the field, 8-byte aligned
    };

    void layOut();
    void* create (int32_t procedureId, const fakehost::Uid& iid);

    std::vector<void*> context;
    std::vector<Field> fields;
    float* const* inputChannels = nullptr;
    float* const* outputChannels = nullptr;
    int32_t bufferLength = 0;
};
} // namespace aaxhost
