#pragma once

#include <JuceHeader.h>

/** What the console host's output files need of the operating system (POSIX, or Windows): the
    identity of a file behind its links, and the removal of a half-written file when the user
    interrupts the host. */
namespace FilePlatform
{
/** Whether both name the same existing file, through symbolic and hard links alike. */
bool sameFile (const juce::File& a, const juce::File& b);

/** Until forgetTemporary(), an interruption removes this file: on POSIX, SIGINT, SIGTERM and
    SIGHUP remove it and end the process by the same signal; on Windows, Ctrl-C, Ctrl-Break and
    the console closing make interruptionRequested() true for the writer to stop. One file at a
    time. False if the path is too long to keep for the signal handler. */
bool guardTemporary (const juce::File& file);
void forgetTemporary();

/** True once an interruption waits for the writer to stop and remove its file (Windows only:
    on POSIX the signal handler does that itself). */
bool interruptionRequested();

/** Holds interruptions back while it lives, so that the output is either replaced and the
    temporary file forgotten, or neither. */
class ScopedHold
{
public:
    ScopedHold();
    ~ScopedHold();

private:
    JUCE_DECLARE_NON_COPYABLE (ScopedHold)
};
} // namespace FilePlatform
