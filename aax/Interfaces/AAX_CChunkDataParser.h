#pragma once

#include "AAX_CString.h"

#include <vector>

/** Kinds of entries in the controls chunk's body. */
enum ChunkEntryKind : int32_t
{
    kChunkEntry_None = 0,
    kChunkEntry_Float = 1,
    kChunkEntry_Int32 = 2,
    kChunkEntry_Double = 3,
    kChunkEntry_Int16 = 4,
    kChunkEntry_Text = 5
};

struct ChunkDataEntry
{
    ChunkEntryKind kind;
    AAX_CString name;
    uint64_t value; // the double's bits, or the integer in the low bits
    AAX_CString text;
};

/** Builds, writes and reads the tagged, big-endian body of the controls chunk.

    The body is the marker 01 01 01 01, then one entry after another, each starting at a multiple
    of 4: a two-letter tag ("d_", "l_", "r_", ...), the name and its zero byte, zero padding, the
    value. Hosts keep these bodies in their projects, so the layout never changes.
*/
class AAX_CChunkDataParser
{
public:
    AAX_CChunkDataParser();
    virtual ~AAX_CChunkDataParser();

    void AppendDouble (const char* name, double value);
    void AppendInt32 (const char* name, int32_t value);
    void AppendText (const char* name, const AAX_CString& text);
    /** The body size of the entries; -1 when it would not fit a signed 32-bit size. */
    int32_t ChunkDataSize() const;
    /** Writes the body straight into the record's data, which must offer ChunkDataSize() bytes,
        and then the record's size. -333, traced, when the entries do not fit that size.
    */
    [[nodiscard]] int32_t GetChunkData (AAX_SPlugInChunk* chunk) const;
    /** Replaces the entries with those of the record's body. Reads nothing outside the fSize
        bytes of its data: an entry that would run past them ends the reading, and the entries
        before it are kept.
    */
    void ParseChunkData (const AAX_SPlugInChunk* chunk);
    /** The entry of that name, searched from after the last one found: lookups in the order of
        the body cost one comparison each. -1 when there is none.
    */
    [[nodiscard]] int32_t FindEntry (const AAX_IString& name);
    /** False, with outText untouched, when there is no text entry of that name. */
    [[nodiscard]] bool ReadTextEntry (const char* name, AAX_IString* outText);

    /** Removes every entry; the version and the remembered position go back to -1. */
    void Clear();
    int32_t NumEntries() const noexcept;
    /** index from 0 to NumEntries() - 1. */
    const ChunkDataEntry& EntryAt (int32_t index) const;
    /** -1, or the version of the record read last. */
    int32_t ChunkVersion() const noexcept;

private:
    int32_t mLastFoundIndex;
    int32_t mChunkVersion;
    std::vector<ChunkDataEntry> mEntries;
};
