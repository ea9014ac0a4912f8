/*
 * Tests the plug-in's component objects the way the host reaches them: through vtable slots on
 * their primary interface, where slot 0 is query, slot 1 adds a reference and slot 2 releases one.
 * The query cases check that each known identifier answers with the primary or with a separate
 * identity, and that any other identifier, even one differing by one bit, is refused. The
 * reference cases check that the identity and the primary share one count, and that an object is
 * destroyed exactly when that count reaches zero. ACFCanUnloadNow reports whether objects are
 * still alive.
 */
#include "TestObjects.h"
#include "TestSupport.h"

#include <thread>

using namespace fakehost;

namespace
{
// The host holds the plug-in's objects by their primary interface and calls them by slot.
void* primaryOf (TestEffectParameters* object)
{
    // The cast moves the pointer to the base subobject the host holds, so slot numbers index that
    // base's table and not the derived object's.
    return static_cast<AAX_IACFEffectParameters_V4*> (object);
}

void* primaryOf (TestEffectGUI* object)
{
    return static_cast<AAX_IACFEffectGUI*> (object);
}

int32_t query (void* object, const Uid& iid, void** out)
{
    // Slot 0 takes the identifier and the place that receives the answer, and returns a result
    // code.
    return callSlot<int32_t> (object, 0, &iid, out);
}

uint32_t addRef (void* object)
{
    return callSlot<uint32_t> (object, 1);
}

uint32_t release (void* object)
{
    return callSlot<uint32_t> (object, 2);
}

Uid withLastByteChanged (Uid id)
{
    // Flips the lowest bit of the last byte, so the identifier differs by a single bit at its very
    // end and only a comparison of the whole identifier refuses it.
    id.data4[7] ^= 1;
    return id;
}

enum class Answer
{
    primary,
    identity,
    refused
};

struct QueryCase
{
    bool gui;
    const char* what;
    const Uid* iid; // the identifiers are built at start-up, perhaps after this table
    bool lastByteChanged;
    Answer answer;
};

void PrintTo (const QueryCase& c, std::ostream* os)
{
    *os << c.what;
}

class ComponentQueries : public WithHost
    , public ::testing::WithParamInterface<QueryCase>
{
};

std::string nameOf (const ::testing::TestParamInfo<QueryCase>& info)
{
    return std::string (info.param.gui ? "GUI_" : "EffectParameters_") + info.param.what;
}

const QueryCase queryCases[] = {
    { false, "Version1", &ids::effectParameters[0], false, Answer::primary },
    { false, "Version2", &ids::effectParameters[1], false, Answer::primary },
    { false, "Version3", &ids::effectParameters[2], false, Answer::primary },
    { false, "Version4", &ids::effectParameters[3], false, Answer::primary },
    { false, "Unknown", &ids::unknown, false, Answer::identity },
    { false, "GUI", &ids::effectGUI, false, Answer::refused },
    { false, "Version1WithLastByteChanged", &ids::effectParameters[0], true, Answer::refused },
    { false, "UnknownWithLastByteChanged", &ids::unknown, true, Answer::refused },
    { true, "GUI", &ids::effectGUI, false, Answer::primary },
    { true, "Unknown", &ids::unknown, false, Answer::identity },
    { true, "EffectParameters1", &ids::effectParameters[0], false, Answer::refused },
    { true, "EffectParameters4", &ids::effectParameters[3], false, Answer::refused },
    { true, "GUIWithLastByteChanged", &ids::effectGUI, true, Answer::refused },
};
} // namespace

TEST_P (ComponentQueries, AnswerWithOneAddedReferenceOrRefuse)
{
    const auto& c = GetParam();
    bool destroyed = false;
    // A new object starts with a count of zero, since the first addRef is expected to return 1.
    void* primary = c.gui ? primaryOf (new TestEffectGUI (&destroyed)) : primaryOf (new TestEffectParameters (&destroyed));

    ASSERT_EQ (addRef (primary), 1u);

    // Set to a non-null value so that a refusal is seen to clear it to null.
    void* answered = &destroyed;
    const auto iid = c.lastByteChanged ? withLastByteChanged (*c.iid) : *c.iid;
    const int32_t result = query (primary, iid, &answered);

    if (c.answer == Answer::refused)
    {
        EXPECT_EQ (result, noInterface);
        EXPECT_EQ (answered, nullptr);
    }
    else
    {
        EXPECT_EQ (result, 0);
        ASSERT_NE (answered, nullptr);
        EXPECT_EQ (answered == primary, c.answer == Answer::primary);
        // The count goes from 2 back to 1, so the successful query added exactly one reference.
        EXPECT_EQ (release (answered), 1u) << "the query added exactly one reference";
    }

    EXPECT_FALSE (destroyed);
    // The last release brings the count to zero and must run the destructor, which sets destroyed.
    EXPECT_EQ (release (primary), 0u);
    EXPECT_TRUE (destroyed);
}

INSTANTIATE_TEST_SUITE_P (Identifiers, ComponentQueries, ::testing::ValuesIn (queryCases), nameOf);

using ComponentReferences = WithHost;

TEST_F (ComponentReferences, TheUnknownIsASeparateIdentityOnTheSameCount)
{
    bool destroyed = false;
    void* primary = primaryOf (new TestEffectParameters (&destroyed));

    void* identity = nullptr;
    // The count is traced through the test: this query makes it 1, the next two make it 2 and 3,
    // and addRef on the identity makes it 4. Releases through either pointer then lower the same
    // count.
    ASSERT_EQ (query (primary, ids::unknown, &identity), 0);
    EXPECT_NE (identity, primary);

    void* again = nullptr;
    ASSERT_EQ (query (identity, ids::unknown, &again), 0);
    EXPECT_EQ (again, identity);

    void* parameters = nullptr;
    ASSERT_EQ (query (identity, ids::effectParameters[2], &parameters), 0);
    EXPECT_EQ (parameters, primary);

    EXPECT_EQ (addRef (identity), 4u);
    EXPECT_EQ (release (primary), 3u);
    EXPECT_EQ (release (identity), 2u);
    EXPECT_EQ (release (primary), 1u);
    EXPECT_FALSE (destroyed);
    EXPECT_EQ (release (identity), 0u);
    EXPECT_TRUE (destroyed);
}

TEST_F (ComponentReferences, DestroyedExactlyWhenTheCountFallsFromOneToZero)
{
    bool destroyed = false;
    void* gui = primaryOf (new TestEffectGUI (&destroyed));
    // An object counts as alive from its construction, before any reference is added.
    EXPECT_EQ (ACFCanUnloadNow (nullptr), 1);

    EXPECT_EQ (addRef (gui), 1u);
    EXPECT_EQ (addRef (gui), 2u);
    EXPECT_EQ (release (gui), 1u);
    EXPECT_FALSE (destroyed);
    EXPECT_EQ (ACFCanUnloadNow (nullptr), 1);

    EXPECT_EQ (release (gui), 0u);
    EXPECT_TRUE (destroyed);
    EXPECT_EQ (ACFCanUnloadNow (nullptr), 0);
}

TEST_F (ComponentReferences, ReleasesFromSeveralThreadsDestroyOnce)
{
    bool destroyed = false;
    void* parameters = primaryOf (new TestEffectParameters (&destroyed));
    // 20000 references are released 10000 by each of two threads at once. The test passes only if
    // every decrement is counted and the object is destroyed exactly once, after the last release.
    constexpr int referencesPerThread = 10000;

    for (int i = 0; i < 2 * referencesPerThread; ++i)
        addRef (parameters);

    auto releaseSome = [parameters]
    {
        for (int i = 0; i < referencesPerThread; ++i)
            release (parameters);
    };

    std::thread first (releaseSome), second (releaseSome);
    first.join();
    second.join();

    EXPECT_TRUE (destroyed);
    EXPECT_EQ (ACFCanUnloadNow (nullptr), 0);
}

// The host calls every operation by its slot: each test object's operation answers its slot number.
TEST_F (ComponentReferences, OperationsSitInTheirSlots)
{
    auto* parameters = new TestEffectParameters();
    void* parametersPrimary = primaryOf (parameters);
    addRef (parametersPrimary);

    // 48 operations on effect parameters and 10 on the GUI follow the three reference slots.
    for (int slot = 3; slot <= 50; ++slot)
        EXPECT_EQ (callSlot<int32_t> (parametersPrimary, slot), slot) << "effect parameters slot " << slot;

    auto* gui = new TestEffectGUI();
    void* guiPrimary = primaryOf (gui);
    addRef (guiPrimary);

    for (int slot = 3; slot <= 12; ++slot)
        EXPECT_EQ (callSlot<int32_t> (guiPrimary, slot), slot) << "GUI slot " << slot;

    // Each object holds one reference, so these releases destroy both.
    release (parametersPrimary);
    release (guiPrimary);
}
