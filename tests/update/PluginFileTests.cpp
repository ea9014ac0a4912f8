// The built plug-in files in processes of their own: unloaded right after its editor closed, its
// editor on an X server without a window manager, and pictures of the About box and the notice
// taken with the snapshot tool.

#include "TestEnvironment.h"

#include <gtest/gtest.h>

using quorvel_test::UpdateServer;

namespace
{
struct ProcessResult
{
    bool finished = false;
    juce::uint32 exitCode = 0;
    juce::String output;
};

ProcessResult runProcess (const juce::StringArray& arguments, int timeoutMs = 60000)
{
    ProcessResult result;
    juce::ChildProcess process;

    if (! process.start (arguments))
        return result;

    result.output = process.readAllProcessOutput();
    result.finished = process.waitForProcessToFinish (timeoutMs);
    result.exitCode = process.getExitCode();
    return result;
}

/** Runs the unload probe on the VST2 plug-in, with the server's log when there is a server,
    checks that it unloaded the library and lived on, and returns what it wrote.
*/
juce::String runUnloadProbe (const juce::File& serverLog = {})
{
    juce::StringArray arguments { QUORVEL_UNLOAD_PROBE, QUORVEL_VST2_FILE };

    if (serverLog != juce::File())
        arguments.add (serverLog.getFullPathName());

    const auto probe = runProcess (arguments);

    EXPECT_TRUE (probe.finished) << probe.output;
    EXPECT_EQ (probe.exitCode, 0u) << probe.output;
    EXPECT_TRUE (probe.output.contains ("unloaded")) << probe.output;
    EXPECT_TRUE (probe.output.contains ("survived")) << probe.output;
    return probe.output;
}

/** A time in milliseconds from the probe's line that starts with what; -1 without one. */
int getProbeMs (const juce::String& probeOutput, const juce::String& what)
{
    const auto line = probeOutput.fromFirstOccurrenceOf (what, false, false);
    return line.isEmpty() ? -1 : line.getIntValue();
}

// How long the library's end waits for a check's thread at most, which no check lasts.
constexpr int unloadWaitMs = 7000;
} // namespace

TEST (LibraryUnload, UnloadRightAfterAnEditorClosedLeavesTheLibraryToItsUpdateCheck)
{
    UpdateServer server ({ "slow" });
    ASSERT_TRUE (server.isRunning());

    // The check answered into a library that was still there.
    runUnloadProbe (server.getLogFile());
    EXPECT_TRUE (server.waitForLogLine ("answered 202 " + quorvel_test::updatePath));
}

TEST (LibraryUnload, UnloadDuringASlowRedirectChainEndsWithTheCheck)
{
    UpdateServer server ({ "slow-redirects" });
    ASSERT_TRUE (server.isRunning());

    // The check gave up by itself, well within the time that the library's end would wait for
    // it, and the library went.
    const auto output = runUnloadProbe (server.getLogFile());

    for (const auto* what : { "unload returned in ", "unloaded after " })
    {
        EXPECT_GE (getProbeMs (output, what), 0) << output;
        EXPECT_LT (getProbeMs (output, what), unloadWaitMs) << output;
    }

    EXPECT_FALSE (server.getLog().contains ("received /slow/2" + quorvel_test::updatePath)) << server.getLog().joinIntoString ("\n");
}

TEST (LibraryUnload, UnloadWhileANameLookupHangsLeavesTheLibraryToItsCheck)
{
    // The framework's network library waits for a name lookup to end even when the request is
    // cancelled, so the check lasts as long as the lookup: here longer than the library's end would
    // wait for it.
    const quorvel_test::UnansweredNameLookups lookups;
    ASSERT_TRUE (lookups.isActive());

    // The library stayed while the check ran, and went after it.
    const auto output = runUnloadProbe (lookups.getLogFile());
    EXPECT_TRUE (output.contains ("held after the unload")) << output;
}

TEST (BareDisplay, EditorOpensClosesAndUnloadsOnAnXServerWithoutWindowManager)
{
    const quorvel_test::VirtualDisplay display;
    ASSERT_TRUE (display.getName().isNotEmpty());
    ASSERT_FALSE (display.hasAtom ("WM_PROTOCOLS")) << "the display is not a bare one";

    // A host that names nothing there and leaves Xlib's error handling as it is.
    const quorvel_test::ScopedEnvironmentVariable displayVariable ("DISPLAY", display.getName());
    runUnloadProbe();
}

#if defined(QUORVEL_SNAPSHOT_HOST)
TEST (Snapshots, AboutBoxAndNoticeInEnglishAndJapanese)
{
    const juce::File folder (QUORVEL_SNAPSHOT_DIR);
    folder.createDirectory();

    const struct
    {
        const char* locale;
        const char* suffix;
    } languages[] = { { "en_US.UTF-8", "en" }, { "ja_JP.UTF-8", "ja" } };

    const struct
    {
        const char* answer;
        const char* window;
    } windows[] = { { "200", "about" }, { "202", "notice" } };

    for (const auto& window : windows)
    {
        juce::Image pictures[2];

        for (size_t i = 0; i < std::size (languages); ++i)
        {
            SCOPED_TRACE (juce::String (window.window) + " " + languages[i].suffix);
            const quorvel_test::ScopedEnvironmentVariable lang ("LANG", languages[i].locale), lcAll ("LC_ALL", nullptr),
                lcMessages ("LC_MESSAGES", nullptr), language ("LANGUAGE", nullptr);
            UpdateServer server ({ window.answer });
            ASSERT_TRUE (server.isRunning());

            // The editor gets its answer, then a click on the logo opens the window.
            const auto file = folder.getChildFile (juce::String (window.window) + "-" + languages[i].suffix + ".png");
            file.deleteFile();
            const auto tool = runProcess ({ QUORVEL_SNAPSHOT_HOST, "snapshot", QUORVEL_VST3_FILE, "--wait", "1500", "--click", "250,60",
                                            "--wait", "1000", "--capture-top-window", file.getFullPathName() });

            ASSERT_TRUE (tool.finished);
            ASSERT_EQ (tool.exitCode, 0u) << tool.output;
            pictures[i] = juce::ImageFileFormat::loadFrom (file);
            ASSERT_TRUE (pictures[i].isValid()) << file.getFullPathName();

            // A window of its own, not the editor.
            EXPECT_NE (pictures[i].getBounds(), juce::Rectangle<int> (350, 600)) << tool.output;
        }

        // The two languages give two different pictures.
        EXPECT_NE (pictures[0].getBounds(), juce::Rectangle<int>());
        bool differ = pictures[0].getBounds() != pictures[1].getBounds();

        for (int y = 0; ! differ && y < pictures[0].getHeight(); ++y)
            for (int x = 0; ! differ && x < pictures[0].getWidth(); ++x)
                differ = pictures[0].getPixelAt (x, y) != pictures[1].getPixelAt (x, y);

        EXPECT_TRUE (differ);
    }
}
#endif
