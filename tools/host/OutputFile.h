#pragma once

#include <JuceHeader.h>

/** An output file written under a temporary name beside it, which takes the output's place
    only once every write, its last header included, has reached the disk. On any failure, and
    when the user interrupts the host, the temporary file goes and an old output stays as it was.
*/
class OutputFile
{
public:
    explicit OutputFile (const juce::File& target);
    ~OutputFile();

    /** Makes the temporary file; false, with the reason, if it cannot. */
    bool open (juce::String& error);

    /** A stream into the temporary file, for a writer to own, that remembers every failed write
        or seek; valid until commit() or the end of this object. */
    std::unique_ptr<juce::OutputStream> makeStream();

    /** Brings the file to the disk and puts it in the output's place; false, with the reason,
        if any write failed, and then the output is left as it was. */
    bool commit (juce::String& error);

    /** Why a write failed, as commit() would say it. */
    juce::String describeFailure() const;

    /** The whole of a small file such as a state block, written the same way. */
    static bool replaceWithData (const juce::File& target, const void* data, size_t size, juce::String& error);

private:
    class CheckedStream;

    juce::String failure (const juce::String& reason) const;

    juce::File target;
    juce::TemporaryFile temporary;
    std::unique_ptr<juce::FileOutputStream> file;
    bool failed = false;
    bool guarded = false;

    JUCE_DECLARE_NON_COPYABLE (OutputFile)
};
