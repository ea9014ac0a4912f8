#include "OutputFile.h"

#include "FilePlatform.h"

// The framework's writers write their final header in their destructors, and its file stream
// reports a write that fills the disk only through the write's own result, or not at all when
// its buffer is flushed later: so the stream is unbuffered, and every write's result is kept
// here, where the writers' destructors cannot lose it.
class OutputFile::CheckedStream : public juce::OutputStream
{
public:
    CheckedStream (juce::FileOutputStream& fileToUse, bool& failedFlag)
        : file (fileToUse)
        , failed (failedFlag)
    {
    }

    void flush() override
    {
        // The file is brought to the disk once, when it is complete.
    }

    bool setPosition (juce::int64 position) override
    {
        return check (file.setPosition (position));
    }

    juce::int64 getPosition() override
    {
        return file.getPosition();
    }

    bool write (const void* data, size_t numBytes) override
    {
        const auto start = file.getPosition();

        if (file.write (data, numBytes))
            return true;

        // A write that fills the disk comes back short without a reason; the rest gives it.
        const auto done = (size_t) (file.getPosition() - start);

        if (done > 0 && done < numBytes)
            file.write (static_cast<const char*> (data) + done, numBytes - done);

        return check (false);
    }

private:
    bool check (bool ok)
    {
        failed = failed || ! ok;
        return ok;
    }

    juce::FileOutputStream& file;
    bool& failed;
};

OutputFile::OutputFile (const juce::File& targetFile)
    : target (targetFile)
    , temporary (targetFile)
{
}

OutputFile::~OutputFile()
{
    file.reset();

    // Removed before the interruption stops guarding it.
    if (guarded)
    {
        temporary.deleteTemporaryFile();
        FilePlatform::forgetTemporary();
    }
}

juce::String OutputFile::failure (const juce::String& reason) const
{
    return "cannot write " + target.getFullPathName() + (reason.isEmpty() ? juce::String() : ": " + reason) + (target.existsAsFile() ? " (the old file is left as it was)" : "");
}

bool OutputFile::open (juce::String& error)
{
    if (! FilePlatform::guardTemporary (temporary.getFile()))
    {
        error = failure ("its path is too long");
        return false;
    }

    guarded = true;
    file = std::make_unique<juce::FileOutputStream> (temporary.getFile(), 0);

    if (! file->openedOk())
    {
        error = failure (file->getStatus().getErrorMessage());
        file.reset();
        return false;
    }

    return true;
}

std::unique_ptr<juce::OutputStream> OutputFile::makeStream()
{
    jassert (file != nullptr);
    return std::make_unique<CheckedStream> (*file, failed);
}

bool OutputFile::commit (juce::String& error)
{
    if (file == nullptr)
    {
        error = failure ({});
        return false;
    }

    file->flush(); // to the disk, which also reports what only shows at that point
    const auto status = file->getStatus();
    file.reset();

    if (failed || ! status.wasOk())
    {
        error = failure (status.wasOk() ? "the disk is full or a write failed" : status.getErrorMessage());
        return false;
    }

    FilePlatform::ScopedHold hold;

    if (! temporary.overwriteTargetFileWithTemporary())
    {
        error = failure ("cannot replace it");
        return false;
    }

    FilePlatform::forgetTemporary();
    guarded = false;
    return true;
}

juce::String OutputFile::describeFailure() const
{
    const auto status = file != nullptr ? file->getStatus() : juce::Result::ok();
    return failure (status.wasOk() ? "the disk is full or a write failed" : status.getErrorMessage());
}

bool OutputFile::replaceWithData (const juce::File& target, const void* data, size_t size, juce::String& error)
{
    OutputFile output (target);

    if (! output.open (error))
        return false;

    output.makeStream()->write (data, size);
    return output.commit (error);
}
