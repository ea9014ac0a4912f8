/*
 * Checks WAV and AIFF headers before the framework's reader sees the file. inspect() dispatches by
 * format name to inspectWav or inspectAiff. Each walks the chunks, fills a Layout with channels,
 * bits, rate, frame count and where the samples start, and writes a plain replacement header of
 * those checked fields into Layout::header; each failure leaves its reason in error. SplicedStream
 * then presents that header followed by only the file's sample bytes as one stream, so the reader
 * never sees the original header or any other chunk.
 */
#include "FileHeaders.h"

#include <cmath>

namespace FileHeaders
{
namespace
{
// A chunk identifier as the framework's readers compare them: the four bytes read little-endian.
constexpr juce::uint32 chunkId (const char (&name)[5])
{
    // A four-byte identifier read with readInt compares equal to chunkId of the same characters;
    // the AIFF code reads its identifiers this way too.
    return (juce::uint32) (juce::uint8) name[0] | ((juce::uint32) (juce::uint8) name[1] << 8) | ((juce::uint32) (juce::uint8) name[2] << 16) | ((juce::uint32) (juce::uint8) name[3] << 24);
}

juce::String printable (juce::uint32 id)
{
    juce::String name;

    for (int i = 0; i < 4; ++i)
    {
        // Bytes outside printable ASCII show as '?', so a damaged identifier adds no control
        // characters to the message.
        const auto c = (juce::juce_wchar) ((id >> (8 * i)) & 0xff);
        name << (c >= ' ' && c <= '~' ? juce::String::charToString (c) : juce::String ("?"));
    }

    return name;
}

bool notReadable (const juce::String& formatName, const juce::String& reason, juce::String& error)
{
    error = "is not a " + formatName + " that can be read" + (reason.isEmpty() ? juce::String() : " (" + reason + ")");
    return false;
}

bool shorterThanItsHeader (juce::int64 announced, juce::int64 held, juce::String& error)
{
    // In AIFF, held is negative when the sample offset points past the chunk, and it is then shown
    // as 0.
    error = "is shorter than its header says: the header announces " + juce::String (announced) + " bytes of samples and the file holds " + juce::String (juce::jmax ((juce::int64) 0, held));
    return false;
}

bool unreadableSamples (int bits, bool floatingPoint, juce::String& error)
{
    error = "has " + juce::String (bits) + "-bit " + (floatingPoint ? "floating-point" : "integer") + " samples; the console host reads 8-, 16-, 24- and 32-bit integers and 32-bit floating point";
    return false;
}

bool integerBits (int bits)
{
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// What holds for every type: the channel count and the sample rate.
bool checkChannelsAndRate (const Layout& layout, juce::String& error)
{
    if (layout.numChannels < 1)
    {
        error = "has no channels";
        return false;
    }

    if (layout.numChannels > maximumChannels)
    {
        error = "has " + juce::String (layout.numChannels) + " channels; the console host reads files of 1 to " + juce::String (maximumChannels) + " channels";
        return false;
    }

    // The range test is negated so that a NaN rate, for which both comparisons are false, is
    // rejected as well.
    if (! (layout.sampleRate >= 1.0 && layout.sampleRate <= maximumSampleRate))
    {
        // A whole rate prints without decimals, as 44100 rather than 44100.0. The 1e18 bound keeps
        // the int64 cast in range, and a NaN or fractional rate prints as a double.
        const auto rate = layout.sampleRate == std::floor (layout.sampleRate) && std::abs (layout.sampleRate) < 1.0e18
                              ? juce::String ((juce::int64) layout.sampleRate)
                              : juce::String (layout.sampleRate);
        error = "has a sample rate of " + rate + " Hz; the console host takes 1 to " + juce::String ((int) maximumSampleRate) + " Hz";
        return false;
    }

    return true;
}

//==============================================================================
bool inspectWav (juce::InputStream& in, Layout& layout, juce::String& error)
{
    const juce::String type ("WAV file");
    const auto fileSize = in.getTotalLength();
    in.setPosition (0);
    const auto riff = (juce::uint32) in.readInt();
    // The RIFF size field is skipped; chunks are walked against the real file length instead.
    in.readInt();
    const auto wave = (juce::uint32) in.readInt();

    if (fileSize < 12 || (riff != chunkId ("RIFF") && riff != chunkId ("RF64")) || wave != chunkId ("WAVE"))
        return notReadable (type, {}, error);

    const bool rf64 = riff == chunkId ("RF64");
    juce::int64 ds64DataLength = -1, dataStart = 0, dataLength = 0;
    juce::MemoryBlock format;
    bool haveData = false;

    // Only the format and the samples are taken: every other chunk stays unread.
    for (juce::int64 position = 12; position + 8 <= fileSize && (format.isEmpty() || ! haveData);)
    {
        // The walk stops once the format and the data chunk have both been found, or when fewer
        // than 8 bytes are left for a chunk header, so later chunks are never looked at.
        in.setPosition (position);
        const auto id = (juce::uint32) in.readInt();
        // The 32-bit length is read unsigned and widened to 64 bits, so 0xffffffff stays
        // 4294967295 and body + length cannot overflow.
        auto length = (juce::int64) (juce::uint32) in.readInt();
        const auto body = position + 8;

        // The data chunk is handled before the general past-the-end test so that an RF64
        // placeholder length can first be replaced by the ds64 size. That works only if ds64 came
        // earlier; otherwise the placeholder stays and fails unless the file really is that long.
        if (id == chunkId ("data"))
        {
            if (rf64 && length == 0xffffffff && ds64DataLength >= 0)
                length = ds64DataLength;

            if (body + length > fileSize)
                return shorterThanItsHeader (length, fileSize - body, error);

            haveData = true;
            dataStart = body;
            dataLength = length;
        }
        else if (body + length > fileSize)
        {
            return notReadable (type, "its \"" + printable (id) + "\" chunk runs past the end of the file", error);
        }
        else if (id == chunkId ("ds64") && rf64)
        {
            if (length < 28)
                return notReadable (type, "its ds64 chunk is too short", error);

            // The ds64 body begins with the 64-bit RIFF size and then the 64-bit data size; only
            // the data size is kept.
            in.readInt64();
            ds64DataLength = in.readInt64();
        }
        else if (id == chunkId ("fmt "))
        {
            // The plain format has 16 bytes, the extensible one 40; the reader reads no more.
            const auto formatTag = (juce::uint16) in.readShort();
            const auto used = formatTag == 0xfffe ? 40 : 16;

            if (length < used)
                return notReadable (type, "its format chunk is too short", error);

            format.setSize ((size_t) used);
            // The format tag has already been read, so this rewinds to the chunk body to copy from
            // the tag onward.
            in.setPosition (body);
            in.read (format.getData(), used);
        }

        // Chunks are padded to an even length. A 13-byte chunk at position 12 moves position to 12
        // + 8 + 13 + 1 = 34.
        position = body + length + (length & 1);
    }

    if (format.isEmpty())
        return notReadable (type, "it has no format chunk", error);

    if (! haveData)
        return notReadable (type, "it has no data chunk", error);

    // The fields are read in order: tag, channels and rate, then 6 bytes of byte rate and block
    // align. Those 6 bytes are ignored, since the frame size is recomputed from channels and bits.
    juce::MemoryInputStream fields (format, false);
    auto encoding = (juce::uint32) (juce::uint16) fields.readShort();
    layout.numChannels = (juce::uint16) fields.readShort();
    layout.sampleRate = (double) (juce::uint32) fields.readInt();
    fields.skipNextBytes (6);
    layout.bitsPerSample = (juce::uint16) fields.readShort();

    if (encoding == 0xfffe)
    {
        // The sub-format's identifier: the encoding, then the fixed tail of the standard ones.
        static const juce::uint8 standardTail[] = { 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };
        // This skips the extension size, valid bits and channel mask (2 + 2 + 4 bytes) to reach
        // the sub-format identifier. A sub-format whose tail is not the standard one keeps 0xfffe
        // and is rejected below.
        fields.skipNextBytes (8);
        const auto subFormat = (juce::uint32) fields.readInt();
        juce::uint8 tail[sizeof (standardTail)] = {};
        fields.read (tail, sizeof (tail));
        encoding = std::memcmp (tail, standardTail, sizeof (tail)) == 0 ? subFormat : 0xfffe;
    }

    // Only integer PCM (1) and IEEE floating point (3) pass.
    if (encoding != 1 && encoding != 3)
    {
        error = "is a WAV file of an encoding that the console host does not read (format 0x" + juce::String::toHexString ((int) encoding).paddedLeft ('0', 4) + "); it reads integer and floating-point samples";
        return false;
    }

    layout.floatingPoint = encoding == 3;

    if (layout.floatingPoint ? layout.bitsPerSample != 32 : ! integerBits (layout.bitsPerSample))
        return unreadableSamples (layout.bitsPerSample, layout.floatingPoint, error);

    if (! checkChannelsAndRate (layout, error))
        return false;

    // The bits and channel checks come first, so bytesPerFrame is at least 1 here. A trailing
    // partial frame is dropped: 1001 data bytes of 16-bit stereo, at 4 bytes a frame, give 250
    // frames.
    layout.numFrames = dataLength / layout.bytesPerFrame();
    layout.dataStart = dataStart;

    // The plain header: RIFF, or RF64 where the samples need sizes of more than 32 bits.
    const auto dataBytes = layout.numFrames * layout.bytesPerFrame();
    const auto formatSize = (int) format.getSize();
    // The 28 bytes are the RIFF, fmt and data chunk headers, and RF64 adds a 36-byte ds64 chunk,
    // so a 16-byte format gives a 44-byte plain header. The margin below 4 GB leaves room in
    // riffSize for the header on top of the samples.
    const bool large = dataBytes > 0xffffff00LL;
    const auto headerSize = (large ? 64 : 28) + formatSize;
    const auto riffSize = headerSize + dataBytes - 8;
    juce::MemoryOutputStream header (layout.header, false);
    header.write (large ? "RF64" : "RIFF", 4);
    // RF64 writes -1 in the 32-bit size fields and puts the real sizes in ds64, whose last field,
    // the table length, is 0.
    header.writeInt (large ? -1 : (int) (juce::uint32) riffSize);
    header.write ("WAVE", 4);

    if (large)
    {
        header.write ("ds64", 4);
        header.writeInt (28);
        header.writeInt64 (riffSize);
        header.writeInt64 (dataBytes);
        header.writeInt64 (layout.numFrames);
        header.writeInt (0);
    }

    header.write ("fmt ", 4);
    header.writeInt (formatSize);
    header.write (format.getData(), format.getSize());
    header.write ("data", 4);
    // The header ends with the data chunk's size field, so the file's first sample byte follows it
    // directly in SplicedStream.
    header.writeInt (large ? -1 : (int) (juce::uint32) dataBytes);
    return true;
}

//==============================================================================
bool inspectAiff (juce::InputStream& in, Layout& layout, juce::String& error)
{
    const juce::String type ("AIFF file");
    const auto fileSize = in.getTotalLength();
    in.setPosition (0);
    const auto form = (juce::uint32) in.readInt();
    // As with WAV, the FORM size is ignored in favour of the real file length.
    in.readInt();
    const auto aiffType = (juce::uint32) in.readInt();

    if (fileSize < 12 || form != chunkId ("FORM") || (aiffType != chunkId ("AIFF") && aiffType != chunkId ("AIFC")))
        return notReadable (type, {}, error);

    bool haveCommon = false, haveSound = false;
    juce::uint32 numFrames = 0, compression = chunkId ("NONE");
    juce::uint8 rate[10] = {};
    juce::int64 soundStart = 0, soundHeld = 0;

    // The walk stops once both the common chunk and the sound chunk have been found.
    for (juce::int64 position = 12; position + 8 <= fileSize && ! (haveCommon && haveSound);)
    {
        in.setPosition (position);
        const auto id = (juce::uint32) in.readInt();
        // Lengths are big-endian, while the identifier stays a little-endian read so that it
        // matches chunkId.
        const auto length = (juce::int64) (juce::uint32) in.readIntBigEndian();
        const auto body = position + 8;

        // The sound chunk comes before the past-the-end test because its length may run past a
        // truncated file. How much of it is really there goes into soundHeld and is checked once
        // the frame count is known.
        if (id == chunkId ("SSND"))
        {
            // The samples follow an offset and a block size; whether they are all there is
            // known once the common chunk has said how many there are.
            const auto offset = (juce::int64) (juce::uint32) in.readIntBigEndian();
            // A chunk shorter than 8 bytes has no room for the offset and block size, so it does
            // not count as sound data.
            haveSound = length >= 8;
            // The 8 bytes after the chunk header are the offset and block size; the samples start
            // offset bytes later, and the block size is ignored.
            soundStart = body + 8 + offset;
            soundHeld = juce::jmin (body + length, fileSize) - soundStart;
        }
        else if (body + length > fileSize)
        {
            return notReadable (type, "its \"" + printable (id) + "\" chunk runs past the end of the file", error);
        }
        else if (id == chunkId ("COMM"))
        {
            // The common chunk holds channels (2 bytes), frames (4), bits (2) and the 10-byte
            // rate, 18 bytes in all; AIFC adds the 4-byte compression type.
            if (length < 18)
                return notReadable (type, "its common chunk is too short", error);

            haveCommon = true;
            layout.numChannels = (juce::uint16) in.readShortBigEndian();
            numFrames = (juce::uint32) in.readIntBigEndian();
            layout.bitsPerSample = (juce::uint16) in.readShortBigEndian();
            in.read (rate, sizeof (rate));

            if (aiffType == chunkId ("AIFC"))
            {
                if (length < 22)
                    return notReadable (type, "its common chunk is too short", error);

                compression = (juce::uint32) in.readInt();
            }
        }

        position = body + length + (length & 1);
    }

    if (! haveCommon)
        return notReadable (type, "it has no common chunk", error);

    // A file of no frames may go without its sound data chunk.
    if (! haveSound && numFrames != 0)
        return notReadable (type, "it has no sound data chunk", error);

    // The rate is an 80-bit extended-precision number.
    const int exponent = (((rate[0] & 0x7f) << 8) | rate[1]) - 16383;
    // The 64-bit mantissa carries an explicit integer bit, so the value is mantissa × 2^(exponent
    // − 63). For example, 44100 is stored as mantissa 0xAC44 << 48 with exponent 15, giving 0xAC44
    // × 2^0 = 44100.
    juce::uint64 mantissa = 0;

    for (int i = 2; i < 10; ++i)
        mantissa = (mantissa << 8) | rate[i];

    // A set sign bit becomes -1, which the rate check rejects. The clamp keeps ldexp's exponent
    // bounded, so absurd values come out as 0 or infinity and are rejected there too.
    layout.sampleRate = (rate[0] & 0x80) != 0 ? -1.0 : std::ldexp ((double) mantissa, juce::jlimit (-2000, 2000, exponent - 63));

    // 'sowt' means little-endian integers, while 'NONE' and 'twos' mean big-endian integers.
    if (compression == chunkId ("fl32") || compression == chunkId ("FL32"))
        layout.floatingPoint = true;
    else if (compression != chunkId ("NONE") && compression != chunkId ("twos") && compression != chunkId ("sowt"))
    {
        error = "is an AIFF file of an encoding that the console host does not read (\"" + printable (compression) + "\"); it reads integer and floating-point samples";
        return false;
    }

    if (layout.floatingPoint ? layout.bitsPerSample != 32 : ! integerBits (layout.bitsPerSample))
        return unreadableSamples (layout.bitsPerSample, layout.floatingPoint, error);

    if (! checkChannelsAndRate (layout, error))
        return false;

    layout.numFrames = numFrames;
    layout.dataStart = soundStart;
    const auto dataBytes = layout.numFrames * layout.bytesPerFrame();

    // This can only be checked now that the frame count is known. A file with no frames and no
    // sound chunk has soundHeld 0 and passes.
    if (dataBytes > soundHeld)
        return shorterThanItsHeader (dataBytes, soundHeld, error);

    // The framework's AIFF reader takes the sizes for signed 32-bit numbers.
    if (dataBytes > 0x7fffff00LL)
    {
        error = "holds more than the 2 GB of samples that the framework's AIFF reader takes";
        return false;
    }

    // The plain header: the same common chunk, compressed only where the samples are little-endian or floats.
    const bool named = compression != chunkId ("NONE") && compression != chunkId ("twos");
    const int commonSize = named ? 22 : 18;
    // The header is FORM 12 bytes, the COMM header 8 plus its body, and SSND 8 plus 8 for offset
    // and block size: 54 bytes for AIFF and 58 for AIFC.
    const auto headerSize = 12 + 8 + commonSize + 16;
    juce::MemoryOutputStream header (layout.header, false);
    header.write ("FORM", 4);
    header.writeIntBigEndian ((int) (headerSize + dataBytes - 8));
    header.write (named ? "AIFC" : "AIFF", 4);
    header.write ("COMM", 4);
    header.writeIntBigEndian (commonSize);
    header.writeShortBigEndian ((short) layout.numChannels);
    header.writeIntBigEndian ((int) numFrames);
    header.writeShortBigEndian ((short) layout.bitsPerSample);
    // The 10 rate bytes are copied unchanged, so the reader decodes the same rate that was
    // checked.
    header.write (rate, sizeof (rate));

    if (named)
        header.writeInt ((int) compression);

    header.write ("SSND", 4);
    header.writeIntBigEndian ((int) (8 + dataBytes));
    // With offset and block size both 0, the samples follow immediately.
    header.writeIntBigEndian (0);
    header.writeIntBigEndian (0);
    return true;
}
} // namespace

bool hasOwnCheck (const juce::String& formatName)
{
    return formatName == "WAV file" || formatName == "AIFF file";
}

bool inspect (const juce::String& formatName, juce::InputStream& file, Layout& layout, juce::String& error)
{
    // The layout is reset so that no field from an earlier call survives a failure partway
    // through.
    layout = {};

    if (formatName == "WAV file")
        return inspectWav (file, layout, error);

    if (formatName == "AIFF file")
        return inspectAiff (file, layout, error);

    // Any other format name is reported as not readable.
    return notReadable (formatName, {}, error);
}

//==============================================================================
SplicedStream::SplicedStream (const Layout& layout, std::unique_ptr<juce::InputStream> fileToUse)
    : header (layout.header)
    , file (std::move (fileToUse))
    , dataStart (layout.dataStart)
    , dataLength (layout.numFrames * layout.bytesPerFrame())
{
}

// The length is the plain header plus exactly numFrames whole frames, not the file's length, so
// trailing chunks and partial frames are never reached.
juce::int64 SplicedStream::getTotalLength()
{
    return (juce::int64) header.getSize() + dataLength;
}

bool SplicedStream::isExhausted()
{
    return position >= getTotalLength();
}

juce::int64 SplicedStream::getPosition()
{
    return position;
}

bool SplicedStream::setPosition (juce::int64 newPosition)
{
    // A position outside the stream is clamped rather than refused, so a seek always succeeds.
    position = juce::jlimit ((juce::int64) 0, getTotalLength(), newPosition);
    return true;
}

int SplicedStream::read (void* destination, int numBytes)
{
    auto* out = static_cast<char*> (destination);
    const auto headerSize = (juce::int64) header.getSize();
    int done = 0;

    // A read may span both parts. For example, with a 44-byte header, position 40 and 10 bytes
    // wanted, 4 bytes come from the header in memory and 6 from the file starting at dataStart.
    if (numBytes > 0 && position < headerSize)
    {
        const auto n = (int) juce::jmin ((juce::int64) numBytes, headerSize - position);
        std::memcpy (out, static_cast<const char*> (header.getData()) + position, (size_t) n);
        done += n;
        position += n;
    }

    const auto wanted = (int) juce::jmin ((juce::int64) (numBytes - done), getTotalLength() - position);

    if (wanted > 0)
    {
        int got = 0;

        // A failed seek or a short read marks the stream as ended early. The position advances
        // only by what was actually read, and a negative read result counts as 0.
        if (file->setPosition (dataStart + position - headerSize))
            got = juce::jmax (0, file->read (out + done, wanted));

        shortRead = shortRead || got < wanted;
        done += got;
        position += got;
    }

    return done;
}
} // namespace FileHeaders
