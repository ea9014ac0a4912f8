/*
 * Drives the AAX GUI base class the way a host does and checks what it does in response. HostedGUI
 * builds a logging TestGUI next to a TestEffect that is already connected to a FakeHost. Each test
 * calls the GUI by slot number through callSlot, then compares the TestGUI log and the host's held
 * references with what it expects. Connecting hands the GUI the effect and host wrappers.
 * Attaching a view container logs the view contents, the container and one update per parameter,
 * while detaching, replacing and disconnecting each log a detach first. Later tests check how the
 * container forwards by offered version, and that the plug-in hooks run from the idle slot.
 */
#include "TestEffect.h"
#include "TestSupport.h"

#include "AAX_CEffectGUI.h"
#include "AAX_PlugInHooks.h"

using namespace fakehost;

namespace
{
/** A GUI object as the framework's wrapper derives it, logging its hooks. */
class TestGUI final : public AAX_CEffectGUI
{
public:
    // Logged first on attach; the expected log puts it before the container entry, so the base
    // builds the contents before it reports the container.
    void CreateViewContents() override
    {
        log.push_back ("contents");
    }
    void CreateViewContainer() override
    {
        // Records the container type and the described native pointer, so a test can tell which of
        // two attached containers the base handed on, as in "attached 3 " followed by describe
        // (view).
        const auto type = GetViewContainerType();
        log.push_back ("attached " + std::to_string (type) + " " + describe (GetViewContainerPtr()));
    }
    void DeleteViewContainer() override
    {
        // Logged on every detach, including a detach with nothing attached and the one that a
        // disconnect or a replacement makes first.
        log.push_back ("detached");
    }
    AAX_Result ParameterUpdated (AAX_CParamID id) override
    {
        // One entry per refreshed id; updatesOfEveryParameter builds the sequence an attach is
        // expected to produce, in registration order.
        log.push_back (std::string ("updated ") + id);
        return AAX_SUCCESS;
    }

    // Every hook call in call order; tests clear it between phases so each check sees only the
    // calls that phase caused.
    std::vector<std::string> log;
};

/** A GUI object and an effect as a host holds them: one reference each, the effect connected and
    offered to the GUI by the host unknown. The host calls the GUI by slot number.
*/
class HostedGUI
{
public:
    // Each object is made with new and held by one AddRef here, which the destructor gives back.
    // The effect is connected before the GUI is used, and the host's effectParameters is set to it
    // so the GUI's later connection finds this effect.
    explicit HostedGUI (FakeHost& h, TestEffect::Registers registers = TestEffect::Registers::plugIn)
        : effect (*new TestEffect (registers))
        , gui (*new TestGUI())
    {
        effectSlots().AddRef();
        // A failed connection is reported, but the object is still built, so the destructor's
        // Uninitialize and Release stay paired.
        EXPECT_EQ (effectSlots().ConnectHost (h.unknown()), 0);
        h.effectParameters = &effectSlots();
        guiSlots().AddRef();
    }

    // The GUI is released before the effect, so whatever the GUI took from the effect while
    // connected is given back while the effect still exists; the effect is then uninitialized and
    // released.
    ~HostedGUI()
    {
        guiSlots().Release();
        effectSlots().Uninitialize();
        effectSlots().Release();
    }

    // Calls the GUI's slot of the given number with the arguments as passed and reads an int32_t
    // result; 0 is the success that these tests expect.
    template <typename... Args>
    int32_t call (int slot, Args... arguments)
    {
        return callSlot<int32_t> (&guiSlots(), slot, arguments...);
    }

    // Both accessors expose the test objects as the interfaces a host sees, so slot calls and
    // reference counting go through the interface rather than the test types.
    AAX_IACFEffectParameters& effectSlots() noexcept
    {
        return effect;
    }
    AAX_IACFEffectGUI& guiSlots() noexcept
    {
        return gui;
    }

    TestEffect& effect;
    TestGUI& gui;
};

// Slot numbers on the GUI interface; call takes them in place of method names.
constexpr int connect = 3, disconnect = 4, attach = 6, viewSize = 7, hostIdle = 9, highlight = 12;

// Only its address is used, as a native view pointer that the container reports and the log
// describes; nothing reads or writes it.
int viewBytes;
void* const view = &viewBytes;

// Expected log tail after any attach to a plug-in effect: one "updated" entry for each of
// kPlugInParameters in order, then the master bypass id last.
std::vector<std::string> updatesOfEveryParameter()
{
    std::vector<std::string> updates;

    for (const auto& parameter : kPlugInParameters)
        updates.push_back (std::string ("updated ") + parameter.id);

    updates.push_back (std::string ("updated ") + cDefaultMasterBypassID);
    return updates;
}

// Appends each further list to the first, which is taken by value so that callers can pass a
// braced list; for example, joined ({a}, {b, c}) gives {a, b, c}.
template <typename... Lists>
std::vector<std::string> joined (std::vector<std::string> first, const Lists&... rest)
{
    (first.insert (first.end(), rest.begin(), rest.end()), ...);
    return first;
}
} // namespace

using EffectGUI = WithHost;

TEST_F (EffectGUI, AttachingBuildsTheViewThenRefreshesEveryParameterInOrder)
{
    auto& h = startHost();
    HostedGUI hosted (h);
    auto& gui = hosted.gui;

    // Connecting fills in the effect, the controller and the transport before any container
    // exists.
    ASSERT_EQ (hosted.call (connect, h.unknown()), 0);
    EXPECT_EQ (gui.GetEffectParameters(), &hosted.effect);
    EXPECT_NE (gui.Controller(), nullptr);
    EXPECT_NE (gui.Transport(), nullptr);

    // A two-version container; the log must match exactly, so an extra or reordered hook fails the
    // check.
    ASSERT_EQ (hosted.call (attach, h.makeViewContainer (2, view)), 0);
    EXPECT_EQ (gui.log, joined ({ "contents", "attached 3 " + describe (view) }, updatesOfEveryParameter()));

    // The base leaves size and highlights to the derived class.
    float size[2] = { -1, -1 };
    // The size array keeps its -1 entries, which shows that the base writes nothing and still
    // answers 0.
    EXPECT_EQ (hosted.call (viewSize, size), 0);
    EXPECT_EQ (size[0], -1);
    EXPECT_EQ (hosted.call (highlight, "dbMain", 1, 0), 0);

    gui.log.clear();
    // A null container detaches: only "detached" is logged and the GUI keeps no container.
    ASSERT_EQ (hosted.call (attach, nullptr), 0);
    EXPECT_EQ (gui.log, std::vector<std::string> { "detached" });
    EXPECT_EQ (gui.GetViewContainer(), nullptr);
}

TEST_F (EffectGUI, ViewContainersGiveTheirReferencesBackAndAReplacedOneIsDetachedFirst)
{
    auto& h = startHost();
    HostedGUI hosted (h);
    auto& gui = hosted.gui;
    ASSERT_EQ (hosted.call (connect, h.unknown()), 0);
    // Snapshot taken with no container attached, to compare against after attaching and detaching.
    const auto referencesWhileConnected = h.heldReferences();

    int otherViewBytes;
    ASSERT_EQ (hosted.call (attach, h.makeViewContainer (2, view)), 0);
    gui.log.clear();
    // Attaching a second container over the first logs the old one detached before the new one is
    // attached and refreshed.
    ASSERT_EQ (hosted.call (attach, h.makeViewContainer (1, &otherViewBytes)), 0);
    EXPECT_EQ (gui.log, joined ({ "detached", "attached 3 " + describe (&otherViewBytes) }, updatesOfEveryParameter()));

    // Only the attached container's first version is held; the replaced one's two are back.
    auto expected = referencesWhileConnected;
    expected.push_back ("viewContainer#2.V1: 1");
    EXPECT_EQ (h.heldReferences(), expected);

    ASSERT_EQ (hosted.call (attach, nullptr), 0);
    // Detaching the remaining container returns the host to the connected snapshot, so nothing the
    // containers gave is kept.
    EXPECT_EQ (h.heldReferences(), referencesWhileConnected);
}

TEST_F (EffectGUI, DisconnectingDetachesFirstAndGivesEverythingBack)
{
    auto& h = startHost();
    HostedGUI hosted (h);
    auto& gui = hosted.gui;
    // Taken before connecting, so the final check proves that a disconnect returns even the
    // connection's own references.
    const auto referencesBeforeConnecting = h.heldReferences();

    ASSERT_EQ (hosted.call (connect, h.unknown()), 0);
    ASSERT_EQ (hosted.call (attach, h.makeViewContainer (2, view)), 0);
    gui.log.clear();

    // Disconnecting with a container attached detaches it first and clears the effect and the
    // controller.
    EXPECT_EQ (hosted.call (disconnect), 0);
    EXPECT_EQ (gui.log, std::vector<std::string> { "detached" });
    EXPECT_EQ (gui.GetEffectParameters(), nullptr);
    EXPECT_EQ (gui.Controller(), nullptr);
    EXPECT_EQ (h.heldReferences(), referencesBeforeConnecting);

    EXPECT_EQ (hosted.call (disconnect), 0);
    EXPECT_EQ (gui.log, std::vector<std::string> { "detached" }) << "a second disconnection does nothing";

    // Detaching with nothing attached still tells the derived class.
    EXPECT_EQ (hosted.call (attach, nullptr), 0);
    // The log now holds two detaches: one from the disconnect and one from this call.
    EXPECT_EQ (gui.log, (std::vector<std::string> { "detached", "detached" }));
}

TEST_F (EffectGUI, ConnectionCases)
{
    auto& h = startHost();

    {
        SCOPED_TRACE ("no host unknown");
        HostedGUI hosted (h);
        // Without a host unknown the connection fails with -20011; the controller that was present
        // before the call is kept, the transport stays unset and no hook runs.
        EXPECT_EQ (hosted.call (connect, nullptr), -20011);
        EXPECT_NE (hosted.gui.Controller(), nullptr) << "an empty controller stays";
        EXPECT_EQ (hosted.gui.Transport(), nullptr);
        EXPECT_TRUE (hosted.gui.log.empty());
    }
    {
        SCOPED_TRACE ("an effect without parameters: attaching updates nothing");
        // With Registers::nothing the effect has no parameters, so attaching logs only the
        // contents and the container.
        HostedGUI hosted (h, TestEffect::Registers::nothing);
        ASSERT_EQ (hosted.call (connect, h.unknown()), 0);
        ASSERT_EQ (hosted.call (attach, h.makeViewContainer (2, view)), 0);
        EXPECT_EQ (hosted.gui.log, (std::vector<std::string> { "contents", "attached 3 " + describe (view) }));
        EXPECT_EQ (hosted.call (disconnect), 0);
    }
    {
        SCOPED_TRACE ("a second connection replaces the first one's wrappers");
        HostedGUI hosted (h);
        ASSERT_EQ (hosted.call (connect, h.unknown()), 0);
        const auto referencesOnce = h.heldReferences();
        // A second connection leaves the host's held references as they were after the first, so
        // the first connection's wrappers were let go.
        ASSERT_EQ (hosted.call (connect, h.unknown()), 0);
        EXPECT_EQ (h.heldReferences(), referencesOnce);
        EXPECT_EQ (hosted.call (disconnect), 0);
    }
}

// The host offers an object that answers every query with itself; the GUI keeps one reference on
// it but does not take it as the effect, and disconnecting gives that reference back.
TEST_F (EffectGUI, AnEffectOfAnotherLibraryIsNoEffectParametersObject)
{
    /** Answers every question with itself. */
    class ForeignObject final : public IACFUnknown
    {
    public:
        // Any interface id succeeds and counts a reference, as a real query would, so the count
        // shows what the GUI keeps.
        ACFRESULT QueryInterface (const acfIID&, void** ppOut) override
        {
            *ppOut = this;
            AddRef();
            return ACF_OK;
        }
        acfUInt32 AddRef() override
        {
            return static_cast<acfUInt32> (++references);
        }
        acfUInt32 Release() override
        {
            return static_cast<acfUInt32> (--references);
        }

        int references = 0;
    };

    auto& h = startHost();
    ForeignObject foreign;
    h.effectParameters = &foreign;
    auto* gui = new TestGUI();
    // The slots are reached through the GUI interface, as a host holds them; the one reference
    // taken next is released at the end.
    auto& slots = static_cast<AAX_IACFEffectGUI&> (*gui);
    slots.AddRef();

    ASSERT_EQ (callSlot<int32_t> (&slots, connect, h.unknown()), 0);
    // One reference is held while connected, even though GetEffectParameters stays null.
    EXPECT_EQ (foreign.references, 1);
    EXPECT_EQ (gui->GetEffectParameters(), nullptr);
    EXPECT_EQ (callSlot<int32_t> (&slots, disconnect), 0);
    EXPECT_EQ (foreign.references, 0);
    slots.Release();
}

TEST_F (EffectGUI, ReleasingWithAContainerAttachedDeletesItsWrapper)
{
    auto& h = startHost();
    {
        HostedGUI hosted (h);
        ASSERT_EQ (hosted.call (connect, h.unknown()), 0);
        ASSERT_EQ (hosted.call (attach, h.makeViewContainer (2, view)), 0);
        // While the GUI and the effect are alive with a container attached, ACFCanUnloadNow
        // answers 2; the end of the scope then releases the GUI with the container still attached.
        EXPECT_EQ (ACFCanUnloadNow (nullptr), 2);
    }
    // TearDown: no live object, and the container's references are back.
}

TEST_F (EffectGUI, ViewContainerOperationsForwardToTheVersionsTheHostOffers)
{
    auto& h = startHost();
    // For 2, 1 and 0 offered versions, the expected results of the eight container operations, in
    // the order they are called below.
    const struct
    {
        int versions;
        std::vector<int32_t> results; // operations 3 to 10
    } cases[] = {
        { 2, { 0, 1006, 1007, 1008, 1009, 1010, 1011, 1012 } },
        { 1, { 0, 1006, 1007, 1008, 1009, -20009, -20009, -20009 } },
        { 0, { -20009, 0, -20009, -20009, -20009, -20009, -20009, -20009 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.versions);
        HostedGUI hosted (h);
        ASSERT_EQ (hosted.call (connect, h.unknown()), 0);
        ASSERT_EQ (hosted.call (attach, h.makeViewContainer (c.versions, view)), 0);
        auto& container = *hosted.gui.GetViewContainer();

        // With no version offered, the container reports the null type and no native view.
        EXPECT_EQ (container.QueryViewType(), c.versions > 0 ? AAX_eViewContainer_Type_HWND : AAX_eViewContainer_Type_NULL);
        EXPECT_EQ (container.QueryNativeView(), c.versions > 0 ? view : nullptr);

        uint32_t modifiers = 0;
        const AAX_Point size { 600, 350 };
        const std::vector<int32_t> results {
            container.GetModifiers (&modifiers),
            container.Reserved4(),
            container.HandleParameterMouseDown ("dbMain", 1),
            container.HandleParameterMouseDrag ("dbMain", 2),
            container.HandleParameterMouseUp ("dbMain", 4),
            container.SetViewSize (size),
            container.Reserved9(),
            container.Reserved10(),
        };
        EXPECT_EQ (results, c.results);
        // The host's container writes 5 into modifiers; with no version offered the out-value
        // stays at its starting 0.
        EXPECT_EQ (modifiers, c.versions > 0 ? 5u : 0u);
        EXPECT_EQ (hosted.call (disconnect), 0);
    }

    // The host's record of calls on viewContainer#1, in order and with their arguments, across all
    // three cases.
    EXPECT_EQ (h.callsTo ("viewContainer#1"), (std::vector<std::string> { "3()", "4()", "3()", "4()", "5()", "6()", "7(dbMain, 1)", "8(dbMain, 2)", "9(dbMain, 4)", "10(600, 350)", "11()", "12()" }));
}

TEST_F (EffectGUI, PlugInHooksRunInTheHostsGUICallAndHoldTheLibrary)
{
    auto& h = startHost();
    // The hooks are lambdas without captures, so their counters are statics, reset here so that
    // each run starts from 0 and 2.
    static int idleCalls;
    static int32_t runningThreads;
    idleCalls = 0;
    runningThreads = 2;
    AAX_PlugInHooks::SetGUIIdleHandler ([]
                                        { ++idleCalls; });
    AAX_PlugInHooks::SetRunningThreadCounter ([]
                                              { return runningThreads; });

    {
        HostedGUI hosted (h);
        // Each call to the idle slot runs the installed idle handler once.
        EXPECT_EQ (hosted.call (hostIdle), 0);
        EXPECT_EQ (hosted.call (hostIdle), 0);
        EXPECT_EQ (idleCalls, 2);
        EXPECT_EQ (ACFCanUnloadNow (nullptr), 4) << "two objects and two threads";
    }
    // With both objects gone the counter still reports two threads, and the answer drops to 0 only
    // once runningThreads does.
    EXPECT_EQ (ACFCanUnloadNow (nullptr), 2) << "the threads still run the library's code";

    runningThreads = 0;
    EXPECT_EQ (ACFCanUnloadNow (nullptr), 0);
    // Clearing both hooks keeps later tests from running these lambdas.
    AAX_PlugInHooks::SetGUIIdleHandler (nullptr);
    AAX_PlugInHooks::SetRunningThreadCounter (nullptr);
}
