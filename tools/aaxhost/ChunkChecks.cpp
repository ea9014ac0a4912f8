// The effect's saved state as an AAX host keeps it: the controls chunk 'elck' and the framework's
// 'juce' chunk, restored on a fresh instance.

#include "ChunkRecord.h"
#include "TestHost.h"

using namespace fakehost;
using aaxhost::HostedPlugIn;
using Chunks = HostedCheck;

namespace
{
uint32_t sizeOf (HostedPlugIn& plugin, AAX_CTypeID id)
{
    uint32_t size = 0;
    // Slot 35 writes the chunk's size for the given id.
    EXPECT_EQ (plugin.effectSlot (35, id, &size), 0);
    return size;
}

/** A chunk as a host saves it: its size asked for, then the chunk, on the same thread. */
ChunkRecord save (HostedPlugIn& plugin, AAX_CTypeID id)
{
    // The record has room for exactly the announced size, so a chunk written longer runs past the
    // buffer.
    ChunkRecord record (sizeOf (plugin, id), id);
    EXPECT_EQ (plugin.effectSlot (36, id, record.get()), 0);
    return record;
}

bool compare (HostedPlugIn& plugin, ChunkRecord& record)
{
    // 2 is neither answer, so the check below catches a call that leaves it unwritten.
    uint8_t equal = 2;
    EXPECT_EQ (plugin.effectSlot (38, static_cast<const AAX_SPlugInChunk*> (record.get()), &equal), 0);
    EXPECT_LE (equal, 1);
    return equal == 1;
}
} // namespace

TEST_F (Chunks, TwoChunksOfTheirSizes)
{
    auto& plugin = *instance;

    int32_t count = 0;
    // Slot 33 writes the number of chunks, and slot 34 the id at each index.
    EXPECT_EQ (plugin.effectSlot (33, &count), 0);
    ASSERT_EQ (count, 2);

    AAX_CTypeID ids[2] {};
    EXPECT_EQ (plugin.effectSlot (34, int32_t { 0 }, &ids[0]), 0);
    EXPECT_EQ (plugin.effectSlot (34, int32_t { 1 }, &ids[1]), 0);
    EXPECT_EQ (ids[0], kElck);
    EXPECT_EQ (ids[1], kJuce);

    EXPECT_EQ (sizeOf (plugin, kElck), 104u);
    EXPECT_EQ (sizeOf (plugin, kJuce), 166u);
    // The saved body is exactly as long as the size that was announced for it.
    EXPECT_EQ (save (plugin, kJuce).body().size(), 166u);
}

TEST_F (Chunks, RestoreOnAFreshInstance)
{
    auto& saved = *instance;
    EXPECT_EQ (saved.setNormalized ("dbMain", 0.25), 0);
    EXPECT_EQ (saved.setNormalized ("dbMonitor", 1.0), 0);
    auto elck = save (saved, kElck);
    auto juce = save (saved, kJuce);
    EXPECT_TRUE (compare (saved, elck));

    HostedPlugIn fresh (plugIn(), host);
    ASSERT_EQ (fresh.layoutProblem, "");
    // The fresh instance still has its own values, so it must not match the saved chunk.
    EXPECT_FALSE (compare (fresh, elck));

    // Both chunks are given to slot 37, controls first.
    EXPECT_EQ (fresh.effectSlot (37, kElck, static_cast<const AAX_SPlugInChunk*> (elck.get())), 0);
    EXPECT_EQ (fresh.effectSlot (37, kJuce, static_cast<const AAX_SPlugInChunk*> (juce.get())), 0);
    // Restoring may queue value requests at the host; the values are read only after those are
    // answered.
    fresh.answerRequests();
    EXPECT_EQ (fresh.normalized ("dbMain"), 0.25);
    EXPECT_EQ (fresh.normalized ("dbMonitor"), 1.0);
    EXPECT_TRUE (compare (fresh, elck));

    auto own = save (fresh, kElck);
    EXPECT_TRUE (compare (fresh, own));
    // Saving again gives the very bytes that were restored.
    EXPECT_EQ (own.body(), elck.body());
}
