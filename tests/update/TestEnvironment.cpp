/*
 * Prepares and tears down the update tests' process environment, and runs the helper processes the
 * tests talk to. enterTestEnvironment makes a folder for this process, has the Python update
 * script write certificates into it, isolates the network with the maker's host and the test CA
 * mounted over the system's hosts file and trust folder, and starts an Xvfb display named in
 * DISPLAY. Each step runs only if the one before returned an empty error text. The classes below
 * start Xvfb, the update server or a silent name server as child processes, read a ready signal
 * from their output, and stop them in their destructors. All of them keep their files in
 * testFolder, so enterTestEnvironment must have run first.
 */
#include "TestEnvironment.h"

#include <NetworkIsolation.h>
#include <X11WindowAtoms.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quorvel_test
{
namespace
{
// Set by enterTestEnvironment; every helper below puts its files here.
juce::File testFolder;
// Lives until leaveTestEnvironment, so DISPLAY stays valid for every test.
std::unique_ptr<VirtualDisplay> display;

juce::String describeErrno (const juce::String& what)
{
    // Called straight after the failing call, before anything else can change errno.
    return what + ": " + juce::String (std::strerror (errno));
}

bool runAndWait (const juce::StringArray& arguments, juce::String& error)
{
    juce::ChildProcess child;

    if (! child.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        error = "cannot start " + arguments[0];
        return false;
    }

    // Reads until the child closes its output; that text goes into the error.
    const auto output = child.readAllProcessOutput();

    // A timeout and a nonzero exit code both count as failure.
    if (! child.waitForProcessToFinish (60000) || child.getExitCode() != 0)
    {
        error = arguments.joinIntoString (" ") + " failed: " + output;
        return false;
    }

    return true;
}

juce::String bindMount (const juce::File& source, const char* target)
{
    // An empty result means success, like the other steps, so callers can chain them on isEmpty.
    if (::mount (source.getFullPathName().toRawUTF8(), target, nullptr, MS_BIND, nullptr) != 0)
        return describeErrno (juce::String ("cannot mount over ") + target);

    return {};
}

juce::String makeCertificates()
{
    juce::String error;
    // Writes ca.pem, plus a .pem and a .key for "server" and for "untrusted", which
    // enterPrivateNetwork and UpdateServer read; the return value is not needed, since error says
    // it all.
    runAndWait ({ QUORVEL_PYTHON, QUORVEL_UPDATE_SERVER, "certs", testFolder.getFullPathName(), getMakerHost() }, error);
    return error;
}

juce::String enterPrivateNetwork()
{
    // The test CA alone is trusted, in the place where the TLS library looks for trusted CAs.
    const auto trustFolder = testFolder.getChildFile ("trust");
    trustFolder.createDirectory();

    // Named as the bundle file inside /etc/ssl/certs, where the folder is mounted below.
    if (! testFolder.getChildFile ("ca.pem").copyFileTo (trustFolder.getChildFile ("ca-certificates.crt")))
        return "cannot copy the test CA";

    const auto hosts = testFolder.getChildFile ("hosts");

    if (! hosts.replaceWithText ("127.0.0.1 localhost\n::1 localhost\n127.0.0.1 " + getMakerHost() + "\n", false, false, "\n"))
        return "cannot write the hosts file";

    // The mounts come after isolateNetwork and only when it succeeded; the first error text is the
    // one returned.
    juce::String error (isolateNetwork());

    if (error.isEmpty())
        error = bindMount (hosts, "/etc/hosts");

    if (error.isEmpty())
        error = bindMount (trustFolder, "/etc/ssl/certs");

    return error;
}

juce::String startDisplay()
{
    // Held at file scope, so the Xvfb process outlives this function.
    display = std::make_unique<VirtualDisplay>();

    if (display->getName().isEmpty())
        return "cannot start Xvfb";

    ::setenv ("DISPLAY", display->getName().toRawUTF8(), 1);

    // The plug-in's code named the atoms when this program was loaded, on the display it had then.
    if (! X11WindowAtoms::nameOnDisplay())
        return "cannot name the window manager's atoms on " + display->getName();

    return {};
}
} // namespace

//==============================================================================
juce::String enterTestEnvironment()
{
    // One folder per process: test processes may run side by side.
    testFolder = juce::File (juce::SystemStats::getEnvironmentVariable ("TMPDIR", "/tmp"))
                     .getChildFile ("quorvel-update-test-" + juce::String ((int) ::getpid()));
    // Clears what a process with the same id may have left behind.
    testFolder.deleteRecursively();

    if (! testFolder.createDirectory())
        return "cannot make " + testFolder.getFullPathName();

    // The certificates must exist before enterPrivateNetwork copies ca.pem.
    auto error = makeCertificates();

    if (error.isEmpty())
        error = enterPrivateNetwork();

    if (error.isEmpty())
        error = startDisplay();

    return error;
}

void leaveTestEnvironment()
{
    // Xvfb is stopped before its folder goes.
    display.reset();
    testFolder.deleteRecursively();
}

juce::String getMakerHost()
{
    return juce::URL (JucePlugin_ManufacturerWebsite).getDomain();
}

int getMakerPort()
{
    const auto port = juce::URL (JucePlugin_ManufacturerWebsite).getPort();
    // getPort gives 0 when the address names no port; 443 is then used, the HTTPS default.
    return port != 0 ? port : 443;
}

//==============================================================================
VirtualDisplay::VirtualDisplay()
{
    // In a network namespace of its own, Xvfb takes the first display number, which the servers of
    // other tests take too; their keymap files, named by it, then collide now and then, and the
    // server gives up. A second try finds them apart.
    for (int attempt = 0; attempt < 3 && name.isEmpty(); ++attempt)
    {
        // -displayfd 1 makes Xvfb write its chosen display number to standard output; -noreset
        // keeps it running when its last client leaves. If it cannot start at all, name stays
        // empty.
        if (! process.start ({ "Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0", "1280x1024x24" }, juce::ChildProcess::wantStdOut))
            return;

        // Xvfb writes the number of the display it chose, then a line feed.
        juce::String number;
        // Reading one byte at a time stops exactly at the line feed, without waiting for more
        // output.
        char c = 0;

        // For example "3\n" gives ":3".
        while (process.readProcessOutput (&c, 1) == 1 && c != '\n')
            number << c;

        // No number means Xvfb gave up; waiting for it to end comes before the next try reuses
        // process.
        if (number.isNotEmpty())
            name = ":" + number;
        else
            process.waitForProcessToFinish (5000);
    }
}

VirtualDisplay::~VirtualDisplay()
{
    process.kill();
    process.waitForProcessToFinish (5000);
}

bool VirtualDisplay::hasAtom (const char* atomName) const
{
    // Goes by the header's rule: false when the display cannot be opened, as with an empty name.
    return displayHasAtom (name.toRawUTF8(), atomName);
}

//==============================================================================
UpdateServer::UpdateServer (const juce::StringArray& answers, Certificate certificate)
    : logFile (testFolder.getNonexistentChildFile ("server", ".log"))
{
    // The two certificate pairs that makeCertificates wrote.
    const auto name = juce::String (certificate == Certificate::trusted ? "server" : "untrusted");

    juce::StringArray arguments { QUORVEL_PYTHON, QUORVEL_UPDATE_SERVER, "serve",
                                  "--cert", testFolder.getChildFile (name + ".pem").getFullPathName(),
                                  "--key", testFolder.getChildFile (name + ".key").getFullPathName(),
                                  "--port", juce::String (getMakerPort()), "--plain-port", "80",
                                  "--log", logFile.getFullPathName() };
    // The answers come after the options, in the order the server gives them.
    arguments.addArray (answers);

    if (process.start (arguments, juce::ChildProcess::wantStdOut))
    {
        char ready[6] = {};
        // Only the exact five bytes "ready" count; any other output leaves running false for
        // isRunning to report.
        running = process.readProcessOutput (ready, 5) == 5 && juce::String (ready, 5) == "ready";
    }
}

UpdateServer::~UpdateServer()
{
    process.kill();
    process.waitForProcessToFinish (5000);
}

bool UpdateServer::isRunning() const
{
    return running;
}

void UpdateServer::release() const
{
    // With a log named "server.log" this creates "server.log.release", the same name the unload
    // probe writes.
    logFile.withFileExtension (".log.release").create();
}

juce::StringArray UpdateServer::getLog() const
{
    juce::StringArray lines;
    // The whole file is read again each time; empty lines, such as the one after the last line
    // feed, are dropped.
    lines.addLines (logFile.loadFileAsString());
    lines.removeEmptyStrings();
    return lines;
}

bool UpdateServer::waitForLogLine (const juce::String& line, int timeoutMs) const
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    // Compares whole lines, polling every 10 ms until the deadline.
    while (! getLog().contains (line))
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;

        juce::Thread::sleep (10);
    }

    return true;
}

//==============================================================================
UnansweredNameLookups::UnansweredNameLookups()
{
    // A folder per object, so that two of them do not share files.
    const auto folder = testFolder.getNonexistentChildFile ("lookups", {});
    const auto hosts = folder.getChildFile ("hosts");
    const auto resolver = folder.getChildFile ("resolv.conf");
    logFile = folder.getChildFile ("lookups.log");

    // The hosts file lacks the maker's host, so its lookup goes to the only name server, the
    // silent one on port 53. On any failure active stays false.
    if (! folder.createDirectory() || ! hosts.replaceWithText ("127.0.0.1 localhost\n::1 localhost\n", false, false, "\n") || ! resolver.replaceWithText ("nameserver 127.0.0.1\noptions timeout:30 attempts:1\n", false, false, "\n"))
        return;

    if (! nameServer.start ({ QUORVEL_PYTHON, QUORVEL_UPDATE_SERVER, "silent-dns", "53", logFile.getFullPathName() }, juce::ChildProcess::wantStdOut))
        return;

    char ready[6] = {};

    // The same ready handshake as UpdateServer.
    if (nameServer.readProcessOutput (ready, 5) != 5 || juce::String (ready, 5) != "ready")
        return;

    // Over the test environment's own files, which come back when these go.
    if (bindMount (resolver, "/etc/resolv.conf").isNotEmpty())
        return;

    // Undoes the first mount, so that a failure leaves both files as they were.
    if (bindMount (hosts, "/etc/hosts").isNotEmpty())
    {
        ::umount ("/etc/resolv.conf");
        return;
    }

    // Set only when both mounts are in place; the destructor relies on it.
    active = true;
}

UnansweredNameLookups::~UnansweredNameLookups()
{
    // Unmounts in the reverse order, which uncovers the test environment's own files.
    if (active)
    {
        ::umount ("/etc/hosts");
        ::umount ("/etc/resolv.conf");
    }

    nameServer.kill();
    nameServer.waitForProcessToFinish (5000);
}

//==============================================================================
ScopedEnvironmentVariable::ScopedEnvironmentVariable (const char* variableName, const char* value)
    : name (variableName)
    , hadValue (std::getenv (variableName) != nullptr)
{
    // Copied before setenv below, which may change the text that getenv pointed to.
    if (hadValue)
        previous = std::getenv (variableName);

    // A null value removes the variable, as the snapshot test does with LC_ALL.
    if (value != nullptr)
        ::setenv (variableName, value, 1);
    else
        ::unsetenv (variableName);
}

ScopedEnvironmentVariable::ScopedEnvironmentVariable (const char* variableName, const juce::String& value)
    : ScopedEnvironmentVariable (variableName, value.toRawUTF8())
{
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
{
    // Puts back the earlier value, or removes a variable that was not set before.
    if (hadValue)
        ::setenv (name.toRawUTF8(), previous.toRawUTF8(), 1);
    else
        ::unsetenv (name.toRawUTF8());
}

//==============================================================================
BrowserLaunches::BrowserLaunches()
    : folder (testFolder.getNonexistentChildFile ("browser", {}))
    , record (folder.getChildFile ("launches.txt"))
    , path ("PATH", folder.getFullPathName() + ":" + juce::SystemStats::getEnvironmentVariable ("PATH", {}))
{
    // PATH already names this folder; it only has to exist by the time something looks up
    // xdg-open.
    folder.createDirectory();
    const auto script = folder.getChildFile ("xdg-open");
    // The script appends its first argument, one line per launch, to the record.
    script.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record.getFullPathName() + "'\n", false, false, "\n");
    // Without execute permission the PATH lookup would pass it by.
    script.setExecutePermission (true);
}

BrowserLaunches::~BrowserLaunches()
{
    // The path member then restores PATH as it is destroyed, after this body.
    folder.deleteRecursively();
}

juce::StringArray BrowserLaunches::get() const
{
    juce::StringArray lines;
    // No launch means no record file, and so an empty list.
    lines.addLines (record.loadFileAsString());
    lines.removeEmptyStrings();
    return lines;
}
} // namespace quorvel_test
