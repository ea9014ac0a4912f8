/*
 * Tests the description wrappers (collection, effect descriptor, component descriptor and property
 * map) against a fake host that records each call as "slot(arguments)" under the name of the
 * object it reached. The forwarding cases check that each operation reaches its slot and returns
 * the host's answer. When the host provides no objects, the wrappers stay non-null but answer
 * fixed error codes without calling it. Further cases cover the stem-format rule for hosts without
 * the description interface, and the fallbacks for hosts that offer older map or component
 * versions. Each host reference taken must be given back by the time the collection is destroyed.
 */
#include "TestSupport.h"

#include "AAX_UIDs.h"
#include "AAX_VCollection.h"

using namespace fakehost;

namespace
{
/** One of each description wrapper, made the way the framework makes them. */
struct Described
{
    // Members are initialised in declaration order and each is made from the one before, so the
    // declaration order below must stay as it is.
    explicit Described (FakeHost& h)
        : collection (h.unknown())
        , effect (collection.NewDescriptor())
        , component (effect->NewComponentDescriptor())
        , map (component->NewPropertyMap())
    {
    }

    // The raw pointers below come from this collection and are used only while it is alive.
    AAX_VCollection collection;
    AAX_IEffectDescriptor* effect;
    AAX_IComponentDescriptor* component;
    AAX_IPropertyMap* map;
};

void AAX_CALLBACK processNothing (void* const[], const void* const)
{
}

// Each points to itself, giving a distinct non-null address that describe prints in the recorded
// call.
const void* const instanceInit = &instanceInit;
const void* const background = &background;
// Receives selectors from AddProcessProcedures; the forwarded calls print its address, not its
// contents.
AAX_CSelector procIDs[4] = {};
const AAX_CTypeID meterIDs[] = { 1, 2 };

struct Forwarding
{
    const char* name;
    std::function<AAX_Result (Described&)> call;
    const char* object;
    std::string hostCall;
    int32_t result;
};

void PrintTo (const Forwarding& c, std::ostream* os)
{
    *os << c.name;
}

// The first property map the fake host makes, seen through its version 3 interface, which the
// default host offers.
std::string mapV3 = "propertyMap#1.V3";

// Each case names the host object it should reach, the recorded call text and the result. Most
// slots answer 1000 plus their slot number, so a wrong slot shows up in both fields. The reserved
// component operations land on slots that do not follow their names (Reserved15 goes to slot 4,
// Reserved11 to slot 19). Pointer and text pointer properties both go to map slot 9.
const Forwarding forwardings[] = {
    { "CollectionAddEffect", [] (Described& d)
      { return d.collection.AddEffect ("id", d.effect); },
      "collection", "7(id, effectDescriptor#1.V1)", 1007 },
    { "CollectionSetManufacturerName", [] (Described& d)
      { return d.collection.SetManufacturerName ("maker"); },
      "collection", "8(maker)", 1008 },
    { "CollectionAddPackageName", [] (Described& d)
      { return d.collection.AddPackageName ("package"); },
      "collection", "9(package)", 1009 },
    { "CollectionSetPackageVersion", [] (Described& d)
      { return d.collection.SetPackageVersion (0x20304); },
      "collection", "10(131844)", 1010 },
    { "CollectionSetProperties", [] (Described& d)
      { return d.collection.SetCollectionProperties (d.map); },
      "collection", "11(" + mapV3 + ")", 1011 },
    { "CollectionSetNoProperties", [] (Described& d)
      { return d.collection.SetCollectionProperties (nullptr); },
      "collection", "11(null)", 1011 },
    { "EffectAddComponent", [] (Described& d)
      { return d.effect->AddComponent (d.component); },
      "effectDescriptor", "3(componentDescriptor#1.V1)", 1003 },
    { "EffectAddNoComponent", [] (Described& d)
      { return d.effect->AddComponent (nullptr); },
      "effectDescriptor", "3(null)", 1003 },
    { "EffectAddName", [] (Described& d)
      { return d.effect->AddName ("name"); },
      "effectDescriptor", "4(name)", 1004 },
    { "EffectAddCategory", [] (Described& d)
      { return d.effect->AddCategory (2); },
      "effectDescriptor", "5(2)", 1005 },
    { "EffectAddResourceInfo", [] (Described& d)
      { return d.effect->AddResourceInfo (AAX_eResourceType_PageTable, "pages"); },
      "effectDescriptor", "6(1, pages)",
      1006 },
    { "EffectAddProcPtr", [] (Described& d)
      { return d.effect->AddProcPtr (const_cast<void*> (instanceInit), 1); },
      "effectDescriptor",
      "7(" + describe (instanceInit) + ", 1)", 1007 },
    { "EffectSetProperties", [] (Described& d)
      { return d.effect->SetProperties (d.map); },
      "effectDescriptor", "8(" + mapV3 + ")", 1008 },
    { "EffectReserved9", [] (Described& d)
      { return d.effect->Reserved9(); },
      "effectDescriptor", "9()", 1009 },
    { "EffectAddMeterDescription", [] (Described& d)
      { return d.effect->AddMeterDescription (7, "meter", d.map); },
      "effectDescriptor",
      "10(7, meter, " + mapV3 + ")", 1010 },
    { "EffectReserved11", [] (Described& d)
      { return d.effect->Reserved11(); },
      "effectDescriptor", "11()", 1011 },
    { "ComponentClear", [] (Described& d)
      { return d.component->Clear(); },
      "componentDescriptor", "3()", 1003 },
    { "ComponentAddAudioIn", [] (Described& d)
      { return d.component->AddAudioIn (1); },
      "componentDescriptor", "5(1)", 1005 },
    { "ComponentAddAudioOut", [] (Described& d)
      { return d.component->AddAudioOut (2); },
      "componentDescriptor", "6(2)", 1006 },
    { "ComponentAddAudioBufferLength", [] (Described& d)
      { return d.component->AddAudioBufferLength (3); },
      "componentDescriptor", "7(3)", 1007 },
    { "ComponentAddSampleRate", [] (Described& d)
      { return d.component->AddSampleRate (4); },
      "componentDescriptor", "8(4)", 1008 },
    { "ComponentAddClock", [] (Described& d)
      { return d.component->AddClock (5); },
      "componentDescriptor", "9(5)", 1009 },
    { "ComponentAddSideChainIn", [] (Described& d)
      { return d.component->AddSideChainIn (6); },
      "componentDescriptor", "10(6)", 1010 },
    { "ComponentAddAuxOutputStem", [] (Described& d)
      { return d.component->AddAuxOutputStem (7, AAX_eStemFormat_Stereo, "aux"); },
      "componentDescriptor",
      "11(7, 65538, aux)", 1011 },
    { "ComponentAddMeters", [] (Described& d)
      { return d.component->AddMeters (8, meterIDs, 2); },
      "componentDescriptor", "12(8, [1 2], 2)", 1012 },
    { "ComponentAddDataInPort", [] (Described& d)
      { return d.component->AddDataInPort (9, 4); },
      "componentDescriptor", "13(9, 4)", 1013 },
    { "ComponentReserved11", [] (Described& d)
      { return d.component->Reserved11(); },
      "componentDescriptor", "19()", 1019 },
    { "ComponentReserved12", [] (Described& d)
      { return d.component->Reserved12(); },
      "componentDescriptor", "14()", 1014 },
    { "ComponentAddPrivateData", [] (Described& d)
      { return d.component->AddPrivateData (10, 8); },
      "componentDescriptor", "18(10, 8)", 1018 },
    { "ComponentReserved14", [] (Described& d)
      { return d.component->Reserved14(); },
      "componentDescriptor", "15()", 1015 },
    { "ComponentReserved15", [] (Described& d)
      { return d.component->Reserved15(); },
      "componentDescriptor", "4()", 1004 },
    { "ComponentAddNativeProcedure", [] (Described& d)
      { return d.component->AddProcessProc_Native (&processNothing, d.map, instanceInit, background, procIDs); },
      "componentDescriptor", "16(" + describe (reinterpret_cast<const void*> (&processNothing)) + ", " + mapV3 + ", " + describe (instanceInit) + ", " + describe (background) + ")",
      0 },
    { "ComponentAddTIProcedure", [] (Described& d)
      { return d.component->AddTIProcessProcedure ("dll", "process", d.map, "init", "background", procIDs); },
      "componentDescriptor", "17(dll, process, " + mapV3 + ", init, background)", 0 },
    { "ComponentAddProcessProcedures", [] (Described& d)
      { return d.component->AddProcessProcedures (d.map, procIDs, 4); },
      "componentDescriptor",
      "20(" + mapV3 + ", " + describe (procIDs) + ", 4)", 1020 },
    { "MapAddProperty", [] (Described& d)
      { return d.map->AddProperty (AAX_eProperty_CanBypass, 1); },
      "propertyMap", "4(60, 1)", 0 },
    { "MapAddPointerProperty", [] (Described& d)
      { return d.map->AddPointerProperty (AAX_eProperty_NativeProcessProc, instanceInit); },
      "propertyMap",
      "9(36, " + describe (instanceInit) + ")", 0 },
    { "MapAddTextPointerProperty", [] (Described& d)
      { return d.map->AddTextPointerProperty (AAX_eProperty_TIDLLFileName, "dll"); },
      "propertyMap",
      "9(39, " + describe ("dll") + ")", 0 },
    { "MapReserved7", [] (Described& d)
      { return d.map->Reserved7(); },
      "propertyMap", "6()", 1006 },
    { "MapReserved8", [] (Described& d)
      { return AAX_Result (d.map->Reserved8()); },
      "propertyMap", "7()", 1 },
};

class DescriptionForwarding : public WithHost
    , public ::testing::WithParamInterface<Forwarding>
{
};

// What every operation answers when the host made none of the objects.
struct Missing
{
    const char* name;
    std::function<AAX_Result (Described&)> call;
    int32_t result;
};

void PrintTo (const Missing& c, std::ostream* os)
{
    *os << c.name;
}

// Most operations answer -20004, the reserved effect, component and map slots with numbers 11 and
// 7 answer -20009, and the map's reads answer 0.
const Missing missingResults[] = {
    { "CollectionAddEffect", [] (Described& d)
      { return d.collection.AddEffect ("id", d.effect); },
      -20004 },
    { "CollectionSetManufacturerName", [] (Described& d)
      { return d.collection.SetManufacturerName ("m"); },
      -20004 },
    { "CollectionAddPackageName", [] (Described& d)
      { return d.collection.AddPackageName ("p"); },
      -20004 },
    { "CollectionSetPackageVersion", [] (Described& d)
      { return d.collection.SetPackageVersion (1); },
      -20004 },
    { "CollectionSetProperties", [] (Described& d)
      { return d.collection.SetCollectionProperties (d.map); },
      -20004 },
    { "EffectAddComponent", [] (Described& d)
      { return d.effect->AddComponent (d.component); },
      -20004 },
    { "EffectAddName", [] (Described& d)
      { return d.effect->AddName ("n"); },
      -20004 },
    { "EffectAddCategory", [] (Described& d)
      { return d.effect->AddCategory (2); },
      -20004 },
    { "EffectAddResourceInfo", [] (Described& d)
      { return d.effect->AddResourceInfo (AAX_eResourceType_PageTable, "p"); },
      -20004 },
    { "EffectAddProcPtr", [] (Described& d)
      { return d.effect->AddProcPtr (nullptr, 0); },
      -20004 },
    { "EffectSetProperties", [] (Described& d)
      { return d.effect->SetProperties (d.map); },
      -20004 },
    { "EffectReserved9", [] (Described& d)
      { return d.effect->Reserved9(); },
      -20004 },
    { "EffectAddMeterDescription", [] (Described& d)
      { return d.effect->AddMeterDescription (1, "m", d.map); },
      -20004 },
    { "EffectReserved11", [] (Described& d)
      { return d.effect->Reserved11(); },
      -20009 },
    { "ComponentClear", [] (Described& d)
      { return d.component->Clear(); },
      -20004 },
    { "ComponentAddAudioIn", [] (Described& d)
      { return d.component->AddAudioIn (1); },
      -20004 },
    { "ComponentAddAudioOut", [] (Described& d)
      { return d.component->AddAudioOut (1); },
      -20004 },
    { "ComponentAddAudioBufferLength", [] (Described& d)
      { return d.component->AddAudioBufferLength (1); },
      -20004 },
    { "ComponentAddSampleRate", [] (Described& d)
      { return d.component->AddSampleRate (1); },
      -20004 },
    { "ComponentAddClock", [] (Described& d)
      { return d.component->AddClock (1); },
      -20004 },
    { "ComponentAddSideChainIn", [] (Described& d)
      { return d.component->AddSideChainIn (1); },
      -20004 },
    { "ComponentAddAuxOutputStem", [] (Described& d)
      { return d.component->AddAuxOutputStem (1, 2, "a"); },
      -20004 },
    { "ComponentAddMeters", [] (Described& d)
      { return d.component->AddMeters (1, meterIDs, 2); },
      -20004 },
    { "ComponentAddDataInPort", [] (Described& d)
      { return d.component->AddDataInPort (1, 4); },
      -20004 },
    { "ComponentReserved11", [] (Described& d)
      { return d.component->Reserved11(); },
      -20009 },
    { "ComponentReserved12", [] (Described& d)
      { return d.component->Reserved12(); },
      -20004 },
    { "ComponentAddPrivateData", [] (Described& d)
      { return d.component->AddPrivateData (1, 4); },
      -20004 },
    { "ComponentReserved14", [] (Described& d)
      { return d.component->Reserved14(); },
      -20004 },
    { "ComponentReserved15", [] (Described& d)
      { return d.component->Reserved15(); },
      -20004 },
    { "ComponentAddNativeProcedure", [] (Described& d)
      { return d.component->AddProcessProc_Native (&processNothing, d.map, nullptr, nullptr, procIDs); },
      -20004 },
    { "ComponentAddTIProcedure", [] (Described& d)
      { return d.component->AddTIProcessProcedure ("d", "p", d.map, nullptr, nullptr, procIDs); },
      -20004 },
    { "ComponentAddProcessProcedures", [] (Described& d)
      { return d.component->AddProcessProcedures (d.map, procIDs, 4); },
      -20004 },
    { "MapGetProperty", [] (Described& d)
      {
          AAX_CPropertyValue value = 0;
          return AAX_Result (d.map->GetProperty (AAX_eProperty_CanBypass, &value));
      },
      0 },
    { "MapAddProperty", [] (Described& d)
      { return d.map->AddProperty (AAX_eProperty_CanBypass, 1); },
      -20004 },
    { "MapRemoveProperty", [] (Described& d)
      { return d.map->RemoveProperty (AAX_eProperty_CanBypass); },
      -20004 },
    { "MapReserved7", [] (Described& d)
      { return d.map->Reserved7(); },
      -20009 },
    { "MapReserved8", [] (Described& d)
      { return AAX_Result (d.map->Reserved8()); },
      0 },
};

class DescriptionWithoutHostObjects : public WithHost
    , public ::testing::WithParamInterface<Missing>
{
};

// One naming function serves all three parameter types, since each has a name field.
template <typename Case>
std::string caseName (const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}
} // namespace

TEST_P (DescriptionForwarding, ReachesItsHostSlotAndAnswersTheHostsResult)
{
    const auto& c = GetParam();
    auto& h = makeHost();
    Described described (h);

    EXPECT_EQ (c.call (described), c.result);
    // Exactly one recorded call, so each wrapper makes no other host calls on the way.
    EXPECT_EQ (h.callsTo (c.object), std::vector<std::string> { c.hostCall });
}

INSTANTIATE_TEST_SUITE_P (Operations, DescriptionForwarding, ::testing::ValuesIn (forwardings), caseName<Forwarding>);

TEST_P (DescriptionWithoutHostObjects, AnswersTheMissingInterfaceResult)
{
    HostOptions options;
    // Without the component factory, the host makes none of the description objects.
    options.componentFactory = Offer::no;
    auto& h = makeHost (options);
    Described described (h);

    ASSERT_NE (described.effect, nullptr);
    ASSERT_NE (described.component, nullptr);
    // The wrappers still hand out objects, so code that describes a plug-in can run on without
    // null checks.
    ASSERT_NE (described.map, nullptr) << "an inert map, not null";
    EXPECT_EQ (GetParam().call (described), GetParam().result);
    // Not a single host call is recorded, not even a failed one.
    EXPECT_TRUE (h.calls.empty());
}

INSTANTIATE_TEST_SUITE_P (Operations, DescriptionWithoutHostObjects, ::testing::ValuesIn (missingResults), caseName<Missing>);

using Descriptions = WithHost;

TEST_F (Descriptions, InertMapHasNoHostInterface)
{
    HostOptions options;
    options.componentFactory = Offer::no;
    auto& h = makeHost (options);
    AAX_VCollection collection (h.unknown());

    for (auto* map : { collection.NewPropertyMap(), collection.NewDescriptor()->NewPropertyMap() })
    {
        ASSERT_NE (map, nullptr);
        EXPECT_EQ (map->NewestPropertyInterface(), nullptr);
    }

    AAX_VCollection withoutHost (nullptr);
    ASSERT_NE (withoutHost.NewPropertyMap(), nullptr);
    // With no host at all, a map is still made, and a descriptor operation answers -20004.
    EXPECT_EQ (withoutHost.NewDescriptor()->AddName ("n"), -20004);
}

TEST_F (Descriptions, AddEffectWithoutDescriptorDoesNotCallTheHost)
{
    auto& h = makeHost();
    AAX_VCollection collection (h.unknown());

    // A null descriptor is refused before the collection calls the host.
    EXPECT_EQ (collection.AddEffect ("id", nullptr), -20004);
    EXPECT_TRUE (h.callsTo ("collection").empty());
}

TEST_F (Descriptions, DescriptionHostOnlyWhenTheHostOffersIt)
{
    auto& full = makeHost();
    AAX_VCollection collection (full.unknown());
    const AAX_VCollection& constCollection = collection;
    EXPECT_NE (collection.DescriptionHost(), nullptr);
    // The const and non-const accessors answer the same object.
    EXPECT_EQ (collection.DescriptionHost(), constCollection.DescriptionHost());
    ASSERT_NE (full.facetOf (collection.HostDefinition()), nullptr);
    EXPECT_EQ (full.facetOf (collection.HostDefinition())->name, "hostUnknown.definition");

    HostOptions options;
    options.descriptionHost = false;
    options.hostDefinition = false;
    FakeHost bare (options);
    {
        AAX_VCollection bareCollection (bare.unknown());
        EXPECT_EQ (bareCollection.DescriptionHost(), nullptr);
        EXPECT_EQ (bareCollection.HostDefinition(), nullptr);
    }
    // The interfaces the host did not offer leave no references held once the wrapper is gone.
    EXPECT_EQ (bare.heldReferences(), std::vector<std::string> {});
}

TEST_F (Descriptions, NewestPropertyInterface)
{
    for (int versions = 1; versions <= 3; ++versions)
    {
        HostOptions options;
        options.propertyMapVersions = versions;
        FakeHost h (options);
        {
            AAX_VCollection collection (h.unknown());
            // The newest interface is the highest version the host offers, from 1 to 3.
            const auto* newest = h.facetOf (collection.NewPropertyMap()->NewestPropertyInterface());
            ASSERT_NE (newest, nullptr);
            EXPECT_EQ (newest->name, "propertyMap#1.V" + std::to_string (versions));
        }
        EXPECT_EQ (h.heldReferences(), std::vector<std::string> {});
    }
}

namespace
{
struct LayoutCase
{
    const char* name;
    bool description; // whether the map holds the host's description interface
    AAX_EProperty property;
    uint32_t value;
    bool forwarded;
};

void PrintTo (const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

// Only input and output stem formats are checked, and only when neither the host nor the map
// offers description. An upper half of 0x000D is refused, while 0x000C, 0xFFFF and 0xFF9C pass.
const LayoutCase layoutCases[] = {
    { "IndexAbove12Refused", false, AAX_eProperty_InputStemFormat, 0x000D0002, false },
    { "OutputIndexAbove12Refused", false, AAX_eProperty_OutputStemFormat, 0x000D0002, false },
    { "Index12Passes", false, AAX_eProperty_InputStemFormat, 0x000C0002, true },
    { "NonePasses", false, AAX_eProperty_InputStemFormat, 0xFFFF0000, true },
    { "AnyPasses", false, AAX_eProperty_OutputStemFormat, 0xFF9C0000, true },
    { "OtherPropertyPasses", false, static_cast<AAX_EProperty> (50), 0x000D0002, true },
    { "WithDescriptionEverythingPasses", true, AAX_eProperty_InputStemFormat, 0x000D0002, true },
};

class LayoutRule : public WithHost
    , public ::testing::WithParamInterface<LayoutCase>
{
};
} // namespace

TEST_P (LayoutRule, HostsWithoutDescriptionNeverSeeUnknownLayouts)
{
    const auto& c = GetParam();
    HostOptions options;
    options.descriptionHost = false;
    options.propertyMapsOfferDescription = c.description;
    auto& h = makeHost (options);
    AAX_VCollection collection (h.unknown());
    auto* map = collection.NewPropertyMap();

    const auto value = static_cast<AAX_CPropertyValue> (c.value);
    // A refused value answers -20039 and never reaches the host map.
    EXPECT_EQ (map->AddProperty (c.property, value), c.forwarded ? 0 : -20039);

    const auto expected = c.forwarded ? std::vector<std::string> { "4(" + std::to_string (c.property) + ", " + std::to_string (value) + ")" } : std::vector<std::string> {};
    EXPECT_EQ (h.callsTo ("propertyMap"), expected);
}

INSTANTIATE_TEST_SUITE_P (Values, LayoutRule, ::testing::ValuesIn (layoutCases), caseName<LayoutCase>);

TEST_F (Descriptions, MapsWithoutThirdVersionKeepProcedurePointersThemselves)
{
    HostOptions options;
    options.propertyMapVersions = 2;
    // With only two map versions, the wrapper keeps procedure pointers itself and records no host
    // calls for them.
    auto& h = makeHost (options);
    AAX_VCollection collection (h.unknown());
    auto* map = collection.NewPropertyMap();
    int first = 0, second = 0;

    EXPECT_EQ (map->AddPointerProperty (AAX_eProperty_NativeProcessProc, &first), 0);
    EXPECT_EQ (map->AddPointerProperty (AAX_eProperty_TIBackgroundProc, &second), 0);
    // Ids 35 and 43 are refused with -20009, while the procedure ids used around them are
    // accepted.
    EXPECT_EQ (map->AddPointerProperty (static_cast<AAX_EProperty> (35), &first), -20009);
    EXPECT_EQ (map->AddPointerProperty (static_cast<AAX_EProperty> (43), &first), -20009);
    EXPECT_EQ (map->AddPointerProperty (AAX_eProperty_NativeInstanceInitProc, &first), 0);
    EXPECT_EQ (map->AddPointerProperty (AAX_eProperty_NativeInstanceInitProc, &second), 0);
    EXPECT_EQ (map->AddTextPointerProperty (AAX_eProperty_TIDLLFileName, "dll"), 0);

    static const int missing = 0;
    auto read = [map] (int32_t id) -> const void*
    {
        const void* pointer = nullptr;
        // A failed read returns &missing, which keeps it apart from a stored null pointer.
        return map->GetPointerProperty (static_cast<AAX_EProperty> (id), &pointer) ? pointer : &missing;
    };

    EXPECT_EQ (read (36), &first);
    EXPECT_EQ (read (42), &second);
    EXPECT_EQ (read (37), &second) << "the second value replaces the first";
    EXPECT_STREQ (static_cast<const char*> (read (39)), "dll");

    const void* untouched = &untouched;
    // An id that was never set answers false and leaves the output pointer unchanged.
    EXPECT_FALSE (map->GetPointerProperty (AAX_eProperty_NativeBackgroundProc, &untouched));
    EXPECT_EQ (untouched, &untouched);
    // A null output pointer answers false even for an id that is set.
    EXPECT_FALSE (map->GetPointerProperty (AAX_eProperty_NativeProcessProc, nullptr));
    EXPECT_TRUE (h.callsTo ("propertyMap").empty());
}

TEST_F (Descriptions, CopyCarriesProperties10To401)
{
    auto& h = makeHost();
    Described d (h);
    int procedure = 0;

    for (int32_t id : { 9, 10, 401, 402 })
        d.map->AddProperty (static_cast<AAX_EProperty> (id), id * 2);

    d.map->AddPointerProperty (AAX_eProperty_NativeProcessProc, &procedure);
    h.calls.clear();

    auto* copy = d.component->CopyPropertyMap (d.map);
    ASSERT_NE (copy, nullptr);
    EXPECT_NE (copy, d.map);

    // The copy receives only 10 and 401 out of the plain values, and they are replayed in id
    // order, with the pointer property 36 between them as a slot 9 call.
    const std::vector<std::string> copied { "4(10, 20)", "9(36, " + describe (&procedure) + ")", "4(401, 802)" };
    EXPECT_EQ (h.callsTo ("propertyMap#2"), copied);
}

namespace
{
// Sets every native and TI procedure pointer, then marks the ids in present. Those ids decide
// which procedures are registered: 13 brings the native call and 15 the TI call.
AAX_IPropertyMap& procedureMap (Described& d, std::initializer_list<int32_t> present)
{
    for (int32_t id : present)
        d.map->AddProperty (static_cast<AAX_EProperty> (id), 1);

    d.map->AddPointerProperty (AAX_eProperty_NativeProcessProc, reinterpret_cast<const void*> (&processNothing));
    d.map->AddPointerProperty (AAX_eProperty_NativeInstanceInitProc, instanceInit);
    d.map->AddPointerProperty (AAX_eProperty_NativeBackgroundProc, background);
    d.map->AddTextPointerProperty (AAX_eProperty_TIDLLFileName, "dll");
    d.map->AddTextPointerProperty (AAX_eProperty_TIProcessProc, "process");
    d.map->AddTextPointerProperty (AAX_eProperty_TIInstanceInitProc, "init");
    d.map->AddTextPointerProperty (AAX_eProperty_TIBackgroundProc, "background");
    return *d.map;
}

// A host with only two component descriptor versions makes AddProcessProcedures register each
// procedure separately.
HostOptions withoutThirdComponentVersion()
{
    HostOptions options;
    options.componentDescriptorVersions = 2;
    return options;
}

// The recorded slot 16 and 17 calls that native and TI registration make with procedureMap's
// pointers.
const std::string nativeCall = "16(" + describe (reinterpret_cast<const void*> (&processNothing)) + ", propertyMap#1.V3, " + describe (instanceInit) + ", " + describe (background) + ")";
const std::string tiCall = "17(dll, process, propertyMap#1.V3, init, background)";
} // namespace

using ProcessProcedures = WithHost;

TEST_F (ProcessProcedures, OneByOneOnHostsWithoutTheThirdVersion)
{
    struct Case
    {
        std::initializer_list<int32_t> present;
        int32_t capacity;
        int32_t result;
        std::vector<AAX_CSelector> ids;
        std::vector<std::string> hostCalls;
    };

    // Selectors are written in order and end with a 0: id 13 gives 501, id 15 gives 601, and an
    // empty map writes only the 0. With id 14 alone and room for one entry, the native call is
    // still made, but the result is -20046 and nothing is written.
    const Case cases[] = {
        { { 13 }, 2, 0, { 501, 0, 99, 99 }, { nativeCall } },
        { { 14 }, 1, -20046, { 99, 99, 99, 99 }, { nativeCall } },
        { { 13, 15 }, 3, 0, { 501, 601, 0, 99 }, { nativeCall, tiCall } },
        { { 15 }, 2, 0, { 601, 0, 99, 99 }, { tiCall } },
        { {}, 1, 0, { 0, 99, 99, 99 }, {} },
    };

    for (const auto& c : cases)
    {
        FakeHost h (withoutThirdComponentVersion());
        {
            Described d (h);
            auto& map = procedureMap (d, c.present);
            std::vector<AAX_CSelector> ids (4, 99);

            EXPECT_EQ (d.component->AddProcessProcedures (&map, ids.data(), c.capacity), c.result);
            EXPECT_EQ (ids, c.ids);
            EXPECT_EQ (h.callsTo ("componentDescriptor"), c.hostCalls);
        }
        // Each host is checked after its wrappers have gone, so every case must give back all its
        // references.
        EXPECT_EQ (h.heldReferences(), std::vector<std::string> {});
    }
}

TEST_F (ProcessProcedures, NativeProcedureGetsACopyWithoutTheBufferLength)
{
    auto& h = makeHost (withoutThirdComponentVersion());
    Described d (h);
    auto& map = procedureMap (d, { 13, 15, 54 });
    AAX_CSelector ids[3] = {};

    EXPECT_EQ (d.component->AddProcessProcedures (&map, ids, 3), 0);

    const auto calls = h.callsTo ("componentDescriptor");
    ASSERT_EQ (calls.size(), 2u);
    // When id 54 is present, native registration gets the copy, which lacks 54. The TI call and
    // the original map keep 54.
    EXPECT_NE (calls[0].find ("propertyMap#2.V3"), std::string::npos) << "the copy, not " << calls[0];
    EXPECT_EQ (calls[1], tiCall) << "the given map";

    const auto& copy = h.propertyMapNamed ("propertyMap#2");
    EXPECT_EQ (copy.values.count (54), 0u);
    EXPECT_EQ (copy.values.count (13), 1u);
    EXPECT_EQ (h.propertyMapNamed ("propertyMap#1").values.count (54), 1u);
}

TEST_F (ProcessProcedures, FailingToRemoveTheBufferLengthIsReported)
{
    auto options = withoutThirdComponentVersion();
    options.removePropertyResult = -1;
    auto& h = startHost (options);
    Described d (h);
    auto& map = procedureMap (d, { 13, 54 });
    AAX_CSelector ids[2] = {};

    // A failed removal is reported as an assertion, but registration still succeeds with the copy.
    EXPECT_EQ (d.component->AddProcessProcedures (&map, ids, 2), 0);
    EXPECT_EQ (h.assertions, std::vector<std::string> { "AAX_VComponentDescriptor.cpp:93 AAX_SUCCESS == removeNativeAudioBufferLengthResult flags 1" });
    EXPECT_NE (h.callsTo ("componentDescriptor").at (0).find ("propertyMap#2.V3"), std::string::npos);
}

TEST_F (ProcessProcedures, MissingProcedureIsTracedAndPassedAsNull)
{
    auto& h = startHost (withoutThirdComponentVersion());
    Described d (h);
    d.map->AddProperty (AAX_eProperty_PlugInID_Native, 1);

    AAX_CSelector ids[2] = {};
    EXPECT_EQ (d.component->AddProcessProcedures (d.map, ids, 2), 0);
    // Without procedure pointers, the native call passes nulls and a trace records the missing
    // process procedure.
    EXPECT_EQ (h.callsTo ("componentDescriptor"), std::vector<std::string> { "16(null, propertyMap#1.V3, null, null)" });

    const std::vector<std::pair<int32_t, std::string>> traced {
        { 0x08000000, "AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for AAX_eProperty_NativeProcessProc" }
    };
    EXPECT_EQ (h.traces, traced);
}

TEST_F (ProcessProcedures, AFailedRegistrationEndsWithTheHostsResult)
{
    auto options = withoutThirdComponentVersion();
    options.nativeProcedureResult = -7;
    auto& h = makeHost (options);
    Described d (h);
    auto& map = procedureMap (d, { 13, 15 });
    AAX_CSelector ids[3] = { 99, 99, 99 };

    // The host's failure ends registration at once: no selector is written and the TI call is
    // never made.
    EXPECT_EQ (d.component->AddProcessProcedures (&map, ids, 3), -7);
    EXPECT_EQ (ids[0], 99u);
    EXPECT_EQ (h.callsTo ("componentDescriptor"), std::vector<std::string> { nativeCall });
}

TEST_F (ProcessProcedures, WithoutThirdVersionAndWithoutMapNothingIsRegistered)
{
    auto& h = makeHost (withoutThirdComponentVersion());
    Described d (h);
    AAX_CSelector ids[2] = {};

    // A null map answers -20004 before any host call.
    EXPECT_EQ (d.component->AddProcessProcedures (nullptr, ids, 2), -20004);
    EXPECT_TRUE (h.callsTo ("componentDescriptor").empty());
}

using FeatureInfo = WithHost;

TEST_F (FeatureInfo, AnswersAndGivesBackWhatTheHostHandedOver)
{
    HostOptions options;
    options.featureProperties[AAX_eStemFormat_Stereo] = AAX_eSupportLevel_Supported;
    auto& h = makeHost (options);
    AAX_VCollection collection (h.unknown());

    std::unique_ptr<const AAX_IFeatureInfo> info (collection.DescriptionHost()->AcquireFeatureProperties (AAXATTR_ClientFeature_StemFormat));
    ASSERT_NE (info, nullptr);
    EXPECT_TRUE (IsSameInterfaceId (info->FeatureId(), AAXATTR_ClientFeature_StemFormat));

    AAX_ESupportLevel level = AAX_eSupportLevel_Uninitialized;
    EXPECT_EQ (info->SupportLevel (level), 0);
    // The answer gives ByProperty, and the per-format values come from AcquireProperties.
    EXPECT_EQ (level, AAX_eSupportLevel_ByProperty);

    std::unique_ptr<const AAX_IPropertyMap> properties (info->AcquireProperties());
    ASSERT_NE (properties, nullptr);
    AAX_CPropertyValue support = 0;
    EXPECT_TRUE (properties->GetProperty (static_cast<AAX_EProperty> (AAX_eStemFormat_Stereo), &support));
    EXPECT_EQ (support, AAX_eSupportLevel_Supported);

    // Only the wrappers' own references remain: the objects the host handed over were given back.
    EXPECT_EQ (h.heldReferences(), (std::vector<std::string> { "hostUnknown: 1", "hostUnknown.description: 1", "hostUnknown.definition: 1", "collection#1.V1: 1",
                                                               "featureAnswer#1.info: 1", "featureProperties#1.V1: 1" }));
}

TEST_F (FeatureInfo, NullWhenTheHostCannotAnswer)
{
    HostOptions options;
    options.featureAnswer = false;
    auto& h = makeHost (options);
    AAX_VCollection collection (h.unknown());

    // A host that cannot answer gives a null feature info, not an empty one.
    EXPECT_EQ (collection.DescriptionHost()->AcquireFeatureProperties (AAXATTR_ClientFeature_StemFormat), nullptr);
}

TEST_F (Descriptions, DestroyingTheCollectionGivesBackEveryHostReference)
{
    auto& h = makeHost();
    {
        AAX_VCollection collection (h.unknown());

        for (int i = 0; i < 2; ++i)
        {
            auto* effect = collection.NewDescriptor();
            effect->NewComponentDescriptor()->NewPropertyMap();
            effect->NewPropertyMap();
        }

        // Each loop makes one effect, one component and two maps, one of them through the
        // component, so two rounds give 2, 2 and 4.
        EXPECT_EQ (h.objectsCreated ("effectDescriptor"), 2);
        EXPECT_EQ (h.objectsCreated ("componentDescriptor"), 2);
        EXPECT_EQ (h.objectsCreated ("propertyMap"), 4);
        EXPECT_FALSE (h.heldReferences().empty());
    }
    // Destroying the collection releases every reference its descriptors and maps took.
    EXPECT_EQ (h.heldReferences(), std::vector<std::string> {});
}
