/*
 * Tests how the plugin processor writes its settings into the framework's binary XML block and
 * restores them, and how StateReaderGuard decides which blocks reach the framework's XML reader.
 * Helpers build blocks by hand: makeBlock frames text made by record or nested, and Snapshot reads
 * back the five parameters and the decibel readout flag so that whole states compare at once.
 * Restore tests first move a processor off its defaults with moveAwayFromDefaults. A refused block
 * then shows as a state equal to awayFromDefaults, while an accepted one shows which values it
 * replaced. Cases sit in tables, and each failure is labelled with its description.
 */
#include "PluginTestUtilities.h"

#include <StateReaderGuard.h>

#include <optional>

namespace
{
// The framework's binary XML framing, with a length field that may lie.
juce::MemoryBlock makeBlock (const std::string& xmlText, std::optional<juce::uint32> lengthField = {}, const std::string& trailing = {})
{
    // Lays out the magic number, a four-byte length, the text, a terminating zero byte and then
    // any trailing bytes; the length defaults to the true text size.
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    // A caller can claim more than the data, zero, or a value with the top bit set, which becomes
    // negative once cast to int, as in the "negative length" case.
    out.writeInt ((int) lengthField.value_or ((juce::uint32) xmlText.size()));
    out.write (xmlText.data(), xmlText.size());
    // The zero byte ends the text for the reader, so trailing bytes after it lie outside the XML;
    // the "bytes after the text" case relies on this.
    out.writeByte (0);
    out.write (trailing.data(), trailing.size());
    return out.getMemoryBlock();
}

// Builds a single empty element after an XML declaration; tag lets cases try other root names,
// such as lower case or OTHERSETTINGS.
std::string record (const std::string& attributes, const std::string& tag = "MYPLUGINSETTINGS")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + tag + " " + attributes + "/>";
}

/** The root with the given attributes and a chain of children, levels deep in all. */
std::string nested (int levels, const std::string& attributes = {})
{
    // The root counts as the first level, so nested (3) gives the root with two <a> elements
    // inside each other; with no attributes the root tag keeps a trailing space.
    std::string text = "<MYPLUGINSETTINGS " + attributes + ">";

    for (int i = 1; i < levels; ++i)
        text += "<a>";

    for (int i = 1; i < levels; ++i)
        text += "</a>";

    return text + "</MYPLUGINSETTINGS>";
}

// Every attribute the processor writes, in the order getStateInformation writes them.
const std::string allSet = "dbEnable=\"0\" dbMain=\"0.25\" dbWarmth=\"0.5\" dbOutput=\"0.75\" dbMonitor=\"1\" isDecibel=\"1\"";

// What a continuous parameter holds after being set to v: clamped and snapped to the 0.001 step.
float snap (float v)
{
    const juce::NormalisableRange<float> range (0.0f, 1.0f, 0.001f);
    // For a 0 to 1 range, convertFrom0to1 clamps v into 0..1, and snapToLegalValue rounds to the
    // nearest 0.001 step, so snap (7) is 1 and snap (0.12345) is about 0.123.
    return range.snapToLegalValue (range.convertFrom0to1 (v));
}

struct Snapshot
{
    float enable, main, warmth, output, monitor;
    bool decibel;

    static Snapshot of (QuorvelAudioProcessor& p)
    {
        const auto& parameters = p.getPluginParameters();
        // enable and monitor are read through the base class's getValue, the normalised value, and
        // the other three through get(); a stored 0.7 for enable therefore shows as 0.7.
        return { static_cast<juce::AudioProcessorParameter&> (parameters.enable).getValue(), parameters.main.get(), parameters.warmth.get(), parameters.output.get(),
                 static_cast<juce::AudioProcessorParameter&> (parameters.monitor).getValue(), p.isDecibelReadout() };
    }

    // Lets a case reuse a whole state when only the readout flag differs, as when a record without
    // isDecibel reads it as false.
    Snapshot withDecibel (bool inDecibels) const
    {
        auto copy = *this;
        copy.decibel = inDecibels;
        return copy;
    }

    bool operator== (const Snapshot& o) const
    {
        // Floats compare exactly, so expected values are built with snap rather than written as
        // plain literals.
        return enable == o.enable && main == o.main && warmth == o.warmth && output == o.output && monitor == o.monitor && decibel == o.decibel;
    }
};

// Lets the test framework print both Snapshots when an EXPECT_EQ fails.
std::ostream& operator<< (std::ostream& os, const Snapshot& s)
{
    return os << "{" << s.enable << ", " << s.main << ", " << s.warmth << ", " << s.output << ", " << s.monitor
              << ", " << s.decibel << "}";
}

// A processor away from its defaults, so that "nothing changes" cannot pass by accident.
void moveAwayFromDefaults (QuorvelAudioProcessor& p)
{
    // Only enable equals its default of 1 here; the other four fields and the flag differ from the
    // defaults written in DefaultBlockIsExactly166Bytes.
    quorvel_test::setSavedValues (p, { 1.0f, 0.1f, 0.2f, 0.3f, 1.0f, true });
}

// Mirrors the values set above, with the continuous ones passed through snap as the parameters
// store them.
const Snapshot awayFromDefaults { 1.0f, snap (0.1f), snap (0.2f), snap (0.3f), 1.0f, true };
} // namespace

TEST (SavedState, DefaultBlockIsExactly166Bytes)
{
    QuorvelAudioProcessor processor;
    juce::MemoryBlock block;
    processor.getStateInformation (block);

    // dbOutput's default shows its float value at double precision.
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <MYPLUGINSETTINGS dbEnable=\"1\" dbMain=\"0.0\" "
                             "dbWarmth=\"0.0\" dbOutput=\"0.9950000047683716\" dbMonitor=\"0\" isDecibel=\"0\"/>";
    ASSERT_EQ (text.size(), 157u);

    std::string expected = "VC2!";
    // The four-byte length field that follows the magic.
    expected += std::string ("\x9d\x00\x00\x00", 4);
    expected += text;
    expected += std::string (1, '\0');

    // 8 header bytes plus 157 text bytes plus the terminating zero give 166.
    ASSERT_EQ (block.getSize(), 166u);
    EXPECT_EQ (std::string (static_cast<const char*> (block.getData()), block.getSize()), expected);
}

TEST (SavedState, WritesEveryValueInItsTextForm)
{
    QuorvelAudioProcessor processor;
    quorvel_test::setSavedValues (processor, { 0.0f, 0.5f, 1.0f, 0.123f, 1.0f, true });

    juce::MemoryBlock block;
    processor.getStateInformation (block);
    // Parses the block with the framework's own reader, so the check is on the XML text rather
    // than on the framing.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    // 0.123 is not exact in a float, and the written form shows its full double expansion; 1 for a
    // continuous value is written as 1.0, while the switches are written as 0 or 1.
    EXPECT_EQ (xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<MYPLUGINSETTINGS dbEnable=\"0\" dbMain=\"0.5\" dbWarmth=\"1.0\" dbOutput=\"0.1230000033974648\" "
               "dbMonitor=\"1\" isDecibel=\"1\"/>");
}

TEST (SavedState, RoundTripRestoresEverything)
{
    QuorvelAudioProcessor source;
    quorvel_test::setSavedValues (source, { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, true });

    juce::MemoryBlock block;
    source.getStateInformation (block);

    QuorvelAudioProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (Snapshot::of (restored), Snapshot::of (source));
}

TEST (SavedState, ReadingRules)
{
    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
        Snapshot expected;
    };

    const auto good = makeBlock (record (allSet));
    const auto goodText = record (allSet);

    // Takes the block by value, so good itself stays unchanged for the cases that use it later.
    auto withMagic = [] (juce::MemoryBlock b, char first)
    {
        b[0] = first;
        return b;
    };

    // What allSet restores to, with the continuous values snapped.
    const Snapshot all { 0.0f, snap (0.25f), snap (0.5f), snap (0.75f), 1.0f, true };
    // The continuous values that moveAwayFromDefaults leaves, expected wherever a case does not
    // set them.
    const auto p1 = snap (0.1f), p2 = snap (0.2f), p3 = snap (0.3f);

    // In "values clamped and snapped", dbMain 7 clamps to 1 and dbWarmth -1 to 0, and dbOutput is
    // snapped; isDecibel is absent, so it reads as false while enable and monitor keep 1.
    // "Exponents too long" works the same way: 0.5e+1 is 5 and clamps to 1. Each "bad" case
    // expects awayFromDefaults, true flag included, so a refused block changes nothing.
    const Case cases[] = {
        { "a full record", good, all },
        { "root tag in lower case", makeBlock (record (allSet, "myPluginSettings")), all },
        { "length larger than the data", makeBlock (goodText, 1000u), all },
        { "bytes after the text", makeBlock (goodText, {}, "<junk/>garbage"), all },
        { "children as deep as allowed", makeBlock (nested (StateReaderGuard::maximumNesting, allSet)), all },
        { "a switch value stored as it is", makeBlock (record ("dbEnable=\"0.7\"")), { 0.7f, p1, p2, p3, 1.0f, false } },
        { "values clamped and snapped", makeBlock (record ("dbMain=\"7\" dbWarmth=\"-1\" dbOutput=\"0.12345\"")), { 1.0f, 1.0f, 0.0f, snap (0.12345f), 1.0f, false } },
        { "text that is not a number reads as 0", makeBlock (record ("dbMain=\"abc\" dbMonitor=\"yes\"")), { 1.0f, 0.0f, p2, p3, 0.0f, false } },
        { "not-a-number values keep their values", makeBlock (record ("dbEnable=\"nan\" dbMain=\"NaN\" dbWarmth=\"-nan\" dbOutput=\"nan\" dbMonitor=\"nan\"")), awayFromDefaults.withDecibel (false) },
        { "exponents too long for the framework's reader", makeBlock (record ("dbMain=\"5e00012345678901\" dbWarmth=\"7E-12345678901\" dbOutput=\"0.5e+1\"")), { 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, false } },
        { "switches clamped", makeBlock (record ("dbEnable=\"2\" dbMonitor=\"-1\"")), { 1.0f, p1, p2, p3, 0.0f, false } },
        { "infinities and huge numbers clamped", makeBlock (record ("dbEnable=\"-inf\" dbMain=\"inf\" dbWarmth=\"-1e300\" dbOutput=\"1e400\" dbMonitor=\"1e30\"")), { 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, false } },
        { "missing attributes keep their values", makeBlock (record ("dbWarmth=\"0.9\"")), { 1.0f, p1, snap (0.9f), p3, 1.0f, false } },
        { "attribute names are case-sensitive", makeBlock (record ("DBMAIN=\"0.9\" isdecibel=\"1\"")), { 1.0f, p1, p2, p3, 1.0f, false } },
        { "isDecibel true", makeBlock (record ("isDecibel=\"true\"")), { 1.0f, p1, p2, p3, 1.0f, true } },
        { "isDecibel yes after white space", makeBlock (record ("isDecibel=\"  Yes\"")), { 1.0f, p1, p2, p3, 1.0f, true } },
        { "isDecibel T", makeBlock (record ("isDecibel=\"T\"")), { 1.0f, p1, p2, p3, 1.0f, true } },
        { "isDecibel false", makeBlock (record ("isDecibel=\"false\"")), { 1.0f, p1, p2, p3, 1.0f, false } },
        { "isDecibel 0", makeBlock (record ("isDecibel=\"0\"")), { 1.0f, p1, p2, p3, 1.0f, false } },
        { "bad: 8 bytes", juce::MemoryBlock (good.getData(), 8), awayFromDefaults },
        { "bad: empty", juce::MemoryBlock(), awayFromDefaults },
        { "bad: wrong magic", withMagic (good, 'X'), awayFromDefaults },
        { "bad: zero length", makeBlock (goodText, 0u), awayFromDefaults },
        { "bad: negative length", makeBlock (goodText, 0x80000010u), awayFromDefaults },
        { "bad: not XML", makeBlock ("this is not xml at all"), awayFromDefaults },
        { "bad: a declaration without an element", makeBlock ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), awayFromDefaults },
        { "bad: broken markup", makeBlock ("<<MYPLUGINSETTINGS dbMain=\"0.5\"/>"), awayFromDefaults },
        { "bad: another root tag", makeBlock (record (allSet, "OTHERSETTINGS")), awayFromDefaults },
        { "bad: zero byte cuts the text", makeBlock (std::string ("<MYPLUG\0INSETTINGS/>", 20)), awayFromDefaults },
        { "bad: nested too deep", makeBlock (nested (StateReaderGuard::maximumNesting + 1, allSet)), awayFromDefaults },
        { "bad: an entity that names itself", makeBlock ("<!DOCTYPE r [<!ENTITY e \"x&e;\">]><MYPLUGINSETTINGS dbMain=\"&e;\"/>"), awayFromDefaults },
        { "bad: a character cut short at the end", makeBlock (record (allSet) + "\xf1"), awayFromDefaults },
        { "bad: an escape that runs into the end", makeBlock ("<MYPLUGINSETTINGS dbMain=\"0.5\">&#x"), awayFromDefaults },
        { "bad: a tag error that nothing clears", makeBlock ("<MYPLUGINSETTINGS dbMain=\"0.25\">&x;<t!/></MYPLUGINSETTINGS>"), awayFromDefaults },
        // The framework's reader returns these: an unknown entity after the error clears it.
        { "a tag error that a later unknown entity clears", makeBlock ("<MYPLUGINSETTINGS dbMain=\"0.25\"><t&;</"), { 1.0f, snap (0.25f), p2, p3, 1.0f, false } },
        { "a hexadecimal escape that steps over a zero byte, and the value after it",
          makeBlock (std::string ("<MYPLUGINSETTINGS n=\"&#x1\0\" dbOutput=\"0.5\"/>", 44)),
          { 1.0f, p1, p2, snap (0.5f), 1.0f, false } },
        { "unmatched quotes in an entity's elements, cleared the same way", makeBlock ("<MYPLUGINSETTINGS dbWarmth=\"0.5\">&<a b='x;&y;</MYPLUGINSETTINGS>"), { 1.0f, p1, snap (0.5f), p3, 1.0f, false } },
    };

    for (const auto& c : cases)
    {
        // A fresh processor for each case, moved off its defaults before the restore, so cases
        // cannot affect one another.
        QuorvelAudioProcessor processor;
        moveAwayFromDefaults (processor);
        processor.setStateInformation (c.block.getData(), (int) c.block.getSize());
        EXPECT_EQ (Snapshot::of (processor), c.expected) << c.what;
    }
}

TEST (SavedState, EveryRestoreAnnouncesFiveChangesInOrder)
{
    // Records the parameter index of each change notice, in the order the processor sends them.
    struct Recorder : public juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
        {
            indices.push_back (index);
        }
        // An empty override, so only parameter changes are recorded.
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        std::vector<int> indices;
    };

    QuorvelAudioProcessor processor;
    juce::MemoryBlock unchanged;
    processor.getStateInformation (unchanged);

    Recorder recorder;
    processor.addListener (&recorder);
    processor.setStateInformation (unchanged.getData(), (int) unchanged.getSize());
    // Removed here because recorder, declared later, is destroyed before the processor.
    processor.removeListener (&recorder);

    // Restoring the block the processor has just written changes no value, yet all five parameters
    // are still announced, by index and in order.
    EXPECT_EQ (recorder.indices, (std::vector<int> { 0, 1, 2, 3, 4 }));
}

// What the framework's XML reader would read deeper than the limit, or outside its text, is
// refused; everything else, however odd, is left to the reader.
TEST (SavedState, ReaderGuardCountsWhatTheReaderNests)
{
    const int limit = StateReaderGuard::maximumNesting;
    const auto repeated = [] (const std::string& part, int times)
    {
        std::string text;

        for (int i = 0; i < times; ++i)
            text += part;

        return text;
    };

    // Three times the limit of open tags, for places where the reader makes no elements of them.
    const auto deepInText = repeated ("<a>", 3 * limit);
    // Opens and closes the given number of elements inside an entity name; with the root this
    // makes levels + 1, so limit - 1 is the deepest that is admitted.
    const auto entityOfDepth = [&repeated] (int levels)
    { return repeated ("<e>", levels) + repeated ("</e>", levels); };

    struct Case
    {
        const char* what;
        std::string text;
        bool admitted;
    };

    // Cases on the limit count open levels, not element count: a thousand siblings pass, while the
    // root plus limit unclosed <a> tags is one level too many.
    const Case cases[] = {
        { "our own record", record (allSet), true },
        { "as deep as allowed", nested (limit), true },
        { "one level deeper", nested (limit + 1), false },
        { "thousands of levels", nested (30000), false },
        { "levels that are never closed", "<MYPLUGINSETTINGS>" + repeated ("<a>", limit), false },
        { "a thousand children side by side", "<MYPLUGINSETTINGS>" + repeated ("<c/>", 1000) + "</MYPLUGINSETTINGS>", true },
        { "markup inside values, comments, sections and instructions",
          "<MYPLUGINSETTINGS a=\"" + deepInText + "\"><!--" + deepInText + "--><![CDATA[" + deepInText + "]]><?p " + deepInText + "?></MYPLUGINSETTINGS>", true },
        { "elements read from an entity name, within the limit", "<MYPLUGINSETTINGS>&" + entityOfDepth (limit - 1) + ";</MYPLUGINSETTINGS>", true },
        { "elements read from an entity name, beyond it", "<MYPLUGINSETTINGS>&" + entityOfDepth (limit) + ";</MYPLUGINSETTINGS>", false },
        { "a document type without declarations", "<!DOCTYPE MYPLUGINSETTINGS><MYPLUGINSETTINGS dbMain=\"0.5\"/>", true },
        { "a document type that declares entities", "<!DOCTYPE r [<!ENTITY e \"1\">]><MYPLUGINSETTINGS dbMain=\"&e;\"/>", false },
        { "characters of two, three and four bytes", "<MYPLUGINSETTINGS n=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5\"/>", true },
        { "a lead byte before plain text", "<MYPLUGINSETTINGS n=\"\xe2x\"/>", false },
        { "a lead byte at the end", "<MYPLUGINSETTINGS n=\"\xc3", false },
        { "a continuation byte alone, which the reader steps back over for ever", "<MYPLUGINSETTINGS n=\"&\xa3\x81\"/>", false },
        { "a lead byte after the text's end is never read", std::string ("<MYPLUGINSETTINGS/>\0\xf1", 21), true },
        { "character escapes", "<MYPLUGINSETTINGS n=\"&#x41;&#65;&amp;&LT;\">&#x42;&#66;</MYPLUGINSETTINGS>", true },
        { "a hexadecimal escape that runs into the end, in a value", "<MYPLUGINSETTINGS n=\"&#x4", false },
        { "a hexadecimal escape that runs into the end, in text", "<MYPLUGINSETTINGS>&#x", false },
        { "a hexadecimal escape that runs into an entity's end", "<MYPLUGINSETTINGS>&<e>&#x1;</MYPLUGINSETTINGS>", false },
        { "text after an instruction, which the reader reads for ever", "<MYPLUGINSETTINGS> <?p?>x</MYPLUGINSETTINGS>", false },
        { "an element after an instruction", "<MYPLUGINSETTINGS>x<?p?><c/></MYPLUGINSETTINGS>", true },
        { "an error that stands to the end", "<MYPLUGINSETTINGS>&x;<t!/></MYPLUGINSETTINGS>", false },
        { "an error that a later unknown entity clears", "<MYPLUGINSETTINGS><t&;</", true },
        { "an error that a later broken escape clears", "<MYPLUGINSETTINGS><t!/>&#q;</MYPLUGINSETTINGS>", true },
        { "a tag without a name, which ends its level, then an unknown entity", "<MYPLUGINSETTINGS><a>< &x;</MYPLUGINSETTINGS>", true },
        { "unmatched quotes inside an entity's elements, then an unknown entity", "<MYPLUGINSETTINGS>&<a b='x;&y;</MYPLUGINSETTINGS>", true },
        { "levels after a cleared error, beyond the limit", "<MYPLUGINSETTINGS><t!/>&x;" + nested (limit) + "</MYPLUGINSETTINGS>", false },
        { "unmatched tags that nothing after can clear", "<MYPLUGINSETTINGS><a>&x;", false },
        { "a hexadecimal escape that steps over a zero byte inside the block, and reads on",
          std::string ("<MYPLUGINSETTINGS n=\"&#x1\0\" dbMain=\"0.5\"/>", 42), true },
        { "the same, onto a character cut short", std::string ("<MYPLUGINSETTINGS n=\"&#x1\0\xe2\"/>", 30), false },
    };

    for (const auto& c : cases)
    {
        // Framed like a real restore, so the guard sees the same header and terminating zero.
        const auto block = makeBlock (c.text);
        EXPECT_EQ (StateReaderGuard::admits (block.getData(), (int) block.getSize()), c.admitted) << c.what;
    }
}

// A host thread's stack is often 1 MB; the framework's reader needs more than that for a few
// thousand levels.
TEST (SavedState, DeepBlocksAreRefusedOnASmallStack)
{
    // The second constructor argument gives this thread a 1 MB stack.
    struct Restore : public juce::Thread
    {
        Restore()
            : juce::Thread ("restore", 1024 * 1024)
        {
        }

        void run() override
        {
            // Both depths are far past maximumNesting, so the guard has to refuse them before the
            // reader recurses into them on this small stack.
            for (const int levels : { 4000, 30000 })
            {
                const auto block = makeBlock (nested (levels, allSet));
                processor.setStateInformation (block.getData(), (int) block.getSize());
            }
        }

        // Owned by the thread, so each restore runs on the small stack.
        QuorvelAudioProcessor processor;
    };

    Restore restore;
    // Set before the thread starts, so this thread and the restore thread never use the processor
    // at the same time.
    moveAwayFromDefaults (restore.processor);
    restore.startThread();
    // If the thread has not finished within 60 seconds, ASSERT ends the test before the processor
    // is read.
    ASSERT_TRUE (restore.waitForThreadToExit (60000));
    // Both deep blocks were refused, and every value stays as set.
    EXPECT_EQ (Snapshot::of (restore.processor), awayFromDefaults);
}
