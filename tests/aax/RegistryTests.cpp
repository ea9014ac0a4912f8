/*
 * Tests AAX_CParameterRegistry: lookup by identifier and by index, a refused duplicate identifier,
 * and RemoveAll. Each parameter carries a CountedDisplay. Its static live counter goes up and down
 * with every copy and clone, so the tests read it as a count of parameters not yet deleted. An
 * AAX_VAutomationDelegate on the fake host records the attach and detach calls that adding and
 * removing parameters cause.
 */
#include "TestSupport.h"

#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CParameter.h"
#include "AAX_CParameterRegistry.h"
#include "AAX_CString.h"
#include "AAX_VAutomationDelegate.h"

using namespace fakehost;

namespace
{
/** A display delegate that counts its live copies, so that a test sees its parameter deleted. */
class CountedDisplay final : public AAX_IDisplayDelegate<float>
{
public:
    // Constructor, copy constructor and destructor keep live in step with the number of objects in
    // existence.
    CountedDisplay()
    {
        ++live;
    }
    // Counting in the copy constructor is required: an implicit copy would skip the increment
    // while the destructor still decrements, which would drive live negative.
    CountedDisplay (const CountedDisplay&)
        : AAX_IDisplayDelegate<float>()
    {
        ++live;
    }
    ~CountedDisplay() override
    {
        --live;
    }

    // Clone goes through the counted copy constructor, so clones are counted as well.
    CountedDisplay* Clone() const override
    {
        return new CountedDisplay (*this);
    }
    bool ValueToTextLimited (float, int32_t, AAX_CString&) const override
    {
        return true;
    }
    bool ValueToText (float, AAX_CString&) const override
    {
        return true;
    }
    bool TextToValue (const AAX_CString&, float&) const override
    {
        return false;
    }

    // Shared by all tests in the process; each test must delete every parameter it makes for later
    // tests to start from 0.
    static inline int live = 0;
};

// The identifier doubles as the name. The caller owns the result until it hands it to a registry.
AAX_IParameter* newParameter (const char* id)
{
    return new AAX_CParameter<float> (id, AAX_CString (id), 0.0f, AAX_CLinearTaperDelegate<float, 0>(), CountedDisplay(), true);
}

using Registry = WithHost;
} // namespace

// Lookup is exact and case-sensitive with no prefix match; a null identifier gives -1 or nullptr,
// and indices follow the order of adding, with 2 and -1 out of range.
TEST_F (Registry, FindsByExactIdentifierAndKeepsTheOrder)
{
    AAX_CParameterRegistry registry;
    registry.AddParameter (newParameter ("dbEnable"));
    registry.AddParameter (newParameter ("dbMain"));

    EXPECT_EQ (registry.NumParameters(), 2);
    EXPECT_EQ (registry.IndexOfId ("dbEnable"), 0);
    EXPECT_EQ (registry.IndexOfId ("dbMain"), 1);
    EXPECT_EQ (registry.IndexOfId ("DBMAIN"), -1);
    EXPECT_EQ (registry.IndexOfId ("dbMai"), -1);
    EXPECT_EQ (registry.IndexOfId (nullptr), -1);
    EXPECT_EQ (registry.GetParameterByID (nullptr), nullptr);
    EXPECT_EQ (registry.GetParameterByID ("dbMain"), registry.ParameterAtIndex (1));
    EXPECT_STREQ (registry.ParameterAtIndex (1)->Identifier(), "dbMain");
    EXPECT_EQ (registry.ParameterAtIndex (2), nullptr);
    EXPECT_EQ (registry.ParameterAtIndex (-1), nullptr);
}

// The second "dbWarmth" is refused. The registry deletes it (live 1), reports the failed check
// through the host and attaches only the first one to automation.
TEST_F (Registry, DeletesARefusedDuplicateWithAReport)
{
    auto& h = startHost();
    // Declared outside the block so the delegate outlives the registry that points to it.
    AAX_VAutomationDelegate automation (h.unknown());
    {
        AAX_CParameterRegistry registry;
        registry.SetAutomationDelegate (&automation);

        auto* first = newParameter ("dbWarmth");
        registry.AddParameter (first);
        registry.AddParameter (newParameter ("dbWarmth"));

        EXPECT_EQ (CountedDisplay::live, 1) << "the refused parameter is gone";
        EXPECT_EQ (registry.NumParameters(), 1);
        EXPECT_EQ (registry.GetParameterByID ("dbWarmth"), first);
        ASSERT_EQ (h.assertions.size(), 1u);
        EXPECT_EQ (h.assertions[0].rfind ("AAX_CParameterRegistry.cpp:", 0), 0u) << h.assertions[0];
        EXPECT_NE (h.assertions[0].find (" GetParameterByID (parameter->Identifier()) == nullptr flags 1"), std::string::npos) << h.assertions[0];
        EXPECT_EQ (h.callsTo ("automation"), std::vector<std::string> { "3(dbWarmth)" }) << "only the kept one is attached";
    }
    // Destroying the registry deletes the parameter it kept.
    EXPECT_EQ (CountedDisplay::live, 0);
}

// RemoveAll is harmless on an empty registry. After parameters were added, it detaches them in the
// order they were added and deletes them, and the delegate stays set, so a later add attaches
// again.
TEST_F (Registry, RemoveAllDetachesAndDeletesEveryParameterButKeepsTheDelegate)
{
    auto& h = makeHost();
    AAX_VAutomationDelegate automation (h.unknown());
    AAX_CParameterRegistry registry;

    registry.RemoveAll();
    registry.SetAutomationDelegate (&automation);
    registry.AddParameter (newParameter ("dbMain"));
    registry.AddParameter (newParameter ("dbOutput"));
    registry.RemoveAll();

    EXPECT_EQ (CountedDisplay::live, 0);
    EXPECT_EQ (registry.NumParameters(), 0);
    EXPECT_EQ (registry.GetParameterByID ("dbMain"), nullptr);
    EXPECT_EQ (registry.IndexOfId ("dbOutput"), -1);
    EXPECT_EQ (registry.AutomationDelegate(), &automation);

    registry.AddParameter (newParameter ("dbMain"));
    EXPECT_EQ (registry.IndexOfId ("dbMain"), 0);
    EXPECT_EQ (h.callsTo ("automation"), (std::vector<std::string> { "3(dbMain)", "3(dbOutput)", "4(dbMain)", "4(dbOutput)", "3(dbMain)" }));
}
