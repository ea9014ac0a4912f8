#pragma once

#include <JuceHeader.h>

/** The WAV and AIFF headers as the console host reads them before the framework's reader sees
    the file. That reader trusts what the header says (it takes the channel count for a signed
    number, loops for ever on a frame larger than its buffer, divides by a frame of no bytes,
    pads a file shorter than its header with silence and reads samples it has no conversion
    for), so the header is checked here first, and the framework's reader is then given a plain
    header of the checked fields followed by the samples, and nothing else of the file.
*/
namespace FileHeaders
{
/** The most channels a file may have, whatever the plug-in takes: the framework's readers read
    a frame at a time into a buffer of 5760 bytes and take the count for a signed 16-bit number. */
constexpr int maximumChannels = 256;

/** The sample rates taken, in hertz: the highest that audio interfaces run at. */
constexpr double maximumSampleRate = 768000.0;

struct Layout
{
    int numChannels = 0;
    int bitsPerSample = 0;
    bool floatingPoint = false;
    double sampleRate = 0.0;
    juce::int64 numFrames = 0;
    juce::int64 dataStart = 0; // where the samples begin in the file
    juce::MemoryBlock header;  // a plain header of the file's type for numFrames of these samples

    juce::int64 bytesPerFrame() const
    {
        return (juce::int64) numChannels * bitsPerSample / 8;
    }
};

/** Whether the console host checks headers of this type ("WAV file", "AIFF file") itself. */
bool hasOwnCheck (const juce::String& formatName);

/** Reads and checks the header; false, with the reason after the file's name, for a header the
    console host does not take. */
bool inspect (const juce::String& formatName, juce::InputStream& file, Layout& layout, juce::String& error);

/** The layout's plain header followed by the file's samples, as one stream; a file that holds
    less than the header promised by the time it is read shows as endedEarly(). */
class SplicedStream : public juce::InputStream
{
public:
    SplicedStream (const Layout& layout, std::unique_ptr<juce::InputStream> file);

    juce::int64 getTotalLength() override;
    bool isExhausted() override;
    int read (void* destination, int numBytes) override;
    juce::int64 getPosition() override;
    bool setPosition (juce::int64 newPosition) override;

    bool endedEarly() const
    {
        return shortRead;
    }

private:
    juce::MemoryBlock header;
    std::unique_ptr<juce::InputStream> file;
    juce::int64 dataStart, dataLength, position = 0;
    bool shortRead = false;
};
} // namespace FileHeaders
