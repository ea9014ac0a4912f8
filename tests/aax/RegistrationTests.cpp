/*
 * Tests ACFRegisterPlugin against fake hosts. Registration runs whatever description function is
 * stored in gDescribeEffects, and the fake host records each call its objects receive, the
 * references still held and the traces sent. describeLikeTheFramework replays a full description:
 * a stem-format feature query, an effect descriptor, one stereo component and the collection's
 * identity, so the success test can compare every recorded call in order. A parameterized suite
 * breaks the host or the description in one way per case. It checks the returned result, whether
 * the out definition was written, the traces and that no reference or fault is left behind.
 */
#include "TestSupport.h"

#include "AAX_Exception.h"
#include "AAX_UIDs.h"

#include <QuorvelIdentity.h>

#include <stdexcept>

using namespace fakehost;

namespace
{
// Context type that exists only to give processInstances its native process-procedure signature;
// nothing reads its field.
struct TestContext
{
    float* const* inputs;
};

// Empty process procedure. Only its address matters: the success test expects it in the recorded
// AddProcessProc_Native call.
void AAX_CALLBACK processInstances (TestContext* const[], const void* const)
{
}

// Both factories return nullptr because registration only records their addresses, which the
// success test compares in the AddProcPtr calls.
void* AAX_CALLBACK makeGUI()
{
    return nullptr;
}

void* AAX_CALLBACK makeParameters()
{
    return nullptr;
}

// Converts a function pointer to void* so that the address passed to AddProcPtr and the one given
// to describe() in the tests are the same value.
template <typename Function>
void* procedureAddress (Function function)
{
    return reinterpret_cast<void*> (function);
}

// The calls with which the framework's wrapper describes this plug-in, in its order. Like the
// framework, it uses every descriptor and map without testing it and ignores forwarded results.
AAX_Result describeLikeTheFramework (AAX_ICollection* collection)
{
    // Owning the feature info here gives it back on every return path, including the early return
    // when no descriptor is made.
    std::unique_ptr<const AAX_IFeatureInfo> stemFormats;

    // Without a description host, stemFormats stays null, stereo stays supported and the component
    // is still added, as HostWithoutStemFormatFeatureStillGetsTheComponent checks.
    if (const auto* descriptionHost = collection->DescriptionHost())
        stemFormats.reset (descriptionHost->AcquireFeatureProperties (AAXATTR_ClientFeature_StemFormat));

    auto* descriptor = collection->NewDescriptor();

    if (descriptor == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    descriptor->AddName (QuorvelIdentity::name);
    descriptor->AddCategory (2);
    descriptor->AddProcPtr (procedureAddress (&makeGUI), kAAX_ProcPtrID_Create_EffectGUI);
    descriptor->AddProcPtr (procedureAddress (&makeParameters), kAAX_ProcPtrID_Create_EffectParameters);

    // Stereo counts as supported unless the host reports support by property and its property map
    // answers the stereo entry with another level.
    bool stereoSupported = true;
    AAX_ESupportLevel level = AAX_eSupportLevel_Uninitialized;

    // The short-circuit order matters: SupportLevel is asked only of a real feature info, and
    // level is read only after that call succeeded.
    if (stemFormats != nullptr && stemFormats->SupportLevel (level) == AAX_SUCCESS && level == AAX_eSupportLevel_ByProperty)
    {
        std::unique_ptr<const AAX_IPropertyMap> properties (stemFormats->AcquireProperties());
        AAX_CPropertyValue support = 0;

        // When the map lacks the stereo property, support is not read and stereoSupported keeps
        // its default of true.
        if (properties != nullptr && properties->GetProperty (static_cast<AAX_EProperty> (AAX_eStemFormat_Stereo), &support))
            stereoSupported = support == AAX_eSupportLevel_Supported;
    }

    if (stereoSupported)
    {
        // Ports 0 to 4 are added in this order; the success test expects "5(0)", "6(1)", "7(2)",
        // "13(3, 4)", "18(4, 8)", where 8 is sizeof (void*) on a 64-bit build.
        auto* component = descriptor->NewComponentDescriptor();
        component->AddAudioIn (0);
        component->AddAudioOut (1);
        component->AddAudioBufferLength (2);
        component->AddDataInPort (3, sizeof (int32_t));
        component->AddPrivateData (4, sizeof (void*));

        // Both stem formats go into one property map, so the test sees two AddProperty calls on
        // propertyMap#1 and that map passed to the process procedure.
        auto* properties = component->NewPropertyMap();
        properties->AddProperty (AAX_eProperty_InputStemFormat, AAX_eStemFormat_Stereo);
        properties->AddProperty (AAX_eProperty_OutputStemFormat, AAX_eStemFormat_Stereo);
        component->AddProcessProc_Native (&processInstances, properties);
        descriptor->AddComponent (component);
    }

    // The effect is added only after its component, so the collection receives a complete
    // descriptor; the four calls after it complete the recorded collection sequence.
    collection->AddEffect (QuorvelIdentity::bundleId, descriptor);
    collection->SetManufacturerName (QuorvelIdentity::manufacturer);
    // The package name is added twice, and the success test expects two identical "9(name)" calls
    // on the collection.
    collection->AddPackageName (QuorvelIdentity::name);
    collection->AddPackageName (QuorvelIdentity::name);
    collection->SetPackageVersion (QuorvelIdentity::versionCode);
    return AAX_SUCCESS;
}

using Traced = std::vector<std::pair<int32_t, std::string>>;

// Builds the traces a failure case expects on the services host. With checked, the
// AAX_CheckedResult trace comes first; failedWith ("boom", false) gives only {0x08000000,
// "AAXRegisterPlugin exception caught: boom"}.
Traced failedWith (const std::string& description, bool checked = true)
{
    Traced traced;

    if (checked)
        traced.emplace_back (0x04000000, "AAX_CheckedResult - throwing " + description);

    traced.emplace_back (0x08000000, "AAXRegisterPlugin exception caught: " + description);
    return traced;
}

// One way to break registration, with everything the test checks afterwards.
struct FailureCase
{
    const char* name;
    // Changes the options of the host passed to ACFRegisterPlugin; an empty function keeps that
    // host complete.
    std::function<void (HostOptions&)> adjust;
    // Stored in gDescribeEffects before registering, so it runs in place of a normal description.
    std::function<AAX_Result (AAX_ICollection*)> describe;
    // The exact value ACFRegisterPlugin must return.
    int32_t result;
    Traced traces;
    bool definitionCleared; // false: the failure came before the out location was written
};

// Lets GoogleTest print a failing parameter by its case name instead of its raw bytes.
void PrintTo (const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

// Host breaks that stop registration before the description runs return -20004 with both traces
// and a cleared definition. A factory that reports success without delivering one returns -20042
// with only the caught trace. Description failures keep the result a ResultError carries and
// otherwise map to -20042.
const FailureCase failureCases[] = {
    { "HostCollectionWithoutPluginDefinition", [] (HostOptions& o)
      { o.pluginDefinition = false; },
      describeLikeTheFramework, -20004,
      failedWith ("AAX_ERROR_NULL_OBJECT (-20004)"), true },
    { "HostThatCreatesNoCollection", [] (HostOptions& o)
      { o.creations["collection"] = Offer::no; },
      describeLikeTheFramework, -20004,
      failedWith ("AAX_ERROR_NULL_OBJECT (-20004)"), true },
    { "HostWithoutComponentFactory", [] (HostOptions& o)
      { o.componentFactory = Offer::no; },
      describeLikeTheFramework, -20004,
      failedWith ("AAX_ERROR_NULL_OBJECT (-20004)"), true },
    { "FactoryQueryFailsButWritesAPointer", [] (HostOptions& o)
      { o.componentFactory = Offer::failureWithObject; },
      describeLikeTheFramework, -20004,
      failedWith ("AAX_ERROR_NULL_OBJECT (-20004)"), true },
    { "CollectionCreationFailsButWritesAPointer", [] (HostOptions& o)
      { o.creations["collection"] = Offer::failureWithObject; },
      describeLikeTheFramework,
      -20004, failedWith ("AAX_ERROR_NULL_OBJECT (-20004)"), true },
    { "FactoryReportedButNotDelivered", [] (HostOptions& o)
      { o.componentFactory = Offer::successWithoutObject; },
      describeLikeTheFramework, -20042,
      failedWith ("unknown", false), false },
    { "DescriptionWithoutDescriptor", [] (HostOptions&) {}, [] (AAX_ICollection*)
      { return AAX_Result (AAX_ERROR_NULL_OBJECT); },
      -20004,
      failedWith ("AAX_ERROR_NULL_OBJECT (-20004)"), false },
    { "DescriptionThrowsUnknownType", [] (HostOptions&) {}, [] (AAX_ICollection*) -> AAX_Result
      { throw 42; },
      -20042, failedWith ("unknown", false), false },
    { "DescriptionThrowsStandardException", [] (HostOptions&) {}, [] (AAX_ICollection*) -> AAX_Result
      { throw std::runtime_error ("boom"); },
      -20042,
      failedWith ("boom", false), false },
    { "DescriptionThrowsLibraryException", [] (HostOptions&) {}, [] (AAX_ICollection*) -> AAX_Result
      { throw AAX::Exception::Any ("what", "f", "12"); },
      -20042, failedWith ("what func:f line:12", false), false },
    { "DescriptionThrowsResultError", [] (HostOptions&) {}, [] (AAX_ICollection*) -> AAX_Result
      { throw AAX::Exception::ResultError (-20011); },
      -20011,
      failedWith ("AAX_ERROR_NOT_INITIALIZED (-20011)", false), false },
    { "AllocationFails", [] (HostOptions&) {}, [] (AAX_ICollection* c) -> AAX_Result
      {
         // The descriptor made here is never used before the throw, yet the test expects no
         // reference left on the registering host, so it must be given back during unwinding.
         c->NewDescriptor();
         throw std::bad_alloc(); },
      -20042, failedWith ("std::bad_alloc", false), false },
};

// Fixture combining the fake-host setup with the FailureCase parameter.
class RegistrationFailures : public WithHost
    , public ::testing::WithParamInterface<FailureCase>
{
};
} // namespace

using Registration = WithHost;

// Registers against a complete host that supports stereo and compares each object's recorded calls
// in order, the references held and the traces.
TEST_F (Registration, DescribesTheEffectAndHandsOutThePluginDefinition)
{
    HostOptions options;
    // The host reports stereo as supported by property, so describeLikeTheFramework takes its
    // property-map path and still adds the component.
    options.featureProperties[AAX_eStemFormat_Stereo] = AAX_eSupportLevel_Supported;
    auto& h = startHost (options);
    gDescribeEffects = describeLikeTheFramework;

    IACFPluginDefinition* definition = nullptr;
    ASSERT_EQ (ACFRegisterPlugin (h.unknown(), &definition), 0);
    ASSERT_NE (h.facetOf (definition), nullptr);
    // The handed-out definition is a facet of the first collection the host created.
    EXPECT_EQ (h.facetOf (definition)->name, "collection#1.definition");
    // The three host-services references stay held after registration; apart from them, only the
    // definition the caller now owns is held.
    const std::vector<std::string> held { "services#1.V1: 1", "services#2.V2: 1", "services#3.V3: 1", "collection#1.definition: 1" };
    EXPECT_EQ (h.heldReferences(), held) << "beside the host services, the host owns one reference: the definition";
    // Releases the caller's reference so the host's bookkeeping ends with nothing held.
    h.releaseHandedOut (definition);

    // The host's unknown receives exactly one call during registration: the stem-format feature
    // query.
    EXPECT_EQ (h.callsTo ("hostUnknown"), std::vector<std::string> { "3(" + textOf (ids::stemFormatFeature) + ")" });

    const std::string gui = describe (procedureAddress (&makeGUI)), parameters = describe (procedureAddress (&makeParameters));
    const std::string name = QuorvelIdentity::name;
    const std::vector<std::string> effect { "4(" + name + ")", "5(2)", "7(" + gui + ", 1)", "7(" + parameters + ", 0)", "3(componentDescriptor#1.V1)" };
    EXPECT_EQ (h.callsTo ("effectDescriptor"), effect);

    const std::vector<std::string> component { "5(0)", "6(1)", "7(2)", "13(3, 4)", "18(4, 8)",
                                               "16(" + describe (procedureAddress (&processInstances)) + ", propertyMap#1.V3, null, null)" };
    EXPECT_EQ (h.callsTo ("componentDescriptor"), component);
    EXPECT_EQ (h.callsTo ("propertyMap"), (std::vector<std::string> { "4(51, 65538)", "4(52, 65538)" }));

    const std::vector<std::string> collection { "7(" + std::string (QuorvelIdentity::bundleId) + ", effectDescriptor#1.V1)",
                                                "8(" + std::string (QuorvelIdentity::manufacturer) + ")", "9(" + name + ")", "9(" + name + ")",
                                                "10(" + std::to_string (QuorvelIdentity::versionCode) + ")" };
    EXPECT_EQ (h.callsTo ("collection"), collection);
    // A successful registration sends no trace.
    EXPECT_TRUE (h.traces.empty());
}

// Registration against a host without a description host, which leaves stemFormats null.
TEST_F (Registration, HostWithoutStemFormatFeatureStillGetsTheComponent)
{
    HostOptions options;
    options.descriptionHost = false;
    auto& h = startHost (options);
    gDescribeEffects = describeLikeTheFramework;

    IACFPluginDefinition* definition = nullptr;
    ASSERT_EQ (ACFRegisterPlugin (h.unknown(), &definition), 0);
    h.releaseHandedOut (definition);
    EXPECT_EQ (h.objectsCreated ("componentDescriptor"), 1);
}

// Two hosts are used. The services host from startHost receives the traces, while the registering
// host, built from the adjusted options, is the one handed to ACFRegisterPlugin.
TEST_P (RegistrationFailures, EndWithAResultAndTwoTracesAtMost)
{
    const auto& c = GetParam();
    auto& services = startHost();

    HostOptions options;
    c.adjust (options);
    FakeHost registering (options);
    gDescribeEffects = c.describe;

    // A non-null sentinel (the host object's address, never dereferenced) separates "cleared to
    // null" from "never written".
    auto* const untouched = reinterpret_cast<IACFPluginDefinition*> (&registering);
    IACFPluginDefinition* definition = untouched;

    EXPECT_EQ (ACFRegisterPlugin (registering.unknown(), &definition), c.result);
    EXPECT_EQ (definition, c.definitionCleared ? nullptr : untouched);
    EXPECT_EQ (services.traces, c.traces);
    // Whatever failed, every reference taken on the registering host has been given back and the
    // host recorded no misuse.
    EXPECT_EQ (registering.heldReferences(), std::vector<std::string> {});
    EXPECT_EQ (registering.faults, std::vector<std::string> {});
}

namespace
{
// Names each instance after its case, so a failure reads as
// Cases/RegistrationFailures.EndWithAResultAndTwoTracesAtMost/AllocationFails.
std::string failureName (const ::testing::TestParamInfo<FailureCase>& c)
{
    return c.param.name;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Cases, RegistrationFailures, ::testing::ValuesIn (failureCases), failureName);
