/*
 * Hosts one instance of the plug-in as an AAX host would. Registration through the library's
 * export fills the fake host's component list, and the constructor picks the component whose input
 * and output stem formats both match. It then creates the effect-parameters object through
 * procedure 0, connects it, and lays out the process context as one pointer per field in index
 * order. prepare fills private data, and dispatchPackets copies posted packets into data-in ports;
 * process points the audio fields at the caller's buffers and runs the component's procedure on
 * that one context. Values travel through numbered effect slots, and answerRequests returns the
 * host's queued requests.
 */
#include "HostedPlugIn.h"

// Only the host's string object is declared through the library's interface: the plug-in calls
// it by that layout. Everything the host calls on the plug-in goes by slot number.
#include "AAX_IString.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace aaxhost
{
namespace
{
using fakehost::callSlot;
namespace ids = fakehost::ids;

/** The host's text object. */
class HostString final : public AAX_IString
{
public:
    explicit HostString (std::string initial = {})
        : text (std::move (initial))
    {
    }

    void Destroy() override
    {
        delete this;
    }
    uint32_t Length() const override
    {
        return static_cast<uint32_t> (text.size());
    }
    uint32_t MaxLength() const override
    {
        return 0xFFFFu;
    }
    const char* Get() const override
    {
        return text.c_str();
    }
    void Set (const char* newText) override
    {
        // A null text is stored as empty.
        text = newText != nullptr ? newText : "";
    }

    AAX_IString& AssignText (const char* newText) override
    {
        Set (newText);
        return *this;
    }

    AAX_IString& Assign (const AAX_IString& other) override
    {
        text = other.Get();
        return *this;
    }

    std::string text;
};

// Component-descriptor slots that add a field of the process context.
constexpr int audioIn = 5, audioOut = 6, bufferLengthField = 7, dataInPort = 13, privateData = 18;
} // namespace

// The callee writes into a host string that lives only for this call; its text is copied out, and
// the call's own result is handed back only when result is not null.
std::string textThrough (const std::function<int32_t (void*)>& call, int32_t* result)
{
    HostString text;
    const auto answer = call (static_cast<AAX_IString*> (&text));

    if (result != nullptr)
        *result = answer;

    return text.text;
}

// The string is owned on the heap and freed through Destroy, which deletes it.
HostText::HostText (std::string text)
    : object (static_cast<AAX_IString*> (new HostString (std::move (text))))
{
}

HostText::~HostText()
{
    static_cast<AAX_IString*> (object)->Destroy();
}

//==============================================================================
HostedPlugIn::HostedPlugIn (const Exports& exports, fakehost::FakeHost& h, int32_t stemFormat)
    : host (h)
{
    registration = exports.registerPlugin (host.unknown(), &definition);

    for (const auto& candidate : host.components)
    {
        // side() reads 0 for a property that is missing. When several components match, the last
        // one is kept.
        if (candidate.properties == "null")
            continue;

        const auto& values = host.propertyMapNamed (candidate.properties).values;
        const auto side = [&] (int32_t id)
        { return values.count (id) != 0 ? values.at (id) : 0; };

        if (side (51) == stemFormat && side (52) == stemFormat)
            component = &candidate;
    }

    // Each failure leaves effect null and a reason in layoutProblem; callers check layoutProblem
    // before use.
    if (registration != 0 || component == nullptr || host.procedures.count (0) == 0)
    {
        layoutProblem = "no component registered for the layout";
        return;
    }

    effect = create (0, ids::effectParameters[3]);

    if (effect == nullptr)
    {
        layoutProblem = "no effect-parameters object";
        return;
    }

    // Slot 3 connects the effect to the host's unknown.
    connection = effectSlot (3, host.unknown());
    layOut();
}

HostedPlugIn::~HostedPlugIn()
{
    // The GUI is released before the effect: first slot 4, then slot 2 for the reference.
    if (gui != nullptr)
    {
        callSlot<int32_t> (gui, 4);
        callSlot<uint32_t> (gui, 2);
    }

    if (effect != nullptr)
    {
        effectSlot (4);
        effectSlot<uint32_t> (2);
    }

    host.effectParameters = nullptr;

    if (definition != nullptr)
        host.releaseHandedOut (definition);
}

void* HostedPlugIn::create (int32_t procedureId, const fakehost::Uid& iid)
{
    const auto found = host.procedures.find (procedureId);

    if (found == host.procedures.end())
        return nullptr;

    void* (*factory)() = nullptr;
    static_assert (sizeof (factory) == sizeof (found->second), "procedures are plain function pointers");
    // The stored procedure is copied bit for bit into a function pointer; the static_assert makes
    // sure both are the same size.
    std::memcpy (&factory, &found->second, sizeof (factory));

    // The new object has no reference yet: the host's query takes the first.
    auto* object = factory();
    void* held = nullptr;

    // The query through slot 0 takes the first reference; an object that refuses the interface
    // gives null.
    if (object == nullptr || callSlot<int32_t> (object, 0, &iid, &held) != 0)
        return nullptr;

    return held;
}

void HostedPlugIn::layOut()
{
    // Field indices must run 0, 1, 2 with no gap: for indices 0, 1, 3, position 2 holds index 3
    // and the layout fails with "context field 2 is missing or given twice".
    auto sorted = component->fields;
    std::sort (sorted.begin(), sorted.end(), [] (const auto& a, const auto& b)
               { return a.index < b.index; });

    for (size_t i = 0; i < sorted.size(); ++i)
    {
        if (sorted[i].index != static_cast<int32_t> (i))
        {
            layoutProblem = "context field " + std::to_string (i) + " is missing or given twice";
            return;
        }

        Field field { sorted[i], {} };

        if (field.field.slot == dataInPort || field.field.slot == privateData)
            field.storage.assign ((field.field.size + 7) / 8, 0);

        fields.push_back (std::move (field));
    }

    // The context holds one pointer for each field; a field stays null unless it is set here or in
    // process().
    context.assign (fields.size(), nullptr);

    for (size_t i = 0; i < fields.size(); ++i)
    {
        switch (fields[i].field.slot)
        {
            case bufferLengthField:
                // The member stays where it is, so the pointer holds, and process() writes the
                // block's length into it before each call.
                context[i] = &bufferLength;
                break;
            case dataInPort:
            case privateData:
                context[i] = fields[i].storage.data();
                break;
            default:
                break; // audio channels are set per block; other fields stay null
        }
    }
}

int32_t HostedPlugIn::prepare()
{
    for (auto& field : fields)
    {
        if (field.field.slot != privateData)
            continue;

        // Each private-data field is zeroed, then filled by slot 32 with its index, storage and
        // size; the first failure is returned and the packets are not dispatched.
        std::fill (field.storage.begin(), field.storage.end(), 0);
        const auto result = effectSlot (32, field.field.index, static_cast<void*> (field.storage.data()), field.field.size);

        if (result != 0)
            return result;
    }

    return dispatchPackets();
}

int32_t HostedPlugIn::dispatchPackets()
{
    // Slot 31 runs first, and the packets the host then holds are copied into their fields.
    const auto result = effectSlot (31);

    for (const auto& [index, bytes] : host.postedPackets())
    {
        // A packet for an index out of range, or for a field that is not a data-in port, throws.
        if (index < 0 || static_cast<size_t> (index) >= fields.size() || fields[static_cast<size_t> (index)].field.slot != dataInPort)
            throw std::logic_error ("a packet for a field that is no data port: " + std::to_string (index));

        auto& field = fields[static_cast<size_t> (index)];
        // The copy is cut at the field's size; a shorter packet leaves the rest of the field as it
        // was.
        std::memcpy (field.storage.data(), bytes.data(), std::min<size_t> (bytes.size(), field.field.size));
    }

    return result;
}

void HostedPlugIn::process (float* const* inputs, float* const* outputs, int32_t numSamples)
{
    for (size_t i = 0; i < fields.size(); ++i)
    {
        if (fields[i].field.slot == audioIn)
            context[i] = const_cast<float**> (inputs);
        else if (fields[i].field.slot == audioOut)
            context[i] = const_cast<float**> (outputs);
    }

    bufferLength = numSamples;

    using Procedure = void (*) (void* const instancesBegin[], const void* const instancesEnd);
    Procedure procedure = nullptr;
    std::memcpy (&procedure, &component->processProcedure, sizeof (procedure));

    // The procedure gets a range holding this one instance's context.
    void* const instances[] = { context.data() };
    procedure (instances, instances + 1);
}

std::vector<uint8_t> HostedPlugIn::port (int32_t index) const
{
    // at() throws for an index outside the fields.
    const auto& field = fields.at (static_cast<size_t> (index));
    const auto* bytes = reinterpret_cast<const uint8_t*> (field.storage.data());
    return std::vector<uint8_t> (bytes, bytes + field.field.size);
}

double HostedPlugIn::normalized (const char* id)
{
    double value = -1.0;
    // -1 stands for a failed read.
    return effectSlot (23, id, &value) == 0 ? value : -1.0;
}

int32_t HostedPlugIn::setNormalized (const char* id, double value)
{
    const auto result = effectSlot (24, id, value);
    // The value requests that the set queued at the host are answered here, so the new value takes
    // effect before this returns.
    answerRequests();
    return result;
}

void HostedPlugIn::answerRequests()
{
    // The host's answer to each request: the value, from the host's automation.
    constexpr int32_t fromAutomation = 1;
    // The queue is emptied before the answers go out, so requests raised while answering wait for
    // the next call.
    auto requests = std::exchange (host.valueRequests, {});

    for (const auto& [requested, requestedValue] : requests)
        effectSlot (29, requested.c_str(), requestedValue, fromAutomation);
}

int32_t HostedPlugIn::connectGUI (void* parameters)
{
    gui = create (1, ids::effectGUI);

    if (gui == nullptr)
        return -1;

    host.effectParameters = parameters != nullptr ? parameters : effect;
    return callSlot<int32_t> (gui, 3, host.unknown());
}
} // namespace aaxhost
