#pragma once

// A test host that plays the AAX host's side. Its objects are plain tables of functions indexed by
// the slot numbers that the host protocol fixes, written here without the library's interface
// declarations, so that calls from the library prove the library's slot order. Every reference
// handed to the library is counted in a ledger.

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

class IACFUnknown;

namespace fakehost
{
/** A 16-byte identifier in the host's layout, read from its text form. */
struct Uid
{
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};

Uid uid (const char* text);
bool operator== (const Uid& a, const Uid& b);
std::string textOf (const Uid& id);

// The identifiers that the host protocol fixes.
namespace ids
{
extern const Uid unknown, componentFactory, pluginDefinition;
extern const Uid effectParameters[4], effectGUI;
extern const Uid servicesClass, services[3];
extern const Uid collectionClass, collection, descriptionHost, hostDefinition, featureInfo, stemFormatFeature;
extern const Uid effectDescriptorClass, effectDescriptor[2];
extern const Uid componentDescriptorClass, componentDescriptor[3];
extern const Uid propertyMapClass, propertyMap[3];
extern const Uid controller[3], pageTableController[2], transport[3], automation;
extern const Uid pageTableClass, pageTable[2];
extern const Uid viewContainer[2];
} // namespace ids

constexpr int32_t noInterface = static_cast<int32_t> (0x80000004u);
constexpr int32_t nullDelivery = static_cast<int32_t> (0x80000005u);

class FakeHost;
class HostObject;

/** A table of slots as the library's compiler lays it out: offset to top and type information
    before the slots, so that run-time type checks find what they expect.
*/
struct Table
{
    std::vector<const void*> entries;
};

/** What the library holds a pointer to: its first word points at the slots. */
struct Facet
{
    const void* const* slots;
    HostObject* owner;
    std::string name;
    int references = 0; // held by the library
};

/** How the host answers a question for an interface or an object. */
enum class Offer
{
    yes,
    no,
    successWithoutObject, // reports success and delivers null
    failureWithObject,    // reports failure but writes a pointer that carries no reference
    otherSuccess          // reports a success other than 0 (1) and hands over a reference
};

/** One host object with one facet per interface it offers. */
class HostObject
{
public:
    HostObject (FakeHost& host, std::string name);
    virtual ~HostObject();

    struct Answer
    {
        int32_t result;
        Facet* facet;
    };

    /** The answer to a query for iid. */
    virtual Answer query (const Uid& iid);

    Facet* addFacet (const Table& table, const Uid& iid, const std::string& suffix);

    /** Versions 1 to count of one interface, as facets "V1", "V2", ... */
    void addVersions (const Table& (*table) (int version), const Uid* iids, int count);

    FakeHost& host;
    const std::string name;
    std::vector<std::pair<Uid, std::unique_ptr<Facet>>> facets;
};

/** A host property map: plain and pointer properties by id. */
class PropertyMapObject : public HostObject
{
public:
    PropertyMapObject (FakeHost& host, std::string name, int versions, bool offersDescription);

    std::map<int32_t, int32_t> values;
    std::map<int32_t, const void*> pointers;
};

struct Call
{
    std::string object; // e.g. "collection#1"
    int slot;
    std::string arguments;
};

struct HostOptions
{
    Offer componentFactory = Offer::yes;
    bool descriptionHost = true;
    bool hostDefinition = true;
    std::map<std::string, Offer> creations; // by class name: "services", "collection", ...
    bool pluginDefinition = true;
    int effectDescriptorVersions = 2;
    int componentDescriptorVersions = 3;
    int propertyMapVersions = 3;
    bool propertyMapsOfferDescription = true;
    bool featureAnswer = true;
    int32_t featureSupportLevel = 4;
    std::map<int32_t, int32_t> featureProperties;
    int32_t nativeProcedureResult = 0;
    int32_t tiProcedureResult = 0;
    int32_t removePropertyResult = 0;
    // Run-time services, offered by the host unknown: numbers of versions, 0 for none.
    int controllerVersions = 3;
    int pageTableControllerVersions = 2;
    int transportVersions = 3;
    bool automation = true;
    int pageTableVersions = 2;           // of each page table that the factory creates
    int32_t pageTableCreationResult = 0; // what the page-table controller answers
};

class FakeHost
{
public:
    explicit FakeHost (HostOptions options = {});
    ~FakeHost();

    /** The host unknown, as the library receives it. */
    IACFUnknown* unknown();

    /** Calls the library made on host objects whose name starts with prefix, as "slot(arguments)". */
    std::vector<std::string> callsTo (const std::string& prefix) const;
    /** References that the library holds, by facet; empty when the ledger is at its baseline. */
    std::vector<std::string> heldReferences() const;
    /** Gives back a reference that the library handed to the host. */
    void releaseHandedOut (void* facet);

    /** A view container offering its first `versions` versions (0 to 2): of the type that the
        framework places its view in on Windows and Linux (3), with nativeView as its view.
    */
    IACFUnknown* makeViewContainer (int versions, void* nativeView);

    PropertyMapObject& propertyMapNamed (const std::string& name);
    const Facet* facetOf (const void* pointer) const;
    int objectsCreated (const std::string& prefix) const;

    HostOptions options;
    std::vector<Call> calls;
    std::vector<std::pair<int32_t, std::string>> traces;
    std::vector<std::string> assertions;
    std::vector<std::string> faults; // slots that have no meaning, references given back too often
    /** What the controller's PostPacket answers; 0 when unset. Runs after the post is recorded. */
    std::function<int32_t()> onPostPacket;
    /** Value requests made through the automation interface, not yet answered: a host answers
        each later through the effect's update slot.
    */
    std::vector<std::pair<std::string, double>> valueRequests;
    /** The primary interface of a library object that the host unknown answers the first
        effect-parameters identifier with, as a host gives the GUI its effect; null for none.
    */
    void* effectParameters = nullptr;

    // Used by the host objects.
    HostObject::Answer create (const Uid& clsid, const Uid& iid);
    template <typename Object, typename... Args>
    Object& make (Args&&... args)
    {
        objects.push_back (std::make_unique<Object> (*this, std::forward<Args> (args)...));
        return static_cast<Object&> (*objects.back());
    }
    std::string nextName (const std::string& kind);
    void record (const Facet* facet, int slot, std::string arguments);

private:
    std::vector<std::unique_ptr<HostObject>> objects;
    std::map<std::string, int> counters;
    std::mutex callsLock; // posts may come from another thread than the test's
    HostObject* hostUnknown = nullptr;
};

/** How a pointer argument appears in the call log. */
std::string describe (const void* pointer);

/** Calls slot number `slot` of an object of the library, as the host does. */
template <typename Result, typename... Args>
Result callSlot (void* object, int slot, Args... args)
{
    auto* const* table = *static_cast<void* const* const*> (object);
    using Function = Result (*) (void*, Args...);
    Function function;
    static_assert (sizeof (function) == sizeof (table[slot]), "slots hold function pointers");
    std::memcpy (&function, &table[slot], sizeof (function));
    return function (object, args...);
}
} // namespace fakehost
