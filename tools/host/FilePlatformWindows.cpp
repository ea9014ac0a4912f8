#include "FilePlatform.h"

#include <windows.h>

#include <atomic>

// A console event arrives on a thread of its own while the writer goes on: it only asks the
// writer to stop, and the writer removes its file as after any other failure.
namespace FilePlatform
{
namespace
{
std::atomic<bool> guarding { false };
std::atomic<bool> requested { false };

BOOL WINAPI onConsoleEvent (DWORD type)
{
    if (! guarding)
        return FALSE; // nothing to remove: the default handling ends the process

    requested = true;

    // After these the process ends as soon as the handler returns: give the writer time to stop.
    if (type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT)
        for (int i = 0; i < 40 && guarding; ++i)
            Sleep (100);

    return TRUE;
}

struct FileIdentity
{
    bool valid = false;
    BY_HANDLE_FILE_INFORMATION info {};
};

FileIdentity identify (const juce::File& file)
{
    FileIdentity identity;
    const auto handle = CreateFileW (file.getFullPathName().toWideCharPointer(), 0,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);

    if (handle != INVALID_HANDLE_VALUE)
    {
        identity.valid = GetFileInformationByHandle (handle, &identity.info) != 0;
        CloseHandle (handle);
    }

    return identity;
}
} // namespace

bool sameFile (const juce::File& a, const juce::File& b)
{
    const auto first = identify (a);
    const auto second = identify (b);

    return first.valid && second.valid && first.info.dwVolumeSerialNumber == second.info.dwVolumeSerialNumber && first.info.nFileIndexHigh == second.info.nFileIndexHigh && first.info.nFileIndexLow == second.info.nFileIndexLow;
}

bool guardTemporary (const juce::File&)
{
    static const bool installed = SetConsoleCtrlHandler (onConsoleEvent, TRUE) != 0;
    juce::ignoreUnused (installed);
    requested = false;
    guarding = true;
    return true;
}

void forgetTemporary()
{
    guarding = false;
}

bool interruptionRequested()
{
    return requested;
}

// The writer asks for interruptions only between blocks, never while it replaces the output.
ScopedHold::ScopedHold()
{
}

ScopedHold::~ScopedHold()
{
}
} // namespace FilePlatform
