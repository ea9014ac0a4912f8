#pragma once

#include <JuceHeader.h>

#include <vector>

/** A WAV reader and writer of the tests' own, so that what the console host reads and writes is
    checked by other code than the framework's: 16- and 24-bit integers and 32-bit floats. */
namespace WavFile
{
struct Contents
{
    int sampleRate = 0;
    int bitsPerSample = 0; // 32 means floating point
    juce::AudioBuffer<double> signal;

    /** The smallest step of an integer format, as a sample value. */
    double step() const
    {
        return bitsPerSample == 32 ? 0.0 : 1.0 / (double) (1 << (bitsPerSample - 1));
    }
};

/** Every sample as the nearest value that the format holds exactly, as integers read back. */
inline void quantise (Contents& contents)
{
    const auto step = contents.step();

    for (int channel = 0; channel < contents.signal.getNumChannels(); ++channel)
        for (int i = 0; i < contents.signal.getNumSamples(); ++i)
        {
            const auto x = contents.signal.getSample (channel, i);
            contents.signal.setSample (channel, i, step > 0.0 ? juce::jlimit (-1.0, 1.0 - step, std::round (x / step) * step) : (double) (float) x);
        }
}

/** The samples alone, interleaved, little-endian, as a WAV file's data chunk holds them. */
inline juce::MemoryBlock sampleBytes (const Contents& contents)
{
    const int bytes = contents.bitsPerSample / 8;
    juce::MemoryOutputStream out;

    for (int i = 0; i < contents.signal.getNumSamples(); ++i)
        for (int channel = 0; channel < contents.signal.getNumChannels(); ++channel)
        {
            const auto x = contents.signal.getSample (channel, i);

            if (contents.bitsPerSample == 32)
            {
                out.writeFloat ((float) x);
            }
            else
            {
                const auto value = (int) std::lround (x / contents.step());
                out.write (&value, (size_t) bytes); // little-endian, as this machine
            }
        }

    return out.getMemoryBlock();
}

inline juce::MemoryBlock encode (const Contents& contents)
{
    const int numChannels = contents.signal.getNumChannels();
    const int bytes = contents.bitsPerSample / 8;
    const auto dataSize = (int) (contents.signal.getNumSamples() * numChannels * bytes);
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    out.writeInt (36 + dataSize);
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (contents.bitsPerSample == 32 ? 3 : 1);
    out.writeShort ((short) numChannels);
    out.writeInt (contents.sampleRate);
    out.writeInt (contents.sampleRate * numChannels * bytes);
    out.writeShort ((short) (numChannels * bytes));
    out.writeShort ((short) contents.bitsPerSample);
    out.write ("data", 4);
    out.writeInt (dataSize);
    out << sampleBytes (contents);
    return out.getMemoryBlock();
}

//==============================================================================
/** Files that no writer would make: chunks in any order with any size fields, in the RIFF
    layout (little-endian sizes) or the AIFF one (big-endian). */
struct Chunk
{
    const char* id;
    juce::MemoryBlock body;
    juce::int64 declaredSize = -1; // the body's own size where negative
};

inline juce::MemoryBlock container (const char* form, const char* type, const std::vector<Chunk>& chunks, bool bigEndian = false)
{
    const auto writeSize = [bigEndian] (juce::MemoryOutputStream& out, juce::int64 size)
    {
        if (bigEndian)
            out.writeIntBigEndian ((int) (juce::uint32) size);
        else
            out.writeInt ((int) (juce::uint32) size);
    };

    juce::MemoryOutputStream body;

    for (const auto& chunk : chunks)
    {
        body.write (chunk.id, 4);
        writeSize (body, chunk.declaredSize >= 0 ? chunk.declaredSize : (juce::int64) chunk.body.getSize());
        body << chunk.body;

        if ((chunk.body.getSize() & 1) != 0)
            body.writeByte (0);
    }

    juce::MemoryOutputStream out;
    out.write (form, 4);
    writeSize (out, 4 + (juce::int64) body.getDataSize());
    out.write (type, 4);
    out << body.getMemoryBlock();
    return out.getMemoryBlock();
}

/** A plain or extensible WAV format chunk's body with these fields, whatever they say. */
inline juce::MemoryBlock formatChunk (int formatTag, int numChannels, int sampleRate, int bitsPerSample, int subFormat = 0)
{
    juce::MemoryOutputStream out;
    out.writeShort ((short) formatTag);
    out.writeShort ((short) numChannels);
    out.writeInt (sampleRate);
    out.writeInt ((int) (juce::uint32) ((juce::int64) sampleRate * numChannels * bitsPerSample / 8));
    out.writeShort ((short) (numChannels * bitsPerSample / 8));
    out.writeShort ((short) bitsPerSample);

    if (formatTag == 0xfffe)
    {
        const juce::uint8 tail[] = { 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };
        out.writeShort (22);
        out.writeShort ((short) bitsPerSample);
        out.writeInt (numChannels == 2 ? 3 : 4); // front left and right, or centre
        out.writeInt (subFormat);
        out.write (tail, sizeof (tail));
    }

    return out.getMemoryBlock();
}

/** False for anything but a plain or extensible WAV of the formats above. */
inline bool decode (const juce::MemoryBlock& block, Contents& contents)
{
    juce::MemoryInputStream in (block, false);
    char tag[5] = {};

    if (in.read (tag, 4) != 4 || juce::String (tag) != "RIFF")
        return false;

    in.readInt();

    if (in.read (tag, 4) != 4 || juce::String (tag) != "WAVE")
        return false;

    int format = 0, numChannels = 0;

    while (in.read (tag, 4) == 4)
    {
        const auto size = (juce::int64) (juce::uint32) in.readInt();
        const auto next = in.getPosition() + size + (size & 1);

        if (juce::String (tag) == "fmt ")
        {
            format = (juce::uint16) in.readShort();
            numChannels = in.readShort();
            contents.sampleRate = in.readInt();
            in.skipNextBytes (6);
            contents.bitsPerSample = in.readShort();

            if (format == 0xfffe && size >= 26)
            {
                in.skipNextBytes (8);
                format = (juce::uint16) in.readShort();
            }
        }
        else if (juce::String (tag) == "data")
        {
            const int bytes = contents.bitsPerSample / 8;
            const bool valid = numChannels > 0 && ((format == 3 && bytes == 4) || (format == 1 && (bytes == 2 || bytes == 3)));

            if (! valid || next > (juce::int64) block.getSize() + 1)
                return false;

            const auto numSamples = (int) (size / (numChannels * bytes));
            contents.signal.setSize (numChannels, numSamples);

            for (int i = 0; i < numSamples; ++i)
                for (int channel = 0; channel < numChannels; ++channel)
                {
                    if (format == 3)
                    {
                        contents.signal.setSample (channel, i, in.readFloat());
                    }
                    else
                    {
                        unsigned char raw[4] = {};
                        in.read (raw, bytes);
                        juce::uint32 bits = 0;

                        for (int b = 0; b < bytes; ++b)
                            bits |= (juce::uint32) raw[b] << (8 * b);

                        const auto value = (juce::int32) (bits << (32 - 8 * bytes)) >> (32 - 8 * bytes);
                        contents.signal.setSample (channel, i, value * contents.step());
                    }
                }

            return true;
        }

        in.setPosition (next);
    }

    return false;
}
} // namespace WavFile
