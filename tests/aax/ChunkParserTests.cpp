/*
 * Tests for the chunk data parser, run against records built by ChunkRecord. The write cases
 * append entries and serialise them into a record that has spare bytes at its end. They then
 * compare the body with the expected tagged layout and parse it back into text lines. The reading
 * cases feed hand-built bodies that follow the four-byte marker, to pin down how tags are matched
 * and where truncated input stops. The lookup cases check FindEntry's search order and that
 * ReadTextEntry accepts only text entries.
 */
#include "ChunkRecord.h"

#include "AAX_CChunkDataParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using namespace std::string_literals;

namespace
{
// Each body starts with these four bytes; the "another marker" case shows that a body starting
// with any other four bytes reads as no entries at all.
const Bytes marker { 1, 1, 1, 1 };
const Bytes half { 0x3F, 0xE0, 0, 0, 0, 0, 0, 0 };  // 0.5
const Bytes one { 0x3F, 0xF0, 0, 0, 0, 0, 0, 0 };   // 1.0
const Bytes minusTwo { 0xC0, 0, 0, 0, 0, 0, 0, 0 }; // -2.0

/** An entry as "kind name value": doubles by value, other numbers by their bits, texts as text. */
std::string describe (const ChunkDataEntry& entry)
{
    // Stays empty for text entries, whose value is taken from entry.text instead; 40 bytes holds
    // both the longest "%.17g" double and a 64-bit hex number.
    char value[40] = "";

    if (entry.kind == kChunkEntry_Double)
    {
        double number = 0;
        // Copying the stored bits into a double reinterprets them without aliasing problems, so a
        // kind 3 entry holding the bits in half prints as 0.5.
        std::memcpy (&number, &entry.value, sizeof (number));
        std::snprintf (value, sizeof (value), "%.17g", number);
    }
    else if (entry.kind != kChunkEntry_Text)
    {
        // Prints the raw bits without sign extension: the Int32 case stores -2 and expects "2 n
        // 0xfffffffe".
        std::snprintf (value, sizeof (value), "0x%llx", static_cast<unsigned long long> (entry.value));
    }

    // An unnamed kind 0 entry with a zero value comes out as "0  0x0", with two spaces because the
    // name is empty.
    return std::to_string (entry.kind) + " " + entry.name.Get() + " " + (entry.kind == kChunkEntry_Text ? entry.text.Get() : value);
}

std::vector<std::string> entriesOf (const AAX_CChunkDataParser& parser)
{
    std::vector<std::string> entries;

    // Lists entries in the order the parser holds them, which for a parsed record is their order
    // in the body.
    for (int32_t i = 0; i < parser.NumEntries(); ++i)
        entries.push_back (describe (parser.EntryAt (i)));

    return entries;
}

// Uses a fresh parser so that no entries from earlier steps appear among the results.
std::vector<std::string> read (ChunkRecord& record)
{
    AAX_CChunkDataParser parser;
    parser.ParseChunkData (record.get());
    return entriesOf (parser);
}

// One write case: append fills an empty parser, body is what record.body() must then hold, and
// readBack is what a new parse of that record yields.
struct WriteCase
{
    const char* name;
    std::function<void (AAX_CChunkDataParser&)> append;
    Bytes body;
    std::vector<std::string> readBack;
};

// Lets gtest print a failing case by its name instead of dumping its byte vectors.
void PrintTo (const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChunkBodyWriting : public ::testing::TestWithParam<WriteCase>
{
};

// The bodies show the layout: a tag letter and an underscore, the name and its zero byte padded
// with zeros to a multiple of four ("d_dbMain\0" is 9 bytes and becomes 12), then the value
// big-endian. A text and its zero byte are padded the same way: "ab\0" takes one zero, and "abc\0"
// needs none.
const WriteCase writeCases[] = {
    { "Empty", [] (AAX_CChunkDataParser&) {}, marker, {} },
    { "DoubleWithSixCharacterName", [] (AAX_CChunkDataParser& p)
      { p.AppendDouble ("dbMain", 0.5); },
      marker + bytesOf ("d_dbMain\0\0\0\0"s) + half,
      { "3 dbMain 0.5" } },
    { "DoubleWithOneCharacterName", [] (AAX_CChunkDataParser& p)
      { p.AppendDouble ("a", -2.0); },
      marker + bytesOf ("d_a\0"s) + minusTwo,
      { "3 a -2" } },
    { "DoubleWithTwoCharacterName", [] (AAX_CChunkDataParser& p)
      { p.AppendDouble ("ab", 1.0); },
      marker + bytesOf ("d_ab\0\0\0\0"s) + one,
      { "3 ab 1" } },
    { "Int32", [] (AAX_CChunkDataParser& p)
      { p.AppendInt32 ("n", -2); },
      marker + bytesOf ("l_n\0"s) + Bytes { 0xFF, 0xFF, 0xFF, 0xFE },
      { "2 n 0xfffffffe" } },
    // Text padding reads back as an extra entry without a name, which no parameter has.
    { "TextOfTwoCharacters", [] (AAX_CChunkDataParser& p)
      { p.AppendText ("t", "ab"); },
      marker + bytesOf ("r_t\0ab\0\0"s),
      { "5 t ab", "0  0x0" } },
    { "TextOfThreeCharacters", [] (AAX_CChunkDataParser& p)
      { p.AppendText ("t", "abc"); },
      marker + bytesOf ("r_t\0abc\0"s),
      { "5 t abc" } },
    { "EmptyText", [] (AAX_CChunkDataParser& p)
      { p.AppendText ("t", ""); },
      marker + bytesOf ("r_t\0\0\0\0\0"s),
      { "5 t ", "0  0x0" } },
    { "PaddedTextThenDouble", [] (AAX_CChunkDataParser& p)
      {
          // The double after the padded text still reads as an entry, with the padding entry
          // between them.
          p.AppendText ("t", "ab");
          p.AppendDouble ("d", 1.0); },
      marker + bytesOf ("r_t\0ab\0\0d_d\0"s) + one,
      { "5 t ab", "0  0x0", "3 d 1" } },
};

// gtest appends this to the test name, so every case name here is a plain identifier.
std::string nameOf (const ::testing::TestParamInfo<WriteCase>& info)
{
    return info.param.name;
}
} // namespace

TEST_P (ChunkBodyWriting, WritesTheBodyIntoTheRecordAndReadsItBack)
{
    const auto& c = GetParam();
    AAX_CChunkDataParser parser;
    c.append (parser);

    // ChunkDataSize must predict exactly the number of bytes GetChunkData writes.
    const int32_t size = parser.ChunkDataSize();
    ASSERT_EQ (size, static_cast<int32_t> (c.body.size()));

    // The record gets four extra bytes so that any write past the body would change bytes that
    // must stay kUntouched.
    const size_t spare = 4;
    ChunkRecord record (c.body.size() + spare);
    ASSERT_EQ (parser.GetChunkData (record.get()), 0);

    // GetChunkData stores the body size in fSize.
    EXPECT_EQ (record.get()->fSize, size);
    EXPECT_EQ (record.body(), c.body);
    const Bytes& all = record.bytes();
    EXPECT_EQ (Bytes (all.end() - spare, all.end()), Bytes (spare, kUntouched)) << "nothing written past the body";
    // Bytes 4 to 19 hold the version and host fields, which writing the body must leave alone.
    EXPECT_EQ (Bytes (all.begin() + 4, all.begin() + 20), Bytes (16, kUntouched)) << "version and host fields untouched";

    EXPECT_EQ (read (record), c.readBack);
}

INSTANTIATE_TEST_SUITE_P (Entries, ChunkBodyWriting, ::testing::ValuesIn (writeCases), nameOf);

TEST (ChunkBodyReading, OnlyTheTagsFirstCharacterCountsAndReadingStopsInsideTheBody)
{
    // Only the first tag letter selects the kind, and the name always starts two bytes in. An
    // unknown tag gives a kind 0 entry with no value, and the next entry starts right after its
    // name. A value or name cut short by the end of the body ends the read, and the entries
    // already read are kept.
    const Bytes good = bytesOf ("d_a\0"s) + half;

    const struct
    {
        const char* name;
        Bytes body;
        std::vector<std::string> entries;
    } cases[] = {
        { "any second character", marker + bytesOf ("dXabc\0\0\0"s) + half, { "3 abc 0.5" } },
        { "tag letter only", marker + bytesOf ("d\0\0\0"s) + half, { "3  0.5" } },
        { "float", marker + bytesOf ("f_x\0"s) + Bytes { 0x3F, 0x80, 0, 0 }, { "1 x 0x3f800000" } },
        { "16 bits", marker + bytesOf ("s_x\0"s) + Bytes { 0x12, 0x34, 0, 0 }, { "4 x 0x1234" } },
        { "16 bits at the very end", marker + bytesOf ("s_x\0"s) + Bytes { 0x12, 0x34 }, { "4 x 0x1234" } },
        { "unknown tag, then a double right after its name", marker + bytesOf ("x_y\0d_z\0"s) + one, { "0 y 0x0", "3 z 1" } },
        { "zero bytes after the last entry", marker + good + Bytes (3, 0), { "3 a 0.5", "0  0x0" } },
        { "marker only", marker, {} },
        { "another marker", Bytes { 1, 1, 1, 0 } + good, {} },
        { "shorter than the marker", Bytes { 1, 1 }, {} },
        { "double cut short", marker + good + bytesOf ("d_b\0"s) + Bytes (7, 0x3F), { "3 a 0.5" } },
        { "32 bits cut short", marker + good + bytesOf ("l_n\0"s) + Bytes { 0, 0, 0 }, { "3 a 0.5" } },
        { "16 bits cut short", marker + good + bytesOf ("s_n\0"s) + Bytes { 0x12 }, { "3 a 0.5" } },
        { "name without its zero byte", marker + good + bytesOf ("d_bbbbbb"s), { "3 a 0.5" } },
        { "double after a name that ends the body", marker + good + bytesOf ("d_bb\0"s), { "3 a 0.5" } },
        { "text without its zero byte", marker + good + bytesOf ("r_t\0abc"s), { "3 a 0.5" } },
        { "text whose value starts past the end", marker + good + bytesOf ("r_tt\0"s), { "3 a 0.5" } },
    };

    for (const auto& c : cases)
    {
        // holding builds a record around exactly these bytes, so the end of the body is the end of
        // the vector.
        auto record = ChunkRecord::holding (c.body);
        EXPECT_EQ (read (record), c.entries) << c.name;
    }
}

TEST (ChunkBodyReading, ASizeOfFourOrLessReadsNothingAndTheVersionIsKept)
{
    // Covers the boundary size 4 (marker only), zero, negative values and the lowest int32, which
    // is spelled -2147483647 - 1 because 2147483648 does not fit in an int.
    for (const int32_t size : { 4, 0, -1, -2147483647 - 1 })
    {
        ChunkRecord record (0);
        record.get()->fSize = size;
        record.get()->fVersion = 7;

        AAX_CChunkDataParser parser;
        // The entry added here must be gone after parsing, which shows that ParseChunkData clears
        // earlier entries even when it reads nothing.
        parser.AppendDouble ("old", 1.0);
        parser.ParseChunkData (record.get());

        EXPECT_EQ (parser.NumEntries(), 0) << size;
        // fVersion is still taken from the record when the size is too small.
        EXPECT_EQ (parser.ChunkVersion(), 7);
    }
}

TEST (ChunkEntries, LookupsStartAfterTheLastHitAndWrapAround)
{
    AAX_CChunkDataParser parser;
    // With no entries, a lookup answers -1.
    EXPECT_EQ (parser.FindEntry (AAX_CString ("a")), -1) << "no entries";

    parser.AppendDouble ("a", 1.0);
    parser.AppendDouble ("b", 2.0);
    parser.AppendDouble ("a", 3.0);

    const struct
    {
        const char* name;
        int32_t index;
    } lookups[] = { { "a", 0 }, { "a", 2 }, { "a", 0 }, { "b", 1 }, { "missing", -1 }, { "A", -1 }, { "a", 2 }, { "b", 1 } };

    for (const auto& lookup : lookups)
        EXPECT_EQ (parser.FindEntry (AAX_CString (lookup.name)), lookup.index) << lookup.name;
}

TEST (ChunkEntries, ATextIsReadOnlyFromATextEntry)
{
    AAX_CChunkDataParser parser;
    parser.AppendText ("t", "words");
    parser.AppendDouble ("d", 1.0);
    parser.AppendText ("", "unnamed");

    AAX_CString out ("before");
    // A kind mismatch or a missing name returns false and leaves out unchanged.
    EXPECT_FALSE (parser.ReadTextEntry ("d", &out));
    EXPECT_FALSE (parser.ReadTextEntry ("missing", &out));
    EXPECT_EQ (out, "before");

    EXPECT_TRUE (parser.ReadTextEntry ("t", &out));
    EXPECT_EQ (out, "words");
    // A null name is looked up as the empty name, which matches the unnamed text entry.
    EXPECT_TRUE (parser.ReadTextEntry (nullptr, &out)) << "null reads as the empty name";
    EXPECT_EQ (out, "unnamed");
}

TEST (ChunkEntries, AnEntryOfNoKnownKindIsWrittenBackAsZeroBytes)
{
    auto read = ChunkRecord::holding (marker + bytesOf ("x_y\0d_z\0"s) + one);
    AAX_CChunkDataParser parser;
    parser.ParseChunkData (read.get());
    ASSERT_EQ (entriesOf (parser), (std::vector<std::string> { "0 y 0x0", "3 z 1" }));

    ChunkRecord written (static_cast<size_t> (parser.ChunkDataSize()));
    ASSERT_EQ (parser.GetChunkData (written.get()), 0);
    // The unknown entry is written back as four zero bytes in place of "x_y\0", and the double
    // that follows keeps its own bytes.
    EXPECT_EQ (written.body(), marker + Bytes (4, 0) + bytesOf ("d_z\0"s) + one);
}
