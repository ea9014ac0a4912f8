// The built VST2 plug-in loaded by a host of the tests' own, which speaks the binary interface
// with the standard numbers and no framework: what a host built on another header sees.

#include "Vst2Abi.h"

#include <QuorvelIdentity.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <cmath>
#include <cstring>
#include <thread>

#if QUORVEL_VST2_EDITOR_TEST
    // Last: Xlib's macros would rename parts of the headers above.
    #include <X11/Xlib.h>
#endif

namespace
{
// What the host answers when asked, and what resume passes in: 44100.0 reaches the plug-in as the
// float in effSetSampleRate and as 44100 through the call back.
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;

// Linear search by effGetParamName that needs a created effect; it gives -1 when no name matches,
// including when the effect has no parameters.
int parameterIndex (vst2::Host& host, const std::string& name)
{
    for (std::int32_t i = 0; i < host.effect()->numParams; ++i)
    {
        // Zeroed so that the comparison sees an empty name if the plug-in writes nothing.
        char text[256] = {};
        host.dispatch (vst2::effGetParamName, i, 0, text);

        if (name == text)
            return i;
    }

    return -1;
}

// Sets the rate and block size while the effect is still off, then turns it on with
// effMainsChanged 1; the tests process only after this.
void resume (vst2::Host& host)
{
    host.dispatch (vst2::effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
    host.dispatch (vst2::effSetBlockSize, 0, blockSize);
    host.dispatch (vst2::effMainsChanged, 0, 1);
}

/** One stereo block through the plug-in's process call of that precision, with separate input
    and output buffers as hosts have them; true if the output equals the input. */
template <typename Sample>
bool processPassesBlockUnchanged (vst2::Host& host, int blockNumber)
{
    std::vector<Sample> in[2], out[2];

    for (int channel = 0; channel < 2; ++channel)
    {
        // Outputs start at zero, so a plug-in that writes nothing to them never passes.
        out[channel].assign (blockSize, Sample (0));

        // The phase runs on from block to block, with sample n of block b at b * 512 + n, and the
        // two channels differ in frequency (0.03 and 0.05 radians per sample), so a plug-in that
        // swaps or mixes the channels fails the comparison.
        for (int i = 0; i < blockSize; ++i)
            in[channel].push_back ((Sample) (0.5 * std::sin ((blockNumber * blockSize + i) * (0.03 + 0.02 * channel))));
    }

    Sample* inputs[] = { in[0].data(), in[1].data() };
    Sample* outputs[] = { out[0].data(), out[1].data() };
    auto* effect = host.effect();

    if constexpr (std::is_same_v<Sample, double>)
        effect->processDoubleReplacing (effect, inputs, outputs, blockSize);
    else
        effect->processReplacing (effect, inputs, outputs, blockSize);

    // Exact comparison: each sample must be copied, not merely come close.
    return in[0] == out[0] && in[1] == out[1];
}

class Vst2Host : public ::testing::Test
{
protected:
    // A fresh Host for each test; the previous test's fixture is destroyed first, which frees the
    // one registration that Host allows.
    vst2::Host host { QUORVEL_VST2_FILE, sampleRate, blockSize };
};

#if QUORVEL_VST2_EDITOR_TEST
/** A host's window on the X display, for the editor to open in. */
struct ParentWindow
{
    ParentWindow()
    {
        if (display != nullptr)
        {
            // Members are set in declaration order, so display is opened before this body runs;
            // the window is 400 by 650 pixels at the root's origin.
            window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 400, 650, 0, 0, 0);
            XMapWindow (display, window);
            // Waits until the server has mapped the window, so the editor opened into it finds it
            // there.
            XSync (display, False);
        }
    }

    /** How many windows have been put inside it. */
    unsigned int numChildren() const
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        // Flushes the editor's requests first, so that its window is counted.
        XSync (display, False);

        // A failed query counts as no children.
        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return 0;

        if (children != nullptr)
            XFree (children);

        return count;
    }

    ~ParentWindow()
    {
        // The window is destroyed while its display is still open.
        if (window != 0)
            XDestroyWindow (display, window);

        if (display != nullptr)
            XCloseDisplay (display);
    }

    Display* const display = XOpenDisplay (nullptr);
    Window window = 0;
};
#endif
} // namespace

//==============================================================================
class Vst2Bypass : public Vst2Host
    , public ::testing::WithParamInterface<bool>
{
};

TEST_P (Vst2Bypass, PassesTheBlockUnchangedAndProcessingResumesAfterIt)
{
    auto* effect = host.effect();
    ASSERT_NE (effect, nullptr) << host.error();
    // True runs the double-precision path, which needs the flag and is chosen before resume turns
    // the effect on.
    const bool doublePrecision = GetParam();

    if (doublePrecision)
    {
        ASSERT_NE (effect->flags & vst2::flagCanDoubleReplacing, 0);
        EXPECT_EQ (host.dispatch (vst2::effSetProcessPrecision, 0, vst2::precision64), 1);
    }

    resume (host);
    // Level at 1.0 makes processing change the signal, so an unchanged block can come only from
    // bypass.
    const int level = parameterIndex (host, "Level");
    ASSERT_GE (level, 0);
    effect->setParameter (effect, level, 1.0f);

    // Both instantiations have the same signature, so one pointer picks the precision for every
    // block below.
    const auto passesUnchanged = doublePrecision ? &processPassesBlockUnchanged<double> : &processPassesBlockUnchanged<float>;
    // Each call takes the next block number, so the sine runs on across bypass on and off.
    int blockNumber = 0;
    EXPECT_FALSE (passesUnchanged (host, blockNumber++)) << "level 1 leaves the signal as it was";

    EXPECT_EQ (host.dispatch (vst2::effSetBypass, 0, 1), 1);

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (passesUnchanged (host, blockNumber++)) << "bypassed block " << i;

    EXPECT_EQ (host.dispatch (vst2::effSetBypass, 0, 0), 1);
    EXPECT_FALSE (passesUnchanged (host, blockNumber++)) << "processing did not resume";
    // Turns the effect off again before the Host closes it.
    host.dispatch (vst2::effMainsChanged, 0, 0);
}

// Runs the test once for each precision, with the names Single and Double.
INSTANTIATE_TEST_SUITE_P (Precisions, Vst2Bypass, ::testing::Values (false, true),
                          [] (const auto& test)
                          { return std::string (test.param ? "Double" : "Single"); });

TEST_F (Vst2Host, IdentifiesItselfAsTheBuildNamesIt)
{
    // Hosts file the plug-in in saved projects under its unique identifier, the plug-in code.
    auto* effect = host.effect();
    ASSERT_NE (effect, nullptr) << host.error();
    EXPECT_EQ (effect->uniqueId, QuorvelIdentity::pluginCodeNumber);
    EXPECT_EQ (effect->version, QuorvelIdentity::versionCode);

    char name[256] = {}, vendor[256] = {};
    // Both answer 1 and fill the zeroed 256-byte buffers with text that is compared as C strings.
    EXPECT_EQ (host.dispatch (vst2::effGetEffectName, 0, 0, name), 1);
    EXPECT_EQ (host.dispatch (vst2::effGetVendorString, 0, 0, vendor), 1);
    EXPECT_STREQ (name, QuorvelIdentity::name);
    EXPECT_STREQ (vendor, QuorvelIdentity::manufacturer);
}

TEST_F (Vst2Host, AnswersTailAndBypassQuestions)
{
    ASSERT_NE (host.effect(), nullptr) << host.error();
    resume (host);

    // A tail of 0 and a yes to the canDo string bypass.
    EXPECT_EQ (host.dispatch (vst2::effGetTailSize), 0);
    // A writable copy, since the dispatcher takes a non-const pointer.
    char bypass[] = "bypass";
    EXPECT_EQ (host.dispatch (vst2::effCanDo, 0, 0, bypass), 1);
}

// What a VST2 host reads of each parameter through the plug-in's own calls: one row per property,
// one column per parameter. A value set is read back as the plug-in stores it and shown as the
// plug-in writes it; a text typed in is taken as the plug-in reads it (from 0.6 each time).
TEST_F (Vst2Host, ShowsHostsEveryParameterPropertyAsItAlwaysHas)
{
    // Each property key matches one that add makes below, with the value printed in %g, so 0.0004f
    // gives "value after 0.0004". No cell ends in "(refused)", so every typed text must be
    // accepted, even one that leaves the value as it was.
    static const struct
    {
        const char* property;
        const char* columns; // separated by '|'
    } rows[] = {
        { "name", "Enable|Level|Warmth|Output|Monitor" },
        { "label", "||||" },
        { "automatable", "1|1|1|1|1" },
        { "properties answered", "0|0|0|0|0" },
        { "value", "1|0|0|0.995000064|0" },
        { "display", "On|0.00|0.00|1.00|Off" },
        { "value after 0", "0|0|0|0|0" },
        { "display after 0", "Off|0.00|0.00|0.00|Off" },
        { "value after 0.0004", "0.00039999999|0|0|0|0.00039999999" },
        { "display after 0.0004", "Off|0.00|0.00|0.00|Off" },
        { "value after 0.0005", "0.000500000024|0.00100000005|0.00100000005|0.00100000005|0.000500000024" },
        { "display after 0.0005", "Off|0.00|0.00|0.00|Off" },
        { "value after 0.004", "0.00400000019|0.00400000019|0.00400000019|0.00400000019|0.00400000019" },
        { "display after 0.004", "Off|0.00|0.00|0.00|Off" },
        { "value after 0.005", "0.00499999989|0.00500000035|0.00500000035|0.00500000035|0.00499999989" },
        { "display after 0.005", "Off|0.01|0.01|0.01|Off" },
        { "value after 0.25", "0.25|0.25|0.25|0.25|0.25" },
        { "display after 0.25", "Off|0.25|0.25|0.25|Off" },
        { "value after 0.4999", "0.499900013|0.5|0.5|0.5|0.499900013" },
        { "display after 0.4999", "Off|0.50|0.50|0.50|Off" },
        { "value after 0.5", "0.5|0.5|0.5|0.5|0.5" },
        { "display after 0.5", "On|0.50|0.50|0.50|On" },
        { "value after 0.7", "0.699999988|0.700000048|0.700000048|0.700000048|0.699999988" },
        { "display after 0.7", "On|0.70|0.70|0.70|On" },
        { "value after 0.9949", "0.994899988|0.995000064|0.995000064|0.995000064|0.994899988" },
        { "display after 0.9949", "On|1.00|1.00|1.00|On" },
        { "value after 1", "1|1|1|1|1" },
        { "display after 1", "On|1.00|1.00|1.00|On" },
        // A text that holds no number (nor, for a switch, a word for on or off) leaves the value.
        { "value after \"On\"", "1|0.600000024|0.600000024|0.600000024|1" },
        { "value after \"off\"", "0|0.600000024|0.600000024|0.600000024|0" },
        { "value after \"YES\"", "1|0.600000024|0.600000024|0.600000024|1" },
        { "value after \"no\"", "0|0.600000024|0.600000024|0.600000024|0" },
        { "value after \"true\"", "1|0.600000024|0.600000024|0.600000024|1" },
        { "value after \"0\"", "0|0|0|0|0" },
        { "value after \"1\"", "1|1|1|1|1" },
        { "value after \"0.5\"", "0|0.5|0.5|0.5|0" },
        { "value after \"0.25\"", "0|0.25|0.25|0.25|0" },
        { "value after \"0.1234\"", "0|0.123000003|0.123000003|0.123000003|0" },
        { "value after \"-1\"", "1|0|0|0|1" },
        { "value after \"2\"", "1|1|1|1|1" },
        { "value after \"abc\"", "0.600000024|0.600000024|0.600000024|0.600000024|0.600000024" },
        { "value after \"\"", "0.600000024|0.600000024|0.600000024|0.600000024|0.600000024" },
        { "value after \"nan\"", "0.600000024|0.600000024|0.600000024|0.600000024|0.600000024" },
        { "value after \"inf\"", "0.600000024|0.600000024|0.600000024|0.600000024|0.600000024" },
    };

    auto* effect = host.effect();
    ASSERT_NE (effect, nullptr) << host.error();
    // The table has five columns, one for each parameter in index order.
    ASSERT_EQ (effect->numParams, 5);

    // %.9g prints a float closely enough to tell neighbouring floats apart: 0.6f shows as
    // 0.600000024.
    const auto number = [] (const char* format, float value)
    {
        char text[32] = {};
        std::snprintf (text, sizeof (text), format, (double) value);
        return std::string (text);
    };
    // Reads a text property into a zeroed 256-byte buffer; a request that gets no answer gives an
    // empty cell.
    const auto textOf = [this] (std::int32_t opcode, std::int32_t index)
    {
        char text[256] = {};
        host.dispatch (opcode, index, 0, text);
        return std::string (text);
    };

    std::map<std::string, std::string> shown;

    for (std::int32_t i = 0; i < effect->numParams; ++i)
    {
        // Appends this parameter's cell to the property's row, with '|' before every cell but the
        // first, so after five parameters a row reads a|b|c|d|e.
        const auto add = [&shown, i] (const std::string& property, const std::string& text)
        {
            shown[property] += (i == 0 ? "" : "|") + text;
        };

        add ("name", textOf (vst2::effGetParamName, i));
        add ("label", textOf (vst2::effGetParamLabel, i));
        add ("automatable", std::to_string (host.dispatch (vst2::effCanBeAutomated, i)));
        // A zeroed buffer for the plug-in to fill; only the answer is compared.
        std::array<char, 256> properties {};
        add ("properties answered", std::to_string (host.dispatch (vst2::effGetParameterProperties, i, 0, properties.data())));
        add ("value", number ("%.9g", effect->getParameter (effect, i)));
        add ("display", textOf (vst2::effGetParamDisplay, i));

        // The values are set in turn without any reset, and each is read back and shown before the
        // next is set.
        for (const float value : { 0.0f, 0.0004f, 0.0005f, 0.004f, 0.005f, 0.25f, 0.4999f, 0.5f, 0.7f, 0.9949f, 1.0f })
        {
            effect->setParameter (effect, i, value);
            add ("value after " + number ("%g", value), number ("%.9g", effect->getParameter (effect, i)));
            add ("display after " + number ("%g", value), textOf (vst2::effGetParamDisplay, i));
        }

        for (const char* typed : { "On", "off", "YES", "no", "true", "0", "1", "0.5", "0.25", "0.1234", "-1", "2", "abc", "", "nan", "inf" })
        {
            // Reset before each text, so a text that the plug-in takes as no number leaves 0.6,
            // shown as 0.600000024.
            effect->setParameter (effect, i, 0.6f);
            // A writable copy of the text for the dispatcher.
            std::string text (typed);
            const auto answer = host.dispatch (vst2::effString2Parameter, i, 0, text.data());
            // An answer of 0 marks the cell, which then cannot match the table.
            add ("value after \"" + text + "\"", number ("%.9g", effect->getParameter (effect, i)) + (answer != 0 ? "" : " (refused)"));
        }
    }

    for (const auto& row : rows)
        EXPECT_EQ (shown[row.property], row.columns) << row.property;

    // Equal sizes mean the test made no property row that the table lacks.
    EXPECT_EQ (shown.size(), std::size (rows));
}

TEST_F (Vst2Host, EveryCallBackToTheHostHasAStandardNumber)
{
    auto* effect = host.effect();
    ASSERT_NE (effect, nullptr) << host.error();
    resume (host);

    // A state saved, the parameters moved, the state restored.
    const int level = parameterIndex (host, "Level");
    ASSERT_GE (level, 0);
    // Level is at 0.25 when the state is saved, so the restore below has a value to bring back
    // that differs from the 0.75 set afterwards.
    effect->setParameter (effect, level, 0.25f);
    void* chunk = nullptr;
    // The plug-in writes the chunk's address through ptr and returns its size; the bytes are
    // copied into a vector before the parameters change.
    const auto size = host.dispatch (vst2::effGetChunk, 0, 0, &chunk);
    ASSERT_TRUE (size > 0 && chunk != nullptr);
    std::vector<char> state (static_cast<const char*> (chunk), static_cast<const char*> (chunk) + size);

    for (std::int32_t i = 0; i < effect->numParams; ++i)
        effect->setParameter (effect, i, 0.75f);

    // Restores from the test's copy; the answer is not checked, only that Level comes back to
    // 0.25.
    host.dispatch (vst2::effSetChunk, 0, (std::intptr_t) state.size(), state.data());
    EXPECT_NEAR (effect->getParameter (effect, level), 0.25f, 1.0e-6f);

    // The results are ignored: these four blocks drive processing, so that calls back made during
    // it are recorded too.
    for (int i = 0; i < 4; ++i)
        processPassesBlockUnchanged<float> (host, i);

#if QUORVEL_VST2_EDITOR_TEST
    ParentWindow parent;
    // A zero window means that no X display could be opened.
    ASSERT_NE (parent.window, 0u) << "no X display for the editor";
    void* bounds = nullptr;
    host.dispatch (vst2::effEditGetRect, 0, 0, &bounds);
    EXPECT_NE (bounds, nullptr);
    // The X window id is passed as the pointer argument.
    EXPECT_EQ (host.dispatch (vst2::effEditOpen, 0, 0, reinterpret_cast<void*> (parent.window)), 1);

    // Hosts drive the editor's messages by idle calls while it is open.
    for (int i = 0; i < 30; ++i)
    {
        host.dispatch (vst2::effEditIdle);
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }

    // Exactly one child: the editor's own window.
    EXPECT_EQ (parent.numChildren(), 1u) << "the editor is not in the host's window";
    host.dispatch (vst2::effEditClose);
#endif

    host.dispatch (vst2::effMainsChanged, 0, 0);
    // Closed before the calls are read, so calls back made while turning the effect off and
    // closing it are in the list.
    host.close();

    std::string calls;
    bool allStandard = true;

    // Every opcode is named in the failure message, unknown ones as UNKNOWN with their number, so
    // the whole sequence shows in order.
    for (const auto opcode : host.callsBack())
    {
        const auto* name = vst2::hostOpcodeName (opcode);
        allStandard = allStandard && name != nullptr;
        calls += (name != nullptr ? std::string (name) : "UNKNOWN " + std::to_string (opcode)) + " ";
    }

    EXPECT_TRUE (allStandard) << calls;
}
