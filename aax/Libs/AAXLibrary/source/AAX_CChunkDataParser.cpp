/*
 * Holds an ordered list of named, typed values and turns it to and from a chunk body: a four-byte
 * marker, then for each entry a two-character kind tag and the name with a zero byte, padded to a
 * multiple of 4, then the value big-endian, also padded. The Append methods build the list,
 * ChunkDataSize measures it, and GetChunkData writes it into a record the caller has made at least
 * that large. ParseChunkData drops the list and rebuilds it from a body, stopping quietly at the
 * first entry that does not fit. FindEntry and ReadTextEntry search by name from just after the
 * last hit, so lookups made in stored order match at the first comparison.
 */
#include "AAX_CChunkDataParser.h"

#include "AAX_Enums.h"
#include "AAX_Exception.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
// Opens every body written; a body that does not begin with these bytes parses to no entries.
constexpr uint8_t kMarker[4] = { 1, 1, 1, 1 };
// Returned by GetChunkData when the body cannot be written.
constexpr int32_t kWriteFailed = -333;

// Tagged names longer than this are cut when read.
constexpr size_t kMaximumTaggedNameLength = 255;

// Next multiple of 4 at or above position: 7 gives 8, and 8 stays 8.
constexpr size_t RoundUpTo4 (size_t position) noexcept
{
    return (position + 3) & ~size_t (3);
}

// Two-character tag written before each name; null for an entry of no known kind, whose tag and
// name are then not written.
const char* TagOf (ChunkEntryKind kind) noexcept
{
    switch (kind)
    {
        case kChunkEntry_Float:
            return "f_";
        case kChunkEntry_Int32:
            return "l_";
        case kChunkEntry_Double:
            return "d_";
        case kChunkEntry_Int16:
            return "s_";
        case kChunkEntry_Text:
            return "r_";
        case kChunkEntry_None:
            break;
    }

    return nullptr;
}

// Kind read back from a tag's first character; any other character gives kChunkEntry_None.
ChunkEntryKind KindOfTag (char first) noexcept
{
    switch (first)
    {
        case 'd':
            return kChunkEntry_Double;
        case 'f':
            return kChunkEntry_Float;
        case 'l':
            return kChunkEntry_Int32;
        case 's':
            return kChunkEntry_Int16;
        case 'r':
            return kChunkEntry_Text;
        default:
            return kChunkEntry_None;
    }
}

// Bytes that the value itself takes.
size_t ValueBytes (const ChunkDataEntry& entry) noexcept
{
    switch (entry.kind)
    {
        case kChunkEntry_Double:
            return 8;
        case kChunkEntry_Float:
        case kChunkEntry_Int32:
            return 4;
        case kChunkEntry_Int16:
            return 2;
        case kChunkEntry_Text:
            // Text takes its characters plus the zero byte, so "abc" takes 4.
            return size_t (entry.text.Length()) + 1;
        case kChunkEntry_None:
            break;
    }

    return 0;
}

// Bytes from the value's start to the next entry.
size_t ValueSpace (const ChunkDataEntry& entry) noexcept
{
    // An Int16 value takes 2 bytes plus 2 of padding; the rest round up, so the text "abcd" (5
    // bytes) takes 8.
    return entry.kind == kChunkEntry_Int16 ? 4 : RoundUpTo4 (ValueBytes (entry));
}

// The low `count` bytes of value, most significant first.
void WriteBigEndian (uint8_t* destination, uint64_t value, size_t count) noexcept
{
    // With count 4 only the low 32 bits go out, which drops the sign extension that AppendInt32
    // adds.
    for (size_t i = 0; i < count; ++i)
        destination[i] = static_cast<uint8_t> (value >> (8 * (count - 1 - i)));
}

// The bytes fill the low end, so a 4-byte value comes back zero-extended: FF FF FF FF reads as
// 0xFFFFFFFF.
uint64_t ReadBigEndian (const uint8_t* source, size_t count) noexcept
{
    uint64_t value = 0;

    for (size_t i = 0; i < count; ++i)
        value = (value << 8) | source[i];

    return value;
}
} // namespace

// With no hit yet, the first search starts at index 0; the version is -1 until a body is parsed.
AAX_CChunkDataParser::AAX_CChunkDataParser()
    : mLastFoundIndex (-1)
    , mChunkVersion (-1)
{
}

AAX_CChunkDataParser::~AAX_CChunkDataParser() = default;

void AAX_CChunkDataParser::AppendDouble (const char* name, double value)
{
    uint64_t bits = 0;
    static_assert (sizeof (bits) == sizeof (value), "doubles are stored by their bits");
    // The double's bits go in the integer value field and are written out as 8 big-endian bytes.
    std::memcpy (&bits, &value, sizeof (bits));
    mEntries.push_back ({ kChunkEntry_Double, AAX_CString (name), bits, AAX_CString() });
}

void AAX_CChunkDataParser::AppendInt32 (const char* name, int32_t value)
{
    // Sign-extended to 64 bits; only the low 4 bytes are written, so -1 goes out as FF FF FF FF.
    mEntries.push_back ({ kChunkEntry_Int32, AAX_CString (name), static_cast<uint64_t> (static_cast<int64_t> (value)), AAX_CString() });
}

void AAX_CChunkDataParser::AppendText (const char* name, const AAX_CString& text)
{
    mEntries.push_back ({ kChunkEntry_Text, AAX_CString (name), 0, text });
}

// Adds the marker and each entry's padded name and value space. An Int32 entry named "Gain" takes
// 8 + 4 = 12 bytes, so a list holding only it measures 16. The sum is kept in 64 bits and checked
// after each entry, so a list too large for an int32 gives -1.
int32_t AAX_CChunkDataParser::ChunkDataSize() const
{
    uint64_t size = sizeof (kMarker);

    for (const auto& entry : mEntries)
    {
        // Name + 3 covers the two tag characters and the zero byte; every running total stays a
        // multiple of 4, so rounding the entry alone matches rounding the absolute position in
        // GetChunkData.
        size += RoundUpTo4 (size_t (entry.name.Length()) + 3) + ValueSpace (entry);

        if (size > uint64_t (std::numeric_limits<int32_t>::max()))
            return -1;
    }

    return static_cast<int32_t> (size);
}

// Precondition: chunk->fData holds at least ChunkDataSize() bytes. The whole body is zeroed first,
// which supplies every zero byte and all the padding the entries need.
int32_t AAX_CChunkDataParser::GetChunkData (AAX_SPlugInChunk* chunk) const
{
    const int32_t size = ChunkDataSize();

    // Also catches the -1 that ChunkDataSize gives for a list too large to measure.
    if (size < int32_t (sizeof (kMarker)))
        return kWriteFailed;

    const size_t end = static_cast<size_t> (size);
    auto* const body = reinterpret_cast<uint8_t*> (chunk->fData);
    std::memset (body, 0, end);
    std::memcpy (body, kMarker, sizeof (kMarker));
    size_t p = sizeof (kMarker);

    for (const auto& entry : mEntries)
    {
        const size_t nameLength = entry.name.Length();
        const size_t valueLength = ValueBytes (entry);

        // Checked against the size ChunkDataSize gave, not against the record's real capacity.
        if (p + nameLength + 3 + valueLength > end)
        {
            AAX::HostTrace (AAX_eTracePriority_Error, "AAX_CChunkDataParser::GetChunkData ERROR: %s", "aborting: chunk data will overflow buffer");
            return kWriteFailed;
        }

        // The padding is not part of this test. An entry of no known kind (one left from reading
        // a body) keeps its space as zero bytes.
        if (const char* tag = TagOf (entry.kind))
        {
            std::memcpy (body + p, tag, 2);
            std::memcpy (body + p + 2, entry.name.Get(), nameLength);
        }

        // The value starts at the next multiple of 4 after the name's zero byte.
        p = RoundUpTo4 (p + nameLength + 3);

        if (entry.kind == kChunkEntry_Text)
            std::memcpy (body + p, entry.text.Get(), valueLength - 1);
        else
            WriteBigEndian (body + p, entry.value, valueLength);

        p += ValueSpace (entry);
    }

    // fSize reports the measured size, which includes the padding after the last value.
    chunk->fSize = size;
    return AAX_SUCCESS;
}

// Any earlier list, search position and version are dropped first, so a body that fails the size
// or marker test leaves an empty list with only the new version.
void AAX_CChunkDataParser::ParseChunkData (const AAX_SPlugInChunk* chunk)
{
    mLastFoundIndex = -1;
    mEntries.clear();
    mChunkVersion = chunk->fVersion;

    if (chunk->fSize <= int32_t (sizeof (kMarker)))
        return;

    const size_t size = static_cast<size_t> (chunk->fSize);
    const auto* const body = reinterpret_cast<const uint8_t*> (chunk->fData);

    if (std::memcmp (body, kMarker, sizeof (kMarker)) != 0)
        return;

    size_t q = sizeof (kMarker);

    while (q < size)
    {
        const char* const tagged = reinterpret_cast<const char*> (body + q);
        // The zero byte is sought in at most 255 bytes, and never past the body's end.
        const size_t scanned = std::min (kMaximumTaggedNameLength, size - q);
        const auto* const terminator = static_cast<const char*> (std::memchr (tagged, 0, scanned));
        const size_t taggedLength = terminator != nullptr ? size_t (terminator - tagged) : scanned;

        // A name whose zero byte would lie past the body: the body is cut short.
        if (q + taggedLength + 1 > size)
            break;

        // For the tag and name "l_Gain" at offset 4, the 6 characters plus the zero byte end at
        // 11, so the value starts at 12.
        q = RoundUpTo4 (q + taggedLength + 1);

        // Only the tag's first character counts.
        ChunkDataEntry entry { KindOfTag (taggedLength > 0 ? tagged[0] : 0), AAX_CString(), 0, AAX_CString() };
        size_t advance = 0;

        if (entry.kind == kChunkEntry_Text)
        {
            // Text runs to the next zero byte in the body; if there is none, or the value would
            // start at the very end, parsing stops and this entry is dropped.
            const void* const textEnd = q < size ? std::memchr (body + q, 0, size - q) : nullptr;

            if (textEnd == nullptr)
                break;

            const size_t textLength = size_t (static_cast<const uint8_t*> (textEnd) - (body + q));
            entry.text = AAX_CString (reinterpret_cast<const char*> (body + q), static_cast<uint32_t> (textLength));
            advance = textLength + 1;
        }
        else if (entry.kind != kChunkEntry_None)
        {
            const size_t valueLength = ValueBytes (entry);

            // A numeric value cut off by the end of the body stops parsing; the entries before it
            // are kept.
            if (q + valueLength > size)
                break;

            entry.value = ReadBigEndian (body + q, valueLength);
            advance = ValueSpace (entry);
        }

        // A tag with no name after it leaves the name empty.
        if (taggedLength > 2)
            entry.name = AAX_CString (tagged + 2, static_cast<uint32_t> (taggedLength - 2));

        // Entries of no known kind are kept too, with no value and an advance of 0, so the next
        // read starts right after their name.
        mEntries.push_back (std::move (entry));
        q += advance;
    }
}

// The search wraps: with 5 entries and the last hit at 2, it tries 3, 4, 0, 1, 2. A hit is
// remembered, so with duplicate names repeated calls return each one in turn. An empty list resets
// the position and returns -1 without entering the loop, so the modulo never divides by zero.
int32_t AAX_CChunkDataParser::FindEntry (const AAX_IString& name)
{
    const int32_t count = static_cast<int32_t> (mEntries.size());

    // A last hit at the end, or past it after the list shrank, restarts the search at index 0.
    if (mLastFoundIndex >= count - 1)
        mLastFoundIndex = -1;

    // A string with no text matches entries whose names are empty.
    const char* const wanted = name.Get() != nullptr ? name.Get() : "";

    // From the entry after the last hit to the end, then from the start up to that hit.
    for (int32_t step = 0; step < count; ++step)
    {
        const int32_t index = (mLastFoundIndex + 1 + step) % count;

        if (std::strcmp (mEntries[size_t (index)].name.Get(), wanted) == 0)
            return mLastFoundIndex = index;
    }

    return -1;
}

// A name that matches an entry of another kind still becomes the last hit, but nothing is read.
bool AAX_CChunkDataParser::ReadTextEntry (const char* name, AAX_IString* outText)
{
    const int32_t index = FindEntry (AAX_CString (name));

    if (index < 0 || mEntries[size_t (index)].kind != kChunkEntry_Text)
        return false;

    outText->Set (mEntries[size_t (index)].text.Get());
    return true;
}

void AAX_CChunkDataParser::Clear()
{
    mLastFoundIndex = -1;
    mChunkVersion = -1;
    mEntries.clear();
}

int32_t AAX_CChunkDataParser::NumEntries() const noexcept
{
    return static_cast<int32_t> (mEntries.size());
}

// at() throws std::out_of_range for any index outside the list, negative ones included.
const ChunkDataEntry& AAX_CChunkDataParser::EntryAt (int32_t index) const
{
    return mEntries.at (static_cast<size_t> (index));
}

int32_t AAX_CChunkDataParser::ChunkVersion() const noexcept
{
    return mChunkVersion;
}
