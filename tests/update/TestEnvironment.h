#pragma once

#include <JuceHeader.h>
#include <QuorvelIdentity.h>

#include <memory>

namespace quorvel_test
{
/** Prepares the process for the update tests, before any thread starts: makes the test
    certificates, moves the process into its own mount and network namespaces, where the maker's
    host name resolves to 127.0.0.1 and the test CA is the only one the TLS library trusts, and
    gives it an Xvfb display of its own, with the window manager's atoms named as the plug-in
    names them when it is loaded. Returns an error text, empty on success.
*/
juce::String enterTestEnvironment();

/** Ends what enterTestEnvironment started. */
void leaveTestEnvironment();

/** The host name and port of the maker's web server, from the plug-in's build setting. */
juce::String getMakerHost();
int getMakerPort();

/** The path that this build's update check asks for, with its version query, and the server's
    log line for its request. */
inline const juce::String updatePath = juce::String ("/quorvel_update.php?v=") + QuorvelIdentity::version;
inline const juce::String requestLine = "received " + updatePath;

//==============================================================================
/** Whether a client has named the atom on the X display (false when it cannot be opened). */
bool displayHasAtom (const char* displayName, const char* atomName);

/** An X server of its own (Xvfb), without a window manager. */
class VirtualDisplay
{
public:
    VirtualDisplay();
    ~VirtualDisplay();

    /** The display's name, such as ":3"; empty when the server did not start. */
    const juce::String& getName() const
    {
        return name;
    }

    /** Whether a client has named the atom on the server. */
    bool hasAtom (const char* atomName) const;

private:
    juce::ChildProcess process;
    juce::String name;

    JUCE_DECLARE_NON_COPYABLE (VirtualDisplay)
};

//==============================================================================
/** The update server of the tests, on the maker's host and port, answering the n-th request with
    the n-th answer (the last one repeats): "200", "202" or "404" at once, "slow" 202 after two
    seconds, "hold" 202 once released, "redirect" a redirection to a place that answers 202,
    "redirects-N" N redirections in a row before 202, "slow-redirects" a redirection every 2.5
    seconds, "http-redirect" a redirection to plain HTTP on port 80, which answers 202. See
    update_server.py.
*/
class UpdateServer
{
public:
    enum class Certificate
    {
        trusted,
        untrusted
    };

    explicit UpdateServer (const juce::StringArray& answers, Certificate certificate = Certificate::trusted);
    ~UpdateServer();

    bool isRunning() const;

    /** The lines of the server's log: "received PATH" and "answered STATUS PATH". */
    juce::StringArray getLog() const;

    /** Lets held answers go. */
    void release() const;

    juce::File getLogFile() const
    {
        return logFile;
    }

    /** Waits until the log holds a line, for at most timeoutMs. */
    bool waitForLogLine (const juce::String& line, int timeoutMs = 10000) const;

private:
    juce::File logFile;
    juce::ChildProcess process;
    bool running = false;

    JUCE_DECLARE_NON_COPYABLE (UpdateServer)
};

/** While it exists, every name lookup but localhost's waits eight seconds for a name server that
    never answers, then fails: the maker's host name is no longer in the hosts file, and the only
    name server is a silent one on this machine.
*/
class UnansweredNameLookups
{
public:
    UnansweredNameLookups();
    ~UnansweredNameLookups();

    bool isActive() const
    {
        return active;
    }

    /** Where the name server writes down the questions it receives. */
    juce::File getLogFile() const
    {
        return logFile;
    }

private:
    juce::File logFile;
    juce::ChildProcess nameServer;
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE (UnansweredNameLookups)
};

/** Sets an environment variable for the life of the object. */
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* name, const char* value);
    ScopedEnvironmentVariable (const char* name, const juce::String& value);
    ~ScopedEnvironmentVariable();

private:
    juce::String name, previous;
    bool hadValue;

    JUCE_DECLARE_NON_COPYABLE (ScopedEnvironmentVariable)
};

//==============================================================================
/** Stands in for the desktop's browser while it exists: an xdg-open first on the PATH that only
    writes down the addresses it is asked to open.
*/
class BrowserLaunches
{
public:
    BrowserLaunches();
    ~BrowserLaunches();

    juce::StringArray get() const;

private:
    juce::File folder, record;
    ScopedEnvironmentVariable path;

    JUCE_DECLARE_NON_COPYABLE (BrowserLaunches)
};

} // namespace quorvel_test
