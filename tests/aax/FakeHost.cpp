/*
 * Builds an in-process host whose objects the library calls through hand-built function-pointer
 * tables: each HostObject owns Facets, one per interface id, and each Facet points into a static
 * Table whose slots hold the shared query, addRef and release, a handler, a recording slot, or a
 * trap. Slots find their FakeHost through the facet's owner and append to calls, traces,
 * assertions, valueRequests or faults, which tests read back through callsTo, heldReferences and
 * similar queries. HostOptions decide which versions each object offers and how queries and
 * creations answer. Reference counts are only counted: release frees nothing. The constructor
 * makes the host unknown first, and unknown() hands its first facet to the library.
 */
#include "FakeHost.h"

// Only for the type information in front of each table, which run-time type checks read; the slots
// themselves are laid out here from the host protocol's numbers.
#include "AAX_IACFCollection.h"
#include "AAX_IACFComponentDescriptor.h"
#include "AAX_IACFDescriptionHost.h"
#include "AAX_IACFEffectDescriptor.h"
#include "AAX_IACFAutomationDelegate.h"
#include "AAX_IACFController.h"
#include "AAX_IACFHostServices.h"
#include "AAX_IACFPageTable.h"
#include "AAX_IACFPropertyMap.h"
#include "AAX_IACFTransport.h"
#include "AAX_IACFViewContainer.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace fakehost
{
// Parses braced hex text into a Uid and throws std::invalid_argument carrying the text when any of
// the 11 fields is missing; for example "{12345678-9ABC-DEF0-0102-030405060708}" gives data1
// 0x12345678, data2 0x9ABC, data3 0xDEF0 and data4 bytes 01 to 08.
Uid uid (const char* text)
{
    Uid id {};
    unsigned int d[11] = {};

    // The last two groups are read two hex digits at a time, so the fourth group fills data4[0]
    // and data4[1] and the fifth fills data4[2] to data4[7].
    if (std::sscanf (text, "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}", &d[0], &d[1], &d[2], &d[3], &d[4], &d[5], &d[6], &d[7], &d[8], &d[9], &d[10]) != 11)
        throw std::invalid_argument (text);

    id.data1 = d[0];
    id.data2 = static_cast<uint16_t> (d[1]);
    id.data3 = static_cast<uint16_t> (d[2]);

    for (int i = 0; i < 8; ++i)
        id.data4[i] = static_cast<uint8_t> (d[3 + i]);

    return id;
}

// Byte-wise comparison of the whole Uid; every interface and class lookup in this file goes
// through it.
bool operator== (const Uid& a, const Uid& b)
{
    return std::memcmp (&a, &b, sizeof (Uid)) == 0;
}

std::string textOf (const Uid& id)
{
    // The braced form is 38 characters, so 40 leaves room for the terminator.
    char text[40];
    std::snprintf (text, sizeof (text), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", id.data1, id.data2, id.data3, id.data4[0], id.data4[1],
                   id.data4[2], id.data4[3], id.data4[4], id.data4[5], id.data4[6], id.data4[7]);
    return text;
}

namespace ids
{
// Each array below lists one interface's versions in order, index v - 1 holding version v's id,
// which addVersions relies on when it builds facets V1 to Vn. All of these are parsed at static
// initialisation, so malformed text throws before any test runs.
const Uid unknown = uid ("{00000000-0000-0000-C000-000000000046}");
const Uid componentFactory = uid ("{382B6A96-7FD0-11D6-BCFE-00306542A024}");
const Uid pluginDefinition = uid ("{00EEF015-7FD0-11D6-8485-00306542A024}");
const Uid effectParameters[4] = { uid ("{964E333D-334C-533F-C2C7-3834C3C23E3E}"), uid ("{F1F47D06-308F-4CC5-9C7C-50A83F8AB813}"),
                                  uid ("{D2540E9D-9163-42BB-A6FD-81E10EA32498}"), uid ("{2E485536-31A3-4697-9C16-E59BF6B28A41}") };
const Uid effectGUI = uid ("{964E323D-424C-5E1A-2227-282423222E1E}");
const Uid servicesClass = uid ("{88882C2D-EBBC-42EF-C0AB-8981B0BD0CCA}");
const Uid services[3] = { uid ("{96D42C2D-EBBC-41EF-B0AB-9991A0ED0CCA}"), uid ("{A207EE9E-B442-11E4-A71E-12E3F512A338}"),
                          uid ("{12BEA399-9A4F-4353-8098-3916FA71898D}") };
const Uid collectionClass = uid ("{89882C2D-77BC-42EF-707B-7981B7BD0CCA}");
const Uid collection = uid ("{96D42C2D-EBBC-41DF-B1AB-9991A2EE0CCA}");
const Uid descriptionHost = uid ("{E5BC71DF-4C1F-4CC4-814A-5A7DD0E70EF5}");
const Uid hostDefinition = uid ("{E51741F1-7FCF-11D6-AAC3-00306542A024}");
const Uid featureInfo = uid ("{24545609-A7C4-44D4-ABB8-CF13EA9D0BDF}");
const Uid stemFormatFeature = uid ("{729DD3E6-D3DC-484C-9169-F064A012601D}");
const Uid effectDescriptorClass = uid ("{89872C2D-75BC-423F-401B-F9A1BAAD0CCA}");
const Uid effectDescriptor[2] = { uid ("{96D42C2D-EBBC-41EF-D1CB-499442E40FDA}"), uid ("{41ECCC52-416B-4072-84BD-40B05210A74C}") };
const Uid componentDescriptorClass = uid ("{94872C3D-95BC-413D-D0DB-D9B12AAD0CCA}");
const Uid componentDescriptor[3] = { uid ("{96E42C2D-E2BC-51EF-61C7-48994AEB0CDA}"), uid ("{1895259E-AAA9-4F0F-A985-149837B76F89}"),
                                     uid ("{979CFCD4-2BCB-43AE-9CD0-2D0ECD2ADCD5}") };
const Uid propertyMapClass = uid ("{A587AD3D-D53C-4ADC-D0DD-D9D12DDDDCDA}");
const Uid propertyMap[3] = { uid ("{96EE2C2D-EECC-5EFF-E2D7-E849E3E2EEEE}"), uid ("{7177DF80-7C9C-11E2-B92A-0800200C9A66}"),
                             uid ("{6D4AB208-D34B-4368-B4F1-58BC243F45C9}") };
const Uid controller[3] = { uid ("{9D5E3E3D-52DC-5EFB-2018-DE1DE2E63F4E}"), uid ("{4C59AA0E-D7C0-4205-8B6C-32468D42D202}"),
                            uid ("{DD6F168C-DA86-44F8-B864-D6CD221926E7}") };
const Uid pageTableController[2] = { uid ("{2E9D35FB-BACC-4B2C-B5D7-C6E851F569BD}"), uid ("{06C6B83E-9D87-4938-8A38-F8E45B10A24A}") };
const Uid transport[3] = { uid ("{5CEE4EF4-6337-4359-B63B-FE58DC36543A}"), uid ("{203CBD9F-982C-4FE6-A827-07480257AEC3}"),
                           uid ("{AF79E815-ECFE-1FB4-8A2E-24AB0EC08EF0}") };
const Uid automation = uid ("{9D5E3D3D-42DC-5EFA-2217-EEE2E8E53E2E}");
const Uid pageTableClass = uid ("{DBC22879-A24E-4AC6-9721-938B72D8E81B}");
const Uid pageTable[2] = { uid ("{33C9E5BE-1CE3-4085-91A7-09D6F8EE4B64}"), uid ("{D0F25D1B-9C5B-4D2E-8F1F-45BC934732F7}") };
const Uid viewContainer[2] = { uid ("{22DA0BBC-D550-4D5E-8CC6-734483B8837F}"), uid ("{9143A0BE-7A79-4D02-AE25-AADBA76A50B2}") };
} // namespace ids

// Null is written as "null" and any other pointer in the stream's address form; the pointer is
// never read through.
std::string describe (const void* pointer)
{
    if (pointer == nullptr)
        return "null";

    std::ostringstream text;
    text << pointer;
    return text.str();
}

namespace
{
// Copies the function pointer's bytes into the void* a table slot holds, because a direct cast
// between function and object pointers is not portable.
template <typename Function>
const void* address (Function function)
{
    const void* entry = nullptr;
    static_assert (sizeof (entry) == sizeof (function), "slots hold function pointers");
    std::memcpy (&entry, &function, sizeof (entry));
    return entry;
}

// Every slot receives its facet as the first argument, and the facet's owner leads back to the one
// FakeHost that records the call.
FakeHost& hostOf (Facet* self)
{
    return self->owner->host;
}

std::string text (const char* value)
{
    return value != nullptr ? value : "null";
}

std::string objectName (const Facet* facet)
{
    return facet != nullptr ? facet->name : "null";
}

// Comma-separated text of all arguments; the separator is only added once something has been
// written, so join("", "a") gives "a" and leading empty texts vanish.
template <typename... Texts>
std::string join (const Texts&... texts)
{
    std::string joined;
    ((joined += (joined.empty() ? "" : ", ") + texts), ...);
    return joined;
}

// Writes the answer's object out; a successful answer (0 or another success code) hands over a
// reference with it.
int32_t handOut (HostObject::Answer answer, void** out)
{
    *out = answer.facet;

    // A failed answer still writes its facet to *out but adds no reference, which is what
    // Offer::failureWithObject produces; a success with a null facet writes null and counts
    // nothing.
    if (answer.result >= 0 && answer.facet != nullptr)
        ++answer.facet->references;

    return answer.result;
}

//==============================================================================
// The three operations that begin every interface.
int32_t queryInterface (Facet* self, const Uid* iid, void** out)
{
    auto& host = hostOf (self);

    // The effect that a host gives the GUI object counts its references itself.
    if (host.effectParameters != nullptr && self->owner->name == "hostUnknown" && *iid == ids::effectParameters[0])
        return callSlot<int32_t> (host.effectParameters, 0, iid, out);

    // Goes through the owner, so any facet of an object reaches its sibling facets and the owner's
    // own query override decides the answer.
    return handOut (self->owner->query (*iid), out);
}

// Returns the new count, so the first AddRef on a fresh facet answers 1.
uint32_t addRef (Facet* self)
{
    return static_cast<uint32_t> (++self->references);
}

uint32_t release (Facet* self)
{
    // Reaching zero frees nothing, since the host keeps every object; going below zero is logged
    // as a fault, and the returned count is clamped so that -1 reads as 0.
    if (--self->references < 0)
        hostOf (self).faults.push_back (self->name + " released without a reference");

    return static_cast<uint32_t> (std::max (self->references, 0));
}

// A slot the library has no business calling.
template <int Slot>
int32_t trap (Facet* self)
{
    // Reached through any slot no handler fills; the fault names the facet and slot, e.g.
    // "collection#1.V1 slot 3" for the collection's unfilled slot 3.
    hostOf (self).faults.push_back (self->name + " slot " + std::to_string (Slot));
    return -29999;
}

// Expands to one trap instance per slot number, so a sequence over 0 to 31 yields 32 addresses,
// index i holding trap<i>.
template <int... Slots>
std::vector<const void*> trapsFor (std::integer_sequence<int, Slots...>)
{
    return { address (&trap<Slots>)... };
}

// Recording slots answer 1000 + their number, so that a forwarded result can be recognised.
constexpr int32_t answerOf (int slot)
{
    return 1000 + slot;
}

// What a recording slot writes for each kind of argument.
std::string shown (int32_t value)
{
    return std::to_string (value);
}

std::string shown (uint32_t value)
{
    return std::to_string (value);
}

std::string shown (int64_t value)
{
    return std::to_string (value);
}

std::string shown (uint64_t value)
{
    return std::to_string (value);
}

std::string shown (double value)
{
    std::ostringstream written;
    written << value;
    return written.str();
}

std::string shown (const char* value)
{
    return text (value);
}

std::string shown (Facet* object)
{
    return objectName (object);
}

// Arguments declared const void* are written as addresses, while Facet* arguments are written as
// object names, so the parameter types a table names decide how each argument appears.
std::string shown (const void* pointer)
{
    return describe (pointer);
}

/** A slot that records its arguments; Args are the slot's parameter types after the object. */
template <int Slot, typename... Args>
int32_t recording (Facet* self, Args... arguments)
{
    // Records under the owner's name with the slot number; recording<8, const char*> called with
    // "gain" stores slot 8 with "gain" and answers 1008, and with no Args the argument text is
    // empty.
    hostOf (self).record (self, Slot, join (shown (arguments)...));
    return answerOf (Slot);
}

// Meter ids are written in brackets, space separated: field 2 with ids {7, 9} and count 2 records
// "2, [7 9], 2".
int32_t addMeters (Facet* self, int32_t field, const uint32_t* meterIDs, uint32_t count)
{
    std::string list;

    // Reads exactly count ids, so with count 0 the array is not touched and the list is "[]".
    for (uint32_t i = 0; i < count; ++i)
        list += (i == 0 ? "" : " ") + std::to_string (meterIDs[i]);

    hostOf (self).record (self, 12, join (std::to_string (field), "[" + list + "]", std::to_string (count)));
    return answerOf (12);
}

//==============================================================================
// Host services: trace (first version), a third operation (second), assertions (third).
int32_t trace (Facet* self, int32_t level, const char* message)
{
    // A null message is kept as the text "null" rather than dropped.
    hostOf (self).traces.emplace_back (level, text (message));
    return 0;
}

int32_t handleAssertion (Facet* self, const char* file, int32_t line, const char* expression, int32_t flags)
{
    // Kept as "file:line expression flags N", with null texts written as "null".
    hostOf (self).assertions.push_back (text (file) + ":" + std::to_string (line) + " " + text (expression) + " flags " + std::to_string (flags));
    return 0;
}

// Creations go through FakeHost::create, whose class list and HostOptions::creations decide the
// answer; the facet written out gains a reference only on success.
int32_t createHostObject (Facet* self, const Uid* clsid, void* outer, const Uid* iid, void** out)
{
    auto& host = hostOf (self);
    const auto result = handOut (host.create (*clsid, *iid), out);

    // Checked after the object is made, so an outer pointer is logged as a fault but does not stop
    // the creation.
    if (outer != nullptr)
        host.faults.push_back ("an outer object was passed to the factory");

    return result;
}

// Defined further down, after the object classes they construct.
int32_t acquireFeature (Facet* self, const Uid* feature, void** out);
int32_t featureSupportLevel (Facet* self, int32_t* outLevel);
int32_t featureProperties (Facet* self, void** out);

//==============================================================================
// Property maps keep what they are given.
uint8_t getProperty (Facet* self, int32_t id, int32_t* outValue)
{
    // The cast holds because only PropertyMapObject gives its facets the property-map table.
    auto& map = static_cast<PropertyMapObject&> (*self->owner);
    const auto found = map.values.find (id);

    // A missing id answers 0 and leaves *outValue as it was.
    if (found == map.values.end())
        return 0;

    *outValue = found->second;
    return 1;
}

int32_t addProperty (Facet* self, int32_t id, int32_t value)
{
    hostOf (self).record (self, 4, join (std::to_string (id), std::to_string (value)));
    // A repeated id overwrites the earlier value, so the map keeps the last one given.
    static_cast<PropertyMapObject&> (*self->owner).values[id] = value;
    return 0;
}

int32_t removeProperty (Facet* self, int32_t id)
{
    hostOf (self).record (self, 5, std::to_string (id));
    // Erasing a missing id does nothing; the answer comes from HostOptions::removePropertyResult,
    // not from whether the id existed.
    static_cast<PropertyMapObject&> (*self->owner).values.erase (id);
    return hostOf (self).options.removePropertyResult;
}

uint8_t reservedQuestion (Facet* self)
{
    // Answers 1 for every call; only version 2 and 3 facets reach slot 7, since version 1's table
    // stops at slot 5.
    hostOf (self).record (self, 7, "");
    return 1;
}

uint8_t getPointerProperty (Facet* self, int32_t id, const void** outPointer)
{
    auto& map = static_cast<PropertyMapObject&> (*self->owner);
    const auto found = map.pointers.find (id);

    if (found == map.pointers.end())
        return 0;

    *outPointer = found->second;
    return 1;
}

int32_t addPointerProperty (Facet* self, int32_t id, const void* pointer)
{
    hostOf (self).record (self, 9, join (std::to_string (id), describe (pointer)));
    static_cast<PropertyMapObject&> (*self->owner).pointers[id] = pointer;
    return 0;
}

//==============================================================================
// Component descriptors register process procedures under ids of their own.
int32_t addNativeProcedure (Facet* self, const void* procedure, Facet* properties, const void* instanceInit, const void* background, uint32_t* outID)
{
    auto& host = hostOf (self);
    host.record (self, 16, join (describe (procedure), objectName (properties), describe (instanceInit), describe (background)));

    // A null outID is accepted; otherwise it receives the fixed id 501, distinct from the 601 that
    // addTIProcedure gives.
    if (outID != nullptr)
        *outID = 501;

    // The answer is HostOptions::nativeProcedureResult whatever the arguments.
    return host.options.nativeProcedureResult;
}

int32_t addTIProcedure (Facet* self, const char* dll, const char* symbol, Facet* properties, const char* instanceInit, const char* background, uint32_t* outID)
{
    auto& host = hostOf (self);
    host.record (self, 17, join (text (dll), text (symbol), objectName (properties), text (instanceInit), text (background)));

    if (outID != nullptr)
        *outID = 601;

    return host.options.tiProcedureResult;
}

// Records only where the id array is and its capacity; no ids are written into it, and the answer
// is 1020.
int32_t addProcessProcs (Facet* self, Facet* properties, uint32_t* outIDs, int32_t capacity)
{
    hostOf (self).record (self, 20, join (objectName (properties), describe (outIDs), std::to_string (capacity)));
    return answerOf (20);
}

//==============================================================================
// Run-time services.
int32_t requestValue (Facet* self, const char* id, double normalized)
{
    auto& host = hostOf (self);
    host.record (self, 5, join (text (id), shown (normalized)));
    // Besides the call record, each request is kept in valueRequests as its id and value, a null
    // id as "null".
    host.valueRequests.emplace_back (text (id), normalized);
    return answerOf (5);
}

int32_t postPacket (Facet* self, int32_t port, const void* data, uint32_t size)
{
    auto& host = hostOf (self);
    std::string bytes;

    // Every payload byte is written as two uppercase hex digits, space separated: bytes {0x01,
    // 0xAB} on port 3 record "3, 01 AB, 2".
    for (uint32_t i = 0; i < size; ++i)
    {
        // Room for a space, two digits and the terminator.
        char hex[4];
        std::snprintf (hex, sizeof (hex), "%s%02X", i == 0 ? "" : " ", static_cast<const uint8_t*> (data)[i]);
        bytes += hex;
    }

    host.record (self, 12, join (std::to_string (port), bytes, std::to_string (size)));
    // A test can install onPostPacket to choose the answer; without it the call succeeds with 0.
    return host.onPostPacket ? host.onPostPacket() : 0;
}

/** A page-table controller slot: records its arguments and the table that ends them. */
template <int Slot, typename... Args>
int32_t createPageTable (Facet* self, Args... arguments, Facet* table)
{
    // Args is followed by another parameter, so it cannot be deduced and each table names it
    // explicitly; the final table argument is always written by object name.
    auto& host = hostOf (self);
    host.record (self, Slot, join (shown (arguments)..., objectName (table)));
    return host.options.pageTableCreationResult;
}

int32_t viewType (Facet* self)
{
    hostOf (self).record (self, 3, "");
    // Every container answers view type 3.
    return 3;
}

void* nativeView (Facet* self);

int32_t setViewSize (Facet* self, const float* size)
{
    // Reads two floats from size and writes them widened to double, so 640 by 480 records "640,
    // 480".
    hostOf (self).record (self, 10, join (shown (static_cast<double> (size[0])), shown (static_cast<double> (size[1]))));
    return answerOf (10);
}

int32_t modifiers (Facet* self, uint32_t* outModifiers)
{
    // Always reports the modifier value 5 and succeeds.
    hostOf (self).record (self, 5, "");
    *outModifiers = 5;
    return 0;
}

//==============================================================================
Table makeTable (const std::type_info& type, int slotCount, const std::map<int, const void*>& slots)
{
    // Built once with one trap per slot 0 to 31, so no table here may have more than 32 slots.
    static const auto traps = trapsFor (std::make_integer_sequence<int, 32> {});

    Table table;
    // Facets store entries.data() + 2, so the library's slot N reads entries[2 + N]; the two
    // entries before it are the offset to top and the type information, laid out as run-time type
    // checks expect.
    table.entries.push_back (nullptr); // offset to top
    table.entries.push_back (&type);

    // Slots 0 to 2 are always the shared query, addRef and release, so the map cannot replace
    // them; map entries at slotCount or beyond are ignored, and any other gap gets the trap for
    // that slot number.
    for (int slot = 0; slot < slotCount; ++slot)
    {
        if (slot <= 2)
            table.entries.push_back (slot == 0 ? address (&queryInterface) : slot == 1 ? address (&addRef)
                                                                                       : address (&release));
        else if (const auto found = slots.find (slot); found != slots.end())
            table.entries.push_back (found->second);
        else
            table.entries.push_back (traps[static_cast<size_t> (slot)]);
    }

    return table;
}

const Table& unknownTable()
{
    // Only the three shared slots, for facets that need to be found and reference-counted but are
    // never called beyond that.
    static const Table table = makeTable (typeid (IACFUnknown), 3, {});
    return table;
}

const Table& factoryTable()
{
    // The factory's one slot of its own is 3, which creates host objects.
    static const Table table = makeTable (typeid (HostComponentFactory), 4, { { 3, address (&createHostObject) } });
    return table;
}

const Table& servicesTable (int version)
{
    // Version v's table is tables[v - 1], so version must be 1 to 3; each later version keeps the
    // earlier slots and adds one more.
    static const Table tables[3] = {
        makeTable (typeid (AAX_IACFHostServices), 5, { { 4, address (&trace) } }),
        makeTable (typeid (AAX_IACFHostServices_V2), 6, { { 4, address (&trace) }, { 5, address (&recording<5>) } }),
        makeTable (typeid (AAX_IACFHostServices_V3), 7, { { 4, address (&trace) }, { 5, address (&recording<5>) }, { 6, address (&handleAssertion) } }),
    };
    return tables[version - 1];
}

const Table& collectionTable()
{
    // Slots 3 to 6 stay traps; slots 7 to 11 only record their arguments.
    static const Table table = makeTable (typeid (AAX_IACFCollection), 12,
                                          { { 7, address (&recording<7, const char*, Facet*>) },
                                            { 8, address (&recording<8, const char*>) },
                                            { 9, address (&recording<9, const char*>) },
                                            { 10, address (&recording<10, uint32_t>) },
                                            { 11, address (&recording<11, Facet*>) } });
    return table;
}

const Table& descriptionHostTable()
{
    static const Table table = makeTable (typeid (AAX_IACFDescriptionHost), 4, { { 3, address (&acquireFeature) } });
    return table;
}

const Table& featureInfoTable()
{
    // Slot 3 reports the support level from HostOptions and slot 4 hands out a fresh property map.
    static const Table table = makeTable (typeid (AAX_IACFFeatureInfo), 5, { { 3, address (&featureSupportLevel) }, { 4, address (&featureProperties) } });
    return table;
}

const Table& effectDescriptorTable (int version)
{
    static const std::map<int, const void*> first {
        { 3, address (&recording<3, Facet*>) },
        { 4, address (&recording<4, const char*>) },
        { 5, address (&recording<5, uint32_t>) },
        { 6, address (&recording<6, int32_t, const char*>) },
        { 7, address (&recording<7, const void*, int32_t>) },
        { 8, address (&recording<8, Facet*>) },
        { 9, address (&recording<9>) },
        { 10, address (&recording<10, uint32_t, const char*, Facet*>) },
    };
    // Version 2 copies version 1's map and adds slot 11, so both versions answer slots 3 to 10
    // alike.
    static const Table tables[2] = {
        makeTable (typeid (AAX_IACFEffectDescriptor), 11, first),
        makeTable (typeid (AAX_IACFEffectDescriptor_V2), 12, []
                   {
            auto slots = first;
            slots[11] = address (&recording<11>);
            return slots; }()),
    };
    return tables[version - 1];
}

const Table& componentDescriptorTable (int version)
{
    static const std::map<int, const void*> first {
        { 3, address (&recording<3>) },
        { 4, address (&recording<4>) },
        { 5, address (&recording<5, int32_t>) },
        { 6, address (&recording<6, int32_t>) },
        { 7, address (&recording<7, int32_t>) },
        { 8, address (&recording<8, int32_t>) },
        { 9, address (&recording<9, int32_t>) },
        { 10, address (&recording<10, int32_t>) },
        { 11, address (&recording<11, int32_t, int32_t, const char*>) },
        { 12, address (&addMeters) },
        { 13, address (&recording<13, int32_t, uint32_t>) },
        { 14, address (&recording<14>) },
        { 15, address (&recording<15>) },
        { 16, address (&addNativeProcedure) },
        { 17, address (&addTIProcedure) },
        { 18, address (&recording<18, int32_t, uint32_t>) },
    };
    // Versions 2 and 3 both add slot 19; version 3 also adds slot 20, which takes process
    // procedures.
    static const Table tables[3] = {
        makeTable (typeid (AAX_IACFComponentDescriptor), 19, first),
        makeTable (typeid (AAX_IACFComponentDescriptor_V2), 20, []
                   {
            auto slots = first;
            slots[19] = address (&recording<19>);
            return slots; }()),
        makeTable (typeid (AAX_IACFComponentDescriptor_V3), 21, []
                   {
            auto slots = first;
            slots[19] = address (&recording<19>);
            slots[20] = address (&addProcessProcs);
            return slots; }()),
    };
    return tables[version - 1];
}

const Table& propertyMapTable (int version)
{
    static const std::map<int, const void*> slots {
        { 3, address (&getProperty) },
        { 4, address (&addProperty) },
        { 5, address (&removeProperty) },
        { 6, address (&recording<6>) },
        { 7, address (&reservedQuestion) },
        { 8, address (&getPointerProperty) },
        { 9, address (&addPointerProperty) },
    };
    // One slot map serves all three versions; the slot counts 6, 8 and 10 cut it off, so version 1
    // reaches slots 3 to 5, version 2 up to 7 and version 3 up to 9.
    static const Table tables[3] = {
        makeTable (typeid (AAX_IACFPropertyMap), 6, slots),
        makeTable (typeid (AAX_IACFPropertyMap_V2), 8, slots),
        makeTable (typeid (AAX_IACFPropertyMap_V3), 10, slots),
    };
    return tables[version - 1];
}

template <int First, int... Offsets>
std::map<int, const void*> plainSlots (std::integer_sequence<int, Offsets...>)
{
    // plainSlots<3, 5> gives slots 3, 4 and 5, each recording<n> with no arguments.
    return { { First + Offsets, address (&recording<First + Offsets>) }... };
}

/** Recording slots without arguments from First to Last. */
template <int First, int Last>
std::map<int, const void*> plainSlots()
{
    return plainSlots<First> (std::make_integer_sequence<int, Last - First + 1> {});
}

// Takes a copy and lets changes win: withSlots({3: a, 4: b}, {4: c}) gives {3: a, 4: c}.
std::map<int, const void*> withSlots (std::map<int, const void*> slots, const std::map<int, const void*>& changes)
{
    for (const auto& [slot, entry] : changes)
        slots[slot] = entry;

    return slots;
}

const Table& controllerTable (int version)
{
    // Slots 3 to 19 start as argument-free recorders; 4, 5, 6 and 10 are replaced by ones that
    // show their arguments, and 12 by the packet writer.
    static const auto first = withSlots (plainSlots<3, 19>(), { { 4, address (&recording<4, const void*>) },
                                                                { 5, address (&recording<5, const void*>) },
                                                                { 6, address (&recording<6, const void*>) },
                                                                { 10, address (&recording<10, int32_t>) },
                                                                { 12, address (&postPacket) } });
    // Version 2 extends version 1 with slots 20 to 23, then gives 20 and 22 their argument lists;
    // version 3 adds 24 and 25 on top of that.
    static const auto second = withSlots (withSlots (first, plainSlots<20, 23>()), { { 20, address (&recording<20, const void*, const void*, uint32_t>) },
                                                                                     { 22, address (&recording<22, const void*>) } });
    static const auto third = withSlots (second, { { 24, address (&recording<24>) }, { 25, address (&recording<25, const void*>) } });
    // Slot counts 20, 24 and 26 end each version right after its last filled slot.
    static const Table tables[3] = {
        makeTable (typeid (AAX_IACFController), 20, first),
        makeTable (typeid (AAX_IACFController_V2), 24, second),
        makeTable (typeid (AAX_IACFController_V3), 26, third),
    };
    return tables[version - 1];
}

const Table& pageTableControllerTable (int version)
{
    static const std::map<int, const void*> first {
        { 3, address (&createPageTable<3, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t>) },
        { 4, address (&createPageTable<4, uint64_t, uint64_t, uint32_t, uint32_t>) },
    };
    // Version 2 keeps the first two page-table creators and adds slots 5 and 6.
    static const Table tables[2] = {
        makeTable (typeid (AAX_IACFPageTableController), 5, first),
        makeTable (typeid (AAX_IACFPageTableController_V2), 7,
                   withSlots (first, { { 5, address (&createPageTable<5, uint64_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t>) },
                                       { 6, address (&createPageTable<6, uint64_t, uint32_t, uint64_t, uint32_t, uint32_t>) } })),
    };
    return tables[version - 1];
}

const Table& transportTable (int version)
{
    // Slots 3 to 12 start as argument-free recorders; 3 to 10 are replaced so their pointer
    // arguments show as addresses, leaving 11 and 12 without arguments.
    static const auto first = withSlots (plainSlots<3, 12>(), { { 3, address (&recording<3, const void*>) },
                                                                { 4, address (&recording<4, const void*, const void*>) },
                                                                { 5, address (&recording<5, const void*>) },
                                                                { 6, address (&recording<6, const void*>) },
                                                                { 7, address (&recording<7, const void*, const void*, const void*>) },
                                                                { 8, address (&recording<8, const void*>) },
                                                                { 9, address (&recording<9, const void*, int64_t>) },
                                                                { 10, address (&recording<10, const void*, const void*, const void*, int64_t>) } });
    static const auto second = withSlots (first, { { 13, address (&recording<13, const void*>) },
                                                   { 14, address (&recording<14, const void*, const void*>) },
                                                   { 15, address (&recording<15>) },
                                                   { 16, address (&recording<16>) } });
    // Version 2 adds slots 13 to 16 and version 3 adds slot 17 on top.
    static const Table tables[3] = {
        makeTable (typeid (AAX_IACFTransport), 13, first),
        makeTable (typeid (AAX_IACFTransport_V2), 17, second),
        makeTable (typeid (AAX_IACFTransport_V3), 18, withSlots (second, { { 17, address (&recording<17>) } })),
    };
    return tables[version - 1];
}

// There is only one version, so the argument is ignored; HostUnknownObject asks for one version or
// none.
const Table& automationTable (int)
{
    static const Table table = makeTable (typeid (AAX_IACFAutomationDelegate), 10,
                                          { { 3, address (&recording<3, const char*>) },
                                            { 4, address (&recording<4, const char*>) },
                                            { 5, address (&requestValue) },
                                            { 6, address (&recording<6, const char*, double>) },
                                            { 7, address (&recording<7, const char*>) },
                                            { 8, address (&recording<8, const char*>) },
                                            { 9, address (&recording<9>) } });
    return table;
}

const Table& pageTableTable (int version)
{
    // Both versions record without arguments; version 2 only widens the range from slots 3 to 11
    // to slots 3 to 19.
    static const Table tables[2] = {
        makeTable (typeid (AAX_IACFPageTable), 12, plainSlots<3, 11>()),
        makeTable (typeid (AAX_IACFPageTable_V2), 20, plainSlots<3, 19>()),
    };
    return tables[version - 1];
}

const Table& viewContainerTable (int version)
{
    static const std::map<int, const void*> first {
        { 3, address (&viewType) },
        { 4, address (&nativeView) },
        { 5, address (&modifiers) },
        { 6, address (&recording<6>) },
        { 7, address (&recording<7, const char*, uint32_t>) },
        { 8, address (&recording<8, const char*, uint32_t>) },
        { 9, address (&recording<9, const char*, uint32_t>) },
    };
    // Version 2 adds the size setter at slot 10 and two argument-free recorders at 11 and 12.
    static const Table tables[2] = {
        makeTable (typeid (AAX_IACFViewContainer), 10, first),
        makeTable (typeid (AAX_IACFViewContainer_V2), 13, withSlots (first, { { 10, address (&setViewSize) }, { 11, address (&recording<11>) }, { 12, address (&recording<12>) } })),
    };
    return tables[version - 1];
}

//==============================================================================
/** A host object that offers the first `versions` versions of one interface. */
class VersionedObject : public HostObject
{
public:
    // Facets are named V1 to Vn under iids[0] to iids[n - 1], so iids must hold at least versions
    // entries; zero versions leaves only the unknown facet.
    VersionedObject (FakeHost& h, std::string objectName, const Table& (*table) (int version), const Uid* iids, int versions)
        : HostObject (h, std::move (objectName))
    {
        addVersions (table, iids, versions);
    }
};

//==============================================================================
class FactoryObject : public HostObject
{
public:
    // Its one extra facet, named "factory.factory", answers the component-factory id.
    explicit FactoryObject (FakeHost& h)
        : HostObject (h, "factory")
    {
        addFacet (factoryTable(), ids::componentFactory, "factory");
    }
};

class HostUnknownObject : public HostObject
{
public:
    // Building the host unknown also builds the factory and the four run-time service objects
    // through the host, so they exist before the library asks for them; their versions come from
    // HostOptions, and automation offers one version or none.
    explicit HostUnknownObject (FakeHost& h)
        : HostObject (h, "hostUnknown")
        , factory (h.make<FactoryObject>())
        , services {
            &h.make<VersionedObject> ("controller", &controllerTable, ids::controller, h.options.controllerVersions),
            &h.make<VersionedObject> ("pageTableController", &pageTableControllerTable, ids::pageTableController, h.options.pageTableControllerVersions),
            &h.make<VersionedObject> ("transport", &transportTable, ids::transport, h.options.transportVersions),
            &h.make<VersionedObject> ("automation", &automationTable, &ids::automation, h.options.automation ? 1 : 0),
        }
    {
        // Optional facets switched by HostOptions; the definition facet carries only the three
        // shared slots.
        if (h.options.descriptionHost)
            addFacet (descriptionHostTable(), ids::descriptionHost, "description");

        if (h.options.hostDefinition)
            addFacet (unknownTable(), ids::hostDefinition, "definition");
    }

    Answer query (const Uid& iid) override
    {
        // Ids other than the component factory are looked up in the service objects first, in the
        // order controller, page-table controller, transport, automation, and the first facet
        // found wins.
        if (! (iid == ids::componentFactory))
        {
            // The run-time services are objects of their own, so that their calls are told apart.
            if (! (iid == ids::unknown))
                for (auto* service : services)
                    if (const auto answer = service->query (iid); answer.facet != nullptr)
                        return answer;

            // Reached for the unknown id directly, because every service has an unknown facet that
            // would answer before this object's own, and for ids no service offers, such as the
            // optional description and definition facets.
            return HostObject::query (iid);
        }

        auto* factoryFacet = factory.query (ids::componentFactory).facet;

        // HostOptions::componentFactory shapes the answer: failureWithObject yields noInterface
        // with the factory facet, which handOut writes out without a reference, and otherSuccess
        // yields 1, which counts as success and adds one.
        switch (host.options.componentFactory)
        {
            case Offer::yes:
                return { 0, factoryFacet };
            case Offer::no:
                return { noInterface, nullptr };
            case Offer::successWithoutObject:
                return { 0, nullptr };
            case Offer::failureWithObject:
                return { noInterface, factoryFacet };
            case Offer::otherSuccess:
                return { 1, factoryFacet };
        }

        // Only reached for a value outside the listed Offer cases.
        return { noInterface, nullptr };
    }

    FactoryObject& factory;
    // Fixed at construction; query walks it in this order.
    const std::vector<HostObject*> services;
};

class ServicesObject : public HostObject
{
public:
    // Each creation gives a new object named services#1, services#2 and so on, offering all three
    // service versions.
    explicit ServicesObject (FakeHost& h)
        : HostObject (h, h.nextName ("services"))
    {
        addVersions (&servicesTable, ids::services, 3);
    }
};

class PluginDefinitionObject : public HostObject
{
public:
    explicit PluginDefinitionObject (FakeHost& h)
        : HostObject (h, h.nextName ("pluginDefinition"))
    {
    }
};

class CollectionObject : public HostObject
{
public:
    explicit CollectionObject (FakeHost& h)
        : HostObject (h, h.nextName ("collection"))
    {
        addFacet (collectionTable(), ids::collection, "V1");

        // With HostOptions::pluginDefinition the collection also answers the plug-in definition
        // id, through a facet with only the shared slots.
        if (h.options.pluginDefinition)
            addFacet (unknownTable(), ids::pluginDefinition, "definition");
    }
};

class FeatureAnswerObject : public HostObject
{
public:
    // acquireFeature hands out this object's unknown facet; the library reaches the info facet by
    // querying it.
    explicit FeatureAnswerObject (FakeHost& h)
        : HostObject (h, h.nextName ("featureAnswer"))
    {
        addFacet (featureInfoTable(), ids::featureInfo, "info");
    }
};

class EffectDescriptorObject : public HostObject
{
public:
    explicit EffectDescriptorObject (FakeHost& h)
        : HostObject (h, h.nextName ("effectDescriptor"))
    {
        // The number of versions offered comes from HostOptions::effectDescriptorVersions.
        addVersions (&effectDescriptorTable, ids::effectDescriptor, h.options.effectDescriptorVersions);
    }
};

class ComponentDescriptorObject : public HostObject
{
public:
    explicit ComponentDescriptorObject (FakeHost& h)
        : HostObject (h, h.nextName ("componentDescriptor"))
    {
        // The number of versions offered comes from HostOptions::componentDescriptorVersions.
        addVersions (&componentDescriptorTable, ids::componentDescriptor, h.options.componentDescriptorVersions);
    }
};

class ViewContainerObject : public HostObject
{
public:
    ViewContainerObject (FakeHost& h, int versions, void* view)
        : HostObject (h, h.nextName ("viewContainer"))
        , nativeView (view)
    {
        addVersions (&viewContainerTable, ids::viewContainer, versions);
    }

    // Returned unchanged by slot 4 of every version.
    void* const nativeView;
};

// Returns whatever pointer the test passed to makeViewContainer, null included.
void* nativeView (Facet* self)
{
    hostOf (self).record (self, 4, "");
    return static_cast<ViewContainerObject&> (*self->owner).nativeView;
}

// Records the requested feature id as braced text; each successful call makes a new answer object.
int32_t acquireFeature (Facet* self, const Uid* feature, void** out)
{
    auto& host = hostOf (self);
    host.record (self, 3, textOf (*feature));

    // With HostOptions::featureAnswer off, *out is set to null and the feature is refused.
    if (! host.options.featureAnswer)
    {
        *out = nullptr;
        return noInterface;
    }

    // facets.front() is always the unknown facet added by the HostObject constructor, so the
    // library receives that facet with one reference and must query it for the feature info.
    return handOut ({ 0, host.make<FeatureAnswerObject>().facets.front().second.get() }, out);
}

// Always succeeds, writing HostOptions::featureSupportLevel.
int32_t featureSupportLevel (Facet* self, int32_t* outLevel)
{
    *outLevel = hostOf (self).options.featureSupportLevel;
    return 0;
}

int32_t featureProperties (Facet* self, void** out)
{
    auto& host = hostOf (self);
    // A new version-1 map without the description facet is made on every call, named
    // featureProperties#1, featureProperties#2 and so on.
    auto& map = host.make<PropertyMapObject> (host.nextName ("featureProperties"), 1, false);
    // The option's values are copied, so whatever the library adds or removes stays in this map
    // only.
    map.values = host.options.featureProperties;
    // As in acquireFeature, the map's unknown facet is handed out with one reference.
    return handOut ({ 0, map.facets.front().second.get() }, out);
}
} // namespace

//==============================================================================
HostObject::HostObject (FakeHost& h, std::string objectName)
    : host (h)
    , name (std::move (objectName))
{
    // The first facet of every object is its unknown facet, named like the object itself and using
    // the three-slot table; code elsewhere reaches it as facets.front().
    facets.emplace_back (ids::unknown, std::make_unique<Facet> (Facet { unknownTable().entries.data() + 2, this, name }));
}

HostObject::~HostObject() = default;

// Searches in the order facets were added; the first facet with a matching id answers with 0,
// otherwise noInterface with null.
HostObject::Answer HostObject::query (const Uid& iid)
{
    for (auto& [id, facet] : facets)
        if (id == iid)
            return { 0, facet.get() };

    return { noInterface, nullptr };
}

Facet* HostObject::addFacet (const Table& table, const Uid& iid, const std::string& suffix)
{
    // Facet names are the object name, a dot and the suffix, e.g. "collection#1.V1"; the facet
    // points two entries into the table, as makeTable lays it out.
    facets.emplace_back (iid, std::make_unique<Facet> (Facet { table.entries.data() + 2, this, name + "." + suffix }));
    return facets.back().second.get();
}

void HostObject::addVersions (const Table& (*table) (int version), const Uid* iids, int count)
{
    // Version v uses table(v) and iids[v - 1], so count 2 adds V1 and V2 and count 0 adds nothing.
    for (int version = 1; version <= count; ++version)
        addFacet (table (version), iids[version - 1], "V" + std::to_string (version));
}

PropertyMapObject::PropertyMapObject (FakeHost& h, std::string objectName, int versions, bool offersDescription)
    : HostObject (h, std::move (objectName))
{
    addVersions (&propertyMapTable, ids::propertyMap, versions);

    // The description facet has only the shared slots, so the library can find the description id
    // on a property map but call nothing further through it.
    if (offersDescription)
        addFacet (unknownTable(), ids::descriptionHost, "description");
}

//==============================================================================
FakeHost::FakeHost (HostOptions hostOptions)
    : options (std::move (hostOptions))
{
    // The host unknown is made first, and with it the factory and service objects.
    hostUnknown = &make<HostUnknownObject>();
}

FakeHost::~FakeHost() = default;

IACFUnknown* FakeHost::unknown()
{
    // The first facet is the unknown facet, whose first member is the table pointer the library
    // calls through.
    return reinterpret_cast<IACFUnknown*> (hostUnknown->facets.front().second.get());
}

std::string FakeHost::nextName (const std::string& kind)
{
    // Counters are per kind and start at 1: two calls with "services" give "services#1" and then
    // "services#2".
    return kind + "#" + std::to_string (++counters[kind]);
}

void FakeHost::record (const Facet* facet, int slot, std::string arguments)
{
    // Appends are serialised by callsLock so that slots called concurrently do not interleave
    // inside the list.
    const std::lock_guard<std::mutex> lock (callsLock);
    // Stored under the owner's name, not the facet's, so calls through V1 and V2 of one object
    // share a name and are told apart by slot.
    calls.push_back ({ facet->owner->name, slot, std::move (arguments) });
}

std::vector<std::string> FakeHost::callsTo (const std::string& prefix) const
{
    std::vector<std::string> found;

    // Prefix match, so "services" finds calls on services#1 and services#2; each entry reads like
    // "12(3, 01 AB, 2)".
    for (const auto& call : calls)
        if (call.object.compare (0, prefix.size(), prefix) == 0)
            found.push_back (std::to_string (call.slot) + "(" + call.arguments + ")");

    return found;
}

std::vector<std::string> FakeHost::heldReferences() const
{
    std::vector<std::string> held;

    for (const auto& object : objects)
        for (const auto& [id, facet] : object->facets)
            if (facet->references != 0)
                held.push_back (facet->name + ": " + std::to_string (facet->references));

    return held;
}

void FakeHost::releaseHandedOut (void* facet)
{
    // Goes through the same release the library calls, so one release too many is logged as a
    // fault.
    release (static_cast<Facet*> (facet));
}

// Maps a pointer back to a host facet by searching every object; a pointer this host never made
// gives null.
const Facet* FakeHost::facetOf (const void* pointer) const
{
    for (const auto& object : objects)
        for (const auto& [id, facet] : object->facets)
            if (facet.get() == pointer)
                return facet.get();

    return nullptr;
}

IACFUnknown* FakeHost::makeViewContainer (int versions, void* view)
{
    // Returns the new container's unknown facet without adding a reference.
    return reinterpret_cast<IACFUnknown*> (make<ViewContainerObject> (versions, view).facets.front().second.get());
}

PropertyMapObject& FakeHost::propertyMapNamed (const std::string& name)
{
    for (const auto& object : objects)
        if (object->name == name)
            return dynamic_cast<PropertyMapObject&> (*object);

    throw std::invalid_argument ("no property map " + name);
}

int FakeHost::objectsCreated (const std::string& prefix) const
{
    // Counts objects whose name starts with prefix, so "services" counts services#1, services#2
    // and so on.
    return static_cast<int> (std::count_if (objects.begin(), objects.end(), [&] (const auto& object)
                                            { return object->name.compare (0, prefix.size(), prefix) == 0; }));
}

// Makes a host object for a known class id and queries it for iid, with HostOptions::creations
// able to bend the answer per kind.
HostObject::Answer FakeHost::create (const Uid& clsid, const Uid& iid)
{
    struct Class
    {
        const Uid* clsid;
        std::string kind;
        HostObject& (*make) (FakeHost&);
    };

    // kind is only the key into HostOptions::creations; object names come separately from
    // nextName.
    const Class classes[] = {
        { &ids::servicesClass, "services", [] (FakeHost& h) -> HostObject&
          { return h.make<ServicesObject>(); } },
        { &ids::collectionClass, "collection", [] (FakeHost& h) -> HostObject&
          { return h.make<CollectionObject>(); } },
        { &ids::effectDescriptorClass, "effectDescriptor", [] (FakeHost& h) -> HostObject&
          { return h.make<EffectDescriptorObject>(); } },
        { &ids::componentDescriptorClass, "componentDescriptor", [] (FakeHost& h) -> HostObject&
          { return h.make<ComponentDescriptorObject>(); } },
        { &ids::propertyMapClass, "propertyMap", [] (FakeHost& h) -> HostObject&
          { return h.make<PropertyMapObject> (h.nextName ("propertyMap"), h.options.propertyMapVersions, h.options.propertyMapsOfferDescription); } },
        { &ids::pageTableClass, "pageTable", [] (FakeHost& h) -> HostObject&
          { return h.make<VersionedObject> (h.nextName ("pageTable"), &pageTableTable, ids::pageTable, h.options.pageTableVersions); } },
    };

    const auto known = std::find_if (std::begin (classes), std::end (classes), [&] (const auto& entry)
                                     { return *entry.clsid == clsid; });

    if (known == std::end (classes))
    {
        // An unknown class is refused and logged as a fault, and nothing is made.
        faults.push_back ("creation of unknown class " + textOf (clsid));
        return { noInterface, nullptr };
    }

    const auto& kind = known->kind;
    // A kind without an entry behaves as Offer::yes.
    const auto offer = options.creations.count (kind) != 0 ? options.creations.at (kind) : Offer::yes;

    // Offer::no and successWithoutObject answer before anything is made, so no object is created
    // for them.
    if (offer == Offer::no)
        return { noInterface, nullptr };

    if (offer == Offer::successWithoutObject)
        return { 0, nullptr };

    // From here on the object has been made, even if the answer below reports failure or the query
    // finds no facet for iid.
    const auto answer = known->make (*this).query (iid);

    if (offer == Offer::failureWithObject)
        return { noInterface, answer.facet };

    if (offer == Offer::otherSuccess)
        return { 1, answer.facet };

    // For Offer::yes the object's own query answer stands, which is noInterface with null when the
    // object lacks iid.
    return answer;
}
} // namespace fakehost
