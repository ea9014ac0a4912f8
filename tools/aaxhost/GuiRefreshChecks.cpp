// The effect's GUI object as any host sees it, without a window: what it asks of the effect's
// parameters when a view is attached.

#include "TestHost.h"

#include "AAX_IACFEffectParameters.h"

#include <cstring>
#include <typeinfo>
#include <utility>

using namespace fakehost;
using Gui = HostedCheck;

namespace
{
/** The effect's parameters as a host may hand them to a GUI object in place of the effect itself:
    it takes the count and the identifiers from the plug-in's effect and records each question.
*/
struct EffectParametersSpy
{
    const void* const* slots;
    void* effect;
    int references = 0;
    std::vector<std::string> questions;
};

int32_t spyQuery (EffectParametersSpy* self, const Uid* iid, void** out)
{
    *out = *iid == ids::effectParameters[0] || *iid == ids::unknown ? self : nullptr;

    if (*out == nullptr)
        return noInterface;

    ++self->references;
    return 0;
}

uint32_t spyAddRef (EffectParametersSpy* self)
{
    return static_cast<uint32_t> (++self->references);
}

uint32_t spyRelease (EffectParametersSpy* self)
{
    return static_cast<uint32_t> (--self->references);
}

int32_t spyCount (EffectParametersSpy* self, int32_t* outCount)
{
    self->questions.push_back ("count");
    return callSlot<int32_t> (self->effect, 6, outCount);
}

int32_t spyIdAt (EffectParametersSpy* self, int32_t index, void* outId)
{
    self->questions.push_back ("id " + std::to_string (index));
    return callSlot<int32_t> (self->effect, 18, index, outId);
}

template <int Slot>
int32_t spyOther (EffectParametersSpy* self)
{
    self->questions.push_back ("slot " + std::to_string (Slot));
    return -20009;
}

template <typename Function>
const void* entry (Function function)
{
    const void* address = nullptr;
    std::memcpy (&address, &function, sizeof (address));
    return address;
}

template <int... Slots>
std::vector<const void*> spyTable (std::integer_sequence<int, Slots...>)
{
    // Offset to top and type information in front of the slots, as a compiler lays a table out.
    std::vector<const void*> table { nullptr, &typeid (AAX_IACFEffectParameters_V4), entry (&spyOther<Slots>)... };
    table[2] = entry (&spyQuery);
    table[3] = entry (&spyAddRef);
    table[4] = entry (&spyRelease);
    table[2 + 6] = entry (&spyCount);
    table[2 + 18] = entry (&spyIdAt);
    return table;
}
} // namespace

TEST_F (Gui, AttachingAViewUpdatesEveryParameterOnce)
{
    auto& plugin = *instance;

    static const auto table = spyTable (std::make_integer_sequence<int, 51> {});
    EffectParametersSpy spy { table.data() + 2, plugin.effect, 0, {} };

    // With the spy in place of the effect the framework builds no editor; a view container
    // without a native view lets it place none.
    ASSERT_EQ (plugin.connectGUI (&spy), 0);
    EXPECT_EQ (callSlot<int32_t> (plugin.gui, 6, host.makeViewContainer (2, nullptr)), 0);

    const std::vector<std::string> expected { "count", "id 0", "id 1", "id 2", "id 3", "id 4", "id 5" };
    EXPECT_EQ (spy.questions, expected);

    EXPECT_EQ (callSlot<int32_t> (plugin.gui, 4), 0);
    EXPECT_EQ (spy.references, 0) << "the GUI object gives the effect back";
}
