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

/** Builds, writes and reads the tagged, big-endian body of the controls chunk. */
class AAX_CChunkDataParser
{
public:
    AAX_CChunkDataParser();
    virtual ~AAX_CChunkDataParser();

    void AppendDouble (const char* name, double value);
    void AppendInt32 (const char* name, int32_t value);
    void AppendText (const char* name, const AAX_CString& text);
    int32_t ChunkDataSize() const;
    int32_t GetChunkData (AAX_SPlugInChunk* chunk) const;
    void ParseChunkData (const AAX_SPlugInChunk* chunk);
    int32_t FindEntry (const AAX_IString& name);
    bool ReadTextEntry (const char* name, AAX_IString* outText);

private:
    friend class AAX_CEffectParameters;

    int32_t mLastFoundIndex;
    int32_t mChunkVersion;
    std::vector<ChunkDataEntry> mEntries;
};
