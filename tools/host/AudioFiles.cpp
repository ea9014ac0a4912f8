/*
 * Reads and writes the console host's audio files a block at a time through the framework's format
 * manager, which picks the format from the file's extension. Reader::open finds the format and,
 * for a format that FileHeaders checks itself, inspects the header, wraps the stream in a
 * SplicedStream and requires the framework's reader to agree with that layout. FLAC files must
 * also let the decoder seek to their last announced frame. Reader::read converts each float block
 * to double and tracks the frame position, while Writer converts double to float and writes
 * through an OutputFile that finish commits only after the writer is gone.
 */
#include "AudioFiles.h"

#if QUORVEL_HOST_FLAC
    #include <FLAC/stream_decoder.h>
#endif

namespace AudioFiles
{
namespace
{
// Each caller builds its own manager with the framework's basic formats, so nothing is shared
// between readers, writers and the usage text.
struct Formats
{
    Formats()
    {
        manager.registerBasicFormats();
    }

    // Returns the registered format for the extension, or null with a message that lists every
    // known extension so the user sees the alternatives.
    juce::AudioFormat* forFile (const juce::File& file, juce::String& error)
    {
        if (auto* format = manager.findFormatForFileExtension (file.getFileExtension()))
            return format;

        error = file.getFullPathName() + ": no audio file type has the extension \"" + file.getFileExtension() + "\" (known: " + knownExtensions() + "; raw doubles need --raw)";
        return nullptr;
    }

    juce::AudioFormatManager manager;
};

#if QUORVEL_HOST_FLAC
// The framework's FLAC reader pads a file cut short with silence and says nothing, so the
// decoder is asked first whether it finds the last frame the header announces: a seek reads a
// few frames, not the file.
bool flacReachesItsEnd (const juce::File& file, juce::int64 numFrames)
{
    // A file that announces no frames has no last frame to look for, so it counts as complete.
    if (numFrames <= 0)
        return true;

    auto* decoder = FLAC__stream_decoder_new();

    // If no decoder can be made, the file is treated as not reaching its end and is refused.
    if (decoder == nullptr)
        return false;

    // Decoded audio is thrown away and decoder errors are swallowed: only whether the seek
    // succeeds decides the answer.
    const auto write = [] (const FLAC__StreamDecoder*, const FLAC__Frame*, const FLAC__int32* const[], void*)
    { return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE; };
    const auto error = [] (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {};

    // The && chain runs each step only if the one before it succeeded. A header of 44100 frames
    // seeks to frame 44099, and a truncated file fails that seek.
    const bool reaches = FLAC__stream_decoder_init_file (decoder, file.getFullPathName().toRawUTF8(), write, nullptr, error, nullptr) == FLAC__STREAM_DECODER_INIT_STATUS_OK && FLAC__stream_decoder_process_until_end_of_metadata (decoder) && FLAC__stream_decoder_seek_absolute (decoder, (FLAC__uint64) (numFrames - 1));
    // Finish and delete run on every path once the decoder exists, including a failed init.
    FLAC__stream_decoder_finish (decoder);
    FLAC__stream_decoder_delete (decoder);
    return reaches;
}
#endif

// Casts sample by sample over the source's channels and its first numFrames frames, so the
// destination needs at least that many channels and frames.
template <typename Source, typename Destination>
void copySamples (const juce::AudioBuffer<Source>& source, juce::AudioBuffer<Destination>& destination, int numFrames)
{
    for (int channel = 0; channel < source.getNumChannels(); ++channel)
    {
        const auto* from = source.getReadPointer (channel);
        auto* to = destination.getWritePointer (channel);

        for (int i = 0; i < numFrames; ++i)
            to[i] = static_cast<Destination> (from[i]);
    }
}
} // namespace

//==============================================================================
bool Reader::open (const juce::File& fileToRead, juce::String& error)
{
    // Stored first so that every later error message and read() can name the file.
    file = fileToRead;
    Formats formats;
    auto* format = formats.forFile (file, error);

    if (format == nullptr)
        return false;

    // A missing path or a directory gives a null stream, which is reported as unopenable.
    std::unique_ptr<juce::InputStream> stream (file.existsAsFile() ? file.createInputStream() : nullptr);

    if (stream == nullptr)
    {
        error = "cannot open " + file.getFullPathName();
        return false;
    }

    const auto name = format->getFormatName();
    FileHeaders::Layout layout;

    // The header is inspected before the framework reads the file, and the layout it fills is
    // compared with the reader further down.
    if (FileHeaders::hasOwnCheck (name))
    {
        if (! FileHeaders::inspect (name, *stream, layout, error))
        {
            error = file.getFullPathName() + " " + error;
            return false;
        }

        // The SplicedStream takes the original stream. The raw pointer is kept so read() can ask
        // endedEarly once the reader owns the stream.
        auto splicedStream = std::make_unique<FileHeaders::SplicedStream> (layout, std::move (stream));
        spliced = splicedStream.get();
        stream = std::move (splicedStream);
    }

    // The stream is released to a reader that deletes it even when opening fails, so it is never
    // freed twice or leaked here.
    reader.reset (format->createReaderFor (stream.release(), true));

    // The reader must see what the header check saw; FLAC and Ogg Vorbis are checked by their
    // own libraries, and here only for what the console host takes.
    const bool readable = reader != nullptr && reader->numChannels > 0 && reader->sampleRate > 0.0 && reader->lengthInSamples >= 0 && (spliced == nullptr || ((int) reader->numChannels == layout.numChannels && (int) reader->bitsPerSample == layout.bitsPerSample && reader->usesFloatingPointData == layout.floatingPoint && reader->lengthInSamples == layout.numFrames));

    // Besides basic sanity, a spliced file must match the inspected layout exactly. For example, a
    // header inspected as 2 channels of 24 bits but read as 16 bits is refused.
    if (! readable)
    {
        // Cleared before the reset because the reader owns the stream this points into.
        spliced = nullptr;
        reader.reset();
        error = file.getFullPathName() + " is not a " + name + " that can be read";
        return false;
    }

#if QUORVEL_HOST_FLAC
    // The name is compared against the framework's format name, so only the FLAC reader gets this
    // seek check.
    if (name == "FLAC file" && ! flacReachesItsEnd (file, reader->lengthInSamples))
    {
        error = file.getFullPathName() + " is shorter than its header says: the header announces " + juce::String (reader->lengthInSamples) + " frames and the file ends before the last of them";
        reader.reset();
        return false;
    }
#endif

    // These limits are checked on the reader's own values. Positive channels and rate were already
    // required, which is why the message gives 1 as the lower bound.
    if (reader->numChannels > (unsigned int) FileHeaders::maximumChannels || reader->sampleRate > FileHeaders::maximumSampleRate)
    {
        error = file.getFullPathName() + " has " + juce::String (reader->numChannels) + " channels at " + juce::String (reader->sampleRate) + " Hz; the console host reads files of 1 to " + juce::String (FileHeaders::maximumChannels) + " channels at 1 to " + juce::String ((int) FileHeaders::maximumSampleRate) + " Hz";
        spliced = nullptr;
        reader.reset();
        return false;
    }

    return true;
}

bool Reader::read (juce::AudioBuffer<double>& destination, int numFrames, juce::String& error)
{
    // The float scratch buffer keeps its memory when the next block is the same size or smaller,
    // and it is not cleared first.
    samples.setSize ((int) reader->numChannels, numFrames, false, false, true);

    // A failed read or a spliced stream that ran out before its header's length both fail the
    // block. The second case explains a file that shrank while being read.
    if (! reader->read (&samples, 0, numFrames, position, true, true) || (spliced != nullptr && spliced->endedEarly()))
    {
        error = "cannot read the samples of " + file.getFullPathName() + " from frame " + juce::String (position) + (spliced != nullptr && spliced->endedEarly() ? ": the file is shorter than its header says (was it changed while being read?)" : "");
        return false;
    }

    // The destination must hold at least the file's channel count and numFrames frames.
    copySamples (samples, destination, numFrames);
    // The position advances only after a successful block, so an error names the frame where the
    // failing block began.
    position += numFrames;
    return true;
}

//==============================================================================
bool knowsType (const juce::File& file, juce::String& error)
{
    // Lets a caller refuse an output name before any processing starts.
    Formats formats;
    return formats.forFile (file, error) != nullptr;
}

bool Writer::open (const juce::File& file, double sampleRate, int numChannels, int bitsPerSample, juce::String& error)
{
    Formats formats;
    auto* format = formats.forFile (file, error);

    if (format == nullptr)
        return false;

    // If the asked depth is offered, or the format lists no depths, the asked depth is used;
    // otherwise the last listed depth is used. For example, asking 32 of {16, 24} gives 24.
    const auto depths = format->getPossibleBitDepths();
    const int bits = depths.contains (bitsPerSample) || depths.isEmpty() ? bitsPerSample : depths.getLast();
    // Compressed formats get their best quality: lossless ones are lossless at every setting.
    const int quality = juce::jmax (0, format->getQualityOptions().size() - 1);

    // The OutputFile writes under a temporary name; open reports why it cannot be created.
    output = std::make_unique<OutputFile> (file);

    if (! output->open (error))
        return false;

    // The writer takes the stream only when it is created, so on failure the stream is freed here
    // when this function returns.
    auto stream = output->makeStream();
    writer.reset (format->createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels, bits, {}, quality));

    if (writer == nullptr)
    {
        error = "cannot write " + juce::String (numChannels) + "-channel audio at " + juce::String (sampleRate) + " Hz to " + file.getFullPathName() + " as " + format->getFormatName();
        return false;
    }

    stream.release(); // the writer's now
    return true;
}

bool Writer::write (const juce::AudioBuffer<double>& source, int numFrames, juce::String& error)
{
    // Converts to float because the format writer is fed from a float buffer.
    samples.setSize (source.getNumChannels(), numFrames, false, false, true);
    copySamples (source, samples, numFrames);

    if (writer->writeFromAudioSampleBuffer (samples, 0, numFrames))
        return true;

    // The reason is the output's: the writer only says that it failed.
    error = output->describeFailure();
    return false;
}

bool Writer::finish (juce::String& error)
{
    writer.reset(); // writes the final header
    // Commits only after the writer has flushed its header into the output, so the file put in
    // place is complete.
    return output->commit (error);
}

// Extensions are gathered from every registered format, de-duplicated without regard to case and
// joined by spaces.
juce::String knownExtensions()
{
    Formats formats;
    juce::StringArray extensions;

    for (auto* format : formats.manager)
        extensions.addArray (format->getFileExtensions());

    extensions.removeDuplicates (true);
    return extensions.joinIntoString (" ");
}
} // namespace AudioFiles
