/*
 * Tests a packet dispatcher that takes a controller built on a fake host and an effect-parameters
 * object, and posts each registered parameter's value to a port. The fake host records every post
 * as a "controller" call string holding the port, the value's four little-endian float bytes and
 * the size. The tests cover when posts happen, ordering, shared ports, failures, reentrancy and
 * threads. The tests then check the reentrant thread mutex the dispatcher relies on.
 */
#include "TestObjects.h"
#include "TestSupport.h"

#include "AAX_CPacketDispatcher.h"
#include "AAX_VController.h"

#include <stdexcept>
#include <thread>

using namespace fakehost;

namespace
{
// Port 3 is the first number in every expected post for the bypass identifier.
constexpr const char* bypass = "MasterBypassID";
constexpr AAX_CFieldIndex bypassPort = 3;

/** A connected dispatcher on a fake host, the way the effect-parameters object wires it. */
class Dispatcher : public WithHost
{
protected:
    // The dispatcher needs both the controller and the effect set before PostDirtyPackets can post
    // anything.
    void SetUp() override
    {
        auto& h = makeHost();
        controller = std::make_unique<AAX_VController> (h.unknown());
        dispatcher.SetController (controller.get());
        dispatcher.SetEffectParameters (effect.get());
    }

    // The member dispatcher still holds both pointers after this, but no test uses it afterwards.
    void TearDown() override
    {
        controller.reset();
        effect.reset();
        WithHost::TearDown();
    }

    // Each entry has the form "12(port, payload bytes, size)", for example 1.0f as "00 00 80 3F".
    std::vector<std::string> posts() const
    {
        return host->callsTo ("controller");
    }

    /** Answers the given results to the next posts, then 0. */
    void answerPosts (std::vector<int32_t> results)
    {
        // The mutable counter walks the list once: with {-20021, -20019} the first post gets
        // -20021, the second -20019, and every later post gets 0.
        host->onPostPacket = [results = std::move (results), next = size_t (0)]() mutable
        { return next < results.size() ? results[next++] : 0; };
    }

    std::unique_ptr<RegistryEffectParameters> effect = std::make_unique<RegistryEffectParameters>();
    std::unique_ptr<AAX_VController> controller;
    AAX_CPacketDispatcher dispatcher;
};

using DispatcherHandler = AAX_CPacketHandler<AAX_CPacketDispatcher>;
} // namespace

TEST_F (Dispatcher, PostsTheBypassValueOnceAfterRegistrationAndAfterEachChange)
{
    const struct
    {
        float value;
        const char* post;
    } cases[] = { { 0.0f, "12(3, 00 00 00 00, 4)" }, { 1.0f, "12(3, 00 00 80 3F, 4)" } };

    for (const auto& c : cases)
    {
        // Each case clears the recorded calls, empties the registry and uses a fresh dispatcher,
        // so no registration or dirty state carries over between cases.
        host->calls.clear();
        effect->registry.RemoveAll();
        effect->add (bypass, c.value);
        AAX_CPacketDispatcher fresh;
        fresh.SetController (controller.get());
        fresh.SetEffectParameters (effect.get());

        // Registration alone marks the packet dirty, so only the first pass posts. Marking an
        // unregistered identifier returns 0 and posts nothing, which leaves exactly one recorded
        // post.
        EXPECT_EQ (fresh.RegisterPacket (bypass, bypassPort), 0);
        EXPECT_EQ (fresh.PostDirtyPackets(), 0);
        EXPECT_EQ (fresh.PostDirtyPackets(), 0);
        EXPECT_EQ (fresh.MarkDirty ("Unregistered"), 0);
        EXPECT_EQ (fresh.PostDirtyPackets(), 0);
        EXPECT_EQ (posts(), std::vector<std::string> { c.post });

        // An explicit mark on a clean packet produces exactly one more post.
        EXPECT_EQ (fresh.MarkDirty (bypass), 0);
        EXPECT_EQ (fresh.PostDirtyPackets(), 0);
        EXPECT_EQ (posts(), (std::vector<std::string> { c.post, c.post }));
    }
}

TEST_F (Dispatcher, TwoIdentifiersOnOnePortShareOnePacketFilledByTheFirst)
{
    // The values are added as "b" then "a", but the packet carries 0.25, so it is filled by the
    // identifier that sorts first, not by the one registered first. Each pass sends one post for
    // the port.
    effect->add ("b", 0.75f);
    effect->add ("a", 0.25f);
    dispatcher.RegisterPacket ("b", 5);
    dispatcher.RegisterPacket ("a", 5);

    dispatcher.PostDirtyPackets();
    dispatcher.MarkDirty ("b");
    dispatcher.PostDirtyPackets();

    EXPECT_EQ (posts(), (std::vector<std::string> { "12(5, 00 00 80 3E, 4)", "12(5, 00 00 80 3E, 4)" })) << "0.25 through \"a\", which comes first";
}

TEST_F (Dispatcher, AHandlerWithoutOperationsCleansThePacketWithoutAPost)
{
    // With no operation, Invoke answers -20004 instead of posting.
    const DispatcherHandler empty (&dispatcher, DispatcherHandler::Handler (nullptr));
    EXPECT_EQ (empty.Invoke (bypass, *std::make_unique<DispatchPacket>()), -20004);

    dispatcher.RegisterPacket (bypass, bypassPort, empty);
    EXPECT_EQ (dispatcher.PostDirtyPackets(), 0);
    effect->add (bypass, 1.0f);
    // Registering an identifier a second time does not make its already-cleaned packet dirty
    // again.
    dispatcher.RegisterPacket (bypass, bypassPort);
    EXPECT_EQ (dispatcher.PostDirtyPackets(), 0);

    EXPECT_TRUE (posts().empty()) << "the packet was clean when the second registration came";
}

TEST_F (Dispatcher, AFailedPostStaysDirtyAndTheFirstFailureIsAnswered)
{
    effect->add (bypass, 1.0f);
    effect->add ("dbMain", 0.5f);
    dispatcher.RegisterPacket (bypass, bypassPort);
    dispatcher.RegisterPacket ("dbMain", 4);

    // Ports in identifier order: "MasterBypassID" before "dbMain".
    answerPosts ({ -20021, -20019 });
    // The first pass tries both packets and returns the first failure, -20021, even though the
    // second also failed.
    EXPECT_EQ (dispatcher.PostDirtyPackets(), -20021);
    answerPosts ({ 0, -20019 });
    // On the second pass port 3 succeeds and port 4 fails again, so -20019 is returned.
    EXPECT_EQ (dispatcher.PostDirtyPackets(), -20019) << "both were retried";
    // The third pass reposts only port 4 and succeeds. The fourth finds nothing dirty, which gives
    // five posts in all.
    EXPECT_EQ (dispatcher.PostDirtyPackets(), 0);
    EXPECT_EQ (dispatcher.PostDirtyPackets(), 0);

    EXPECT_EQ (posts(), (std::vector<std::string> { "12(3, 00 00 80 3F, 4)", "12(4, 00 00 00 3F, 4)", "12(3, 00 00 80 3F, 4)",
                                                    "12(4, 00 00 00 3F, 4)", "12(4, 00 00 00 3F, 4)" }));
}

TEST_F (Dispatcher, AFailedPostIsTriedOnceAPassEvenForSharedPackets)
{
    effect->add ("a", 1.0f);
    effect->add ("b", 1.0f);
    dispatcher.RegisterPacket ("a", 5);
    dispatcher.RegisterPacket ("b", 5);

    // The two identifiers share one packet, so the failure costs one post per pass, not one per
    // identifier.
    answerPosts ({ -20021 });
    EXPECT_EQ (dispatcher.PostDirtyPackets(), -20021);
    EXPECT_EQ (posts().size(), 1u);
}

TEST_F (Dispatcher, MarkingFromInsideThePostNeitherDeadlocksNorIsLost)
{
    effect->add (bypass, 1.0f);
    dispatcher.RegisterPacket (bypass, bypassPort);

    int marks = 0;
    // The first post calls MarkDirty while the dispatcher is posting, which checks that the same
    // thread can re-enter its lock.
    host->onPostPacket = [&]
    { return marks++ == 0 ? dispatcher.MarkDirty (bypass) : 0; };

    EXPECT_EQ (dispatcher.PostDirtyPackets(), 0);
    EXPECT_EQ (posts().size(), 1u);
    EXPECT_EQ (dispatcher.PostDirtyPackets(), 0);
    EXPECT_EQ (posts().size(), 2u) << "the mark made during the post";
    EXPECT_EQ (dispatcher.PostDirtyPackets(), 0);
    EXPECT_EQ (posts().size(), 2u);
}

TEST_F (Dispatcher, AfterTheParametersAreGoneDirtyPacketsAreCleanedWithoutAPost)
{
    effect->add (bypass, 1.0f);
    dispatcher.RegisterPacket (bypass, bypassPort);
    // The packet is still dirty from registration when its parameter disappears.
    effect->registry.RemoveAll();

    EXPECT_EQ (dispatcher.PostDirtyPackets(), 0);
    EXPECT_EQ (dispatcher.MarkDirty (bypass), 0);
    EXPECT_EQ (dispatcher.PostDirtyPackets(), 0);
    EXPECT_TRUE (posts().empty());
}

TEST_F (Dispatcher, WithoutAControllerNothingIsPostedAndThePacketWaitsForTheNext)
{
    effect->add (bypass, 1.0f);
    dispatcher.RegisterPacket (bypass, bypassPort);
    // A pass with no controller returns 0 and leaves the packet dirty.
    dispatcher.SetController (nullptr);

    EXPECT_EQ (dispatcher.PostDirtyPackets(), 0);
    EXPECT_TRUE (posts().empty());
    dispatcher.SetController (controller.get());
    EXPECT_EQ (dispatcher.PostDirtyPackets(), 0);
    EXPECT_EQ (posts(), std::vector<std::string> { "12(3, 00 00 80 3F, 4)" });
}

TEST_F (Dispatcher, AnExceptionFromAHandlerReleasesTheMutex)
{
    struct Throwing final : AAX_IPacketHandler
    {
        Throwing* Clone() const override
        {
            return new Throwing;
        }
        AAX_Result Invoke (AAX_CParamID, DispatchPacket&) const override
        {
            throw std::runtime_error ("handler failed");
        }
    };

    dispatcher.RegisterPacket (bypass, bypassPort, Throwing());
    // The handler's exception propagates out of PostDirtyPackets.
    EXPECT_THROW (dispatcher.PostDirtyPackets(), std::runtime_error);

    // Another thread would wait for ever on a mutex that was not released.
    std::thread other ([this]
                       { EXPECT_EQ (dispatcher.MarkDirty (bypass), 0); });
    other.join();
}

TEST_F (Dispatcher, UpdatesAndPostsOnTwoThreadsEndWithTheLastValuePosted)
{
    // The updates alternate between 0 and 1, and the last one, at i = 1999, sets 1.
    auto* parameter = effect->add (bypass, 0.0f);
    dispatcher.RegisterPacket (bypass, bypassPort);
    constexpr int rounds = 2000;

    std::thread updates ([&]
                         {
        for (int i = 0; i < rounds; ++i)
        {
            parameter->UpdateNormalized (i % 2);
            dispatcher.MarkDirty (bypass);
        } });

    for (int i = 0; i < rounds; ++i)
        dispatcher.PostDirtyPackets();

    updates.join();
    // This final pass after the join posts whatever the racing passes missed, so the last post
    // must carry 1.
    dispatcher.PostDirtyPackets();

    ASSERT_FALSE (posts().empty());
    EXPECT_EQ (posts().back(), "12(3, 00 00 80 3F, 4)") << "the last update was 1";
}

//==============================================================================
TEST (ThreadMutex, TheHolderEntersAgainWithoutWaitingAndOnlyItsOutermostUnlockReleases)
{
    AAX_CThreadMutex mutex;
    ASSERT_TRUE (mutex.Lock());
    // Lock returns true only when it acquires the mutex. A nested Lock by the holder returns false
    // at once.
    EXPECT_FALSE (mutex.Lock()) << "already held by this thread";

    std::thread ([&]
                 { mutex.Unlock(); })
        .join();
    EXPECT_FALSE (mutex.Lock()) << "another thread's Unlock does nothing";

    // One Unlock releases, because the Locks that returned false are not counted as nesting.
    mutex.Unlock();

    bool lockedElsewhere = false;
    std::thread ([&]
                 {
        lockedElsewhere = mutex.Lock();
        mutex.Unlock(); })
        .join();
    EXPECT_TRUE (lockedElsewhere);
}

TEST (ThreadMutex, KeepsTwoThreadsApart)
{
    AAX_CThreadMutex mutex;
    int shared = 0; // deliberately plain: the thread sanitizer checks the mutex's ordering
    constexpr int rounds = 10000;

    auto work = [&]
    {
        for (int i = 0; i < rounds; ++i)
        {
            // Unlocking only when this call took the lock is how callers balance the non-counting
            // Lock.
            const bool locked = mutex.Lock();
            ++shared;

            if (locked)
                mutex.Unlock();
        }
    };

    std::thread first (work);
    std::thread second (work);
    first.join();
    second.join();

    // A total of 20000 means no increment was lost between the two threads.
    EXPECT_EQ (shared, 2 * rounds);
}
