// The console host's audio files as broken recorders and careless users make them: headers that
// lie, files cut short, an output that is the input, a disk that fills up, a run interrupted,
// and block sizes no host could prepare, through the built console host.

#include "PluginTestUtilities.h"
#include "WavFile.h"

#include <cmath>
#include <filesystem>

#if ! JUCE_WINDOWS
    #include <signal.h>
    #include <spawn.h>
    #include <sys/wait.h>
    #include <unistd.h>

// Declared by hand because POSIX leaves it undeclared in the headers; posix_spawn below hands it
// on so the spawned host runs with this process's environment.
extern char** environ;
#endif

namespace
{
using Outcome = quorvel_test::ProgramRun;
using quorvel_test::runProgram;

// A 44100 Hz signal at the given depth, passed through WavFile::quantise, so the same contents
// feed the plain file and every other layout built from them.
WavFile::Contents tone (int numChannels, int numFrames, int bitsPerSample)
{
    WavFile::Contents contents { 44100, bitsPerSample, quorvel_test::makeSignal (numChannels, numFrames, 44100.0, 3) };
    WavFile::quantise (contents);
    return contents;
}

// The second argument asks for zero-filled memory, so these bytes serve as padding, filler chunk
// bodies and silent sample data.
juce::MemoryBlock zeros (size_t size)
{
    return juce::MemoryBlock (size, true);
}

// Chunks are laid out in the order given, which is how the layout cases put the format chunk after
// the samples or surround the data with other chunks.
juce::MemoryBlock wav (const std::vector<WavFile::Chunk>& chunks)
{
    return WavFile::container ("RIFF", "WAVE", chunks);
}

// The type is "AIFF" or "AIFC"; the chunk list works the same way as in wav.
juce::MemoryBlock aiff (const char* type, const std::vector<WavFile::Chunk>& chunks)
{
    return WavFile::container ("FORM", type, chunks, true);
}

/** An AIFF common chunk's body: the rate as an 80-bit extended-precision number, and for AIFF-C
    the compression's identifier and an empty name. */
juce::MemoryBlock commonChunk (int numChannels, juce::uint32 numFrames, int bitsPerSample, const char* compression = nullptr)
{
    const double rate = 44100.0;
    // For 44100 this is 15, because 2^15 = 32768 ≤ 44100 < 65536.
    const auto exponent = (int) std::floor (std::log2 (rate));
    juce::MemoryOutputStream out;
    // AIFF stores every field big-endian: channels in 16 bits, frames in 32, bits per sample in
    // 16.
    out.writeShortBigEndian ((short) numChannels);
    out.writeIntBigEndian ((int) numFrames);
    out.writeShortBigEndian ((short) bitsPerSample);
    // The extended format's exponent carries a bias of 16383, so 44100 stores 16383 + 15 = 16398.
    out.writeShortBigEndian ((short) (16383 + exponent));
    // ldexp (44100, 48) = 44100 · 2^48, which lies in [2^63, 2^64), so the mantissa's top bit is
    // set as the format's explicit integer bit; the cast goes through uint64 because that value
    // does not fit in int64.
    out.writeInt64BigEndian ((juce::int64) (juce::uint64) std::ldexp (rate, 63 - exponent));

    // Only AIFF-C common chunks carry a compression type, so plain AIFF callers pass none.
    if (compression != nullptr)
    {
        out.write (compression, 4);
        // Two zero bytes: a Pascal-style name of length 0 followed by its pad byte, so byte order
        // makes no difference here.
        out.writeShort (0);
    }

    return out.getMemoryBlock();
}

/** An AIFF sound data chunk's body: the offset, a block size of 0, the padding and the samples. */
juce::MemoryBlock soundChunk (const juce::MemoryBlock& samples, int offset = 0)
{
    juce::MemoryOutputStream out;
    // The offset says how many bytes to skip before the first sample, and the same number of zero
    // bytes goes in at that point, so a reader that ignores the offset gets misaligned samples.
    out.writeIntBigEndian (offset);
    out.writeIntBigEndian (0);
    out << zeros ((size_t) offset) << samples;
    return out.getMemoryBlock();
}

/** 16-bit little-endian samples the other way round. */
juce::MemoryBlock swapped (juce::MemoryBlock samples)
{
    auto* bytes = static_cast<char*> (samples.getData());

    // Bytes are swapped in pairs, and the test i + 1 < size leaves a trailing odd byte alone; 0x34
    // 0x12 (0x1234 little-endian) becomes 0x12 0x34, the big-endian order AIFF expects.
    for (size_t i = 0; i + 1 < samples.getSize(); i += 2)
        std::swap (bytes[i], bytes[i + 1]);

    return samples;
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock data;
    // The result is ignored, so a file that cannot be loaded compares as an empty block.
    file.loadFileAsData (data);
    return data;
}

// Each test gets a fresh, empty temporary folder, which is what lets names() list exactly what a
// run created or left behind.
class HostFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only picks an unused name; createDirectory then makes that name a folder.
        folder = juce::File::createTempFile ("quorvel-host-files");
        folder.createDirectory();
    }

    void TearDown() override
    {
        // Recursive, so leftover temporary files and links are removed too.
        folder.deleteRecursively();
    }

    // Only builds the path; nothing is created on disk.
    juce::File file (const juce::String& name) const
    {
        return folder.getChildFile (name);
    }

    juce::File write (const juce::String& name, const juce::MemoryBlock& bytes) const
    {
        const auto result = file (name);
        juce::FileOutputStream stream (result);
        // FileOutputStream appends to a file that already exists, so the position is reset and the
        // file truncated before writing, otherwise an old output would grow; an empty block skips
        // the write so the empty-file case still counts as success.
        EXPECT_TRUE (stream.openedOk() && stream.setPosition (0) && stream.truncate().wasOk() && (bytes.isEmpty() || stream.write (bytes.getData(), bytes.getSize())));
        return result;
    }

    /** The console host passing the audio through the plug-in unchanged (Enable off). */
    static Outcome process (const juce::File& in, const juce::File& out, const juce::StringArray& options = {}, const char* plugin = QUORVEL_VST3_FILE)
    {
        // Enable=0 makes the output carry the input samples, so the reading and writing of files
        // is all that is tested; extra options go after it and can override it.
        juce::StringArray command { QUORVEL_HOST, "process", plugin, "--input", in.getFullPathName(), "--output", out.getFullPathName(), "--set", "Enable=0" };
        command.addArray (options);
        return runProgram (command);
    }

    /** The names in the folder, in order: what a run left behind. */
    juce::String names() const
    {
        juce::StringArray list;

        // Files and folders at the top level only, so a leftover temporary file of either kind
        // appears in the list.
        for (const auto& child : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            list.add (child.getFileName());

        // Sorted case-sensitively and joined with single spaces, so the expected strings below
        // list names in that order.
        list.sort (false);
        return list.joinIntoString (" ");
    }

    juce::File folder;
};
} // namespace

// Each file is refused with its reason before a sample is read; none of them may touch an old
// output or leave a file behind. Under the framework's readers alone they crash, loop for ever,
// or turn into silence or uninitialised memory with success.
TEST_F (HostFiles, RefusesFilesItCannotTakeAndLeavesTheOldOutput)
{
    // Cases that only change the header keep these real samples, so the header is the only thing
    // wrong with the file.
    const auto samples = WavFile::sampleBytes (tone (2, 100, 16)); // 400 bytes
    // Format tag 1 (integer PCM), two channels, 44100 Hz, 16 bits.
    const auto format = WavFile::formatChunk (1, 2, 44100, 16);

    struct Case
    {
        const char* name;
        const char* fileName;
        juce::MemoryBlock bytes;
        const char* message;
    };

    // The third element of a chunk, where given, is the size written in its header in place of the
    // body's real size. A rate of -1 lands in the unsigned 32-bit field as 4294967295, which the
    // message shows. The 12000 zero bytes are two frames of 3000 channels at 2 bytes each, and the
    // 131070 AIFF bytes are one frame of 65535 channels at 2 bytes.
    const Case cases[] = {
        { "65535 channels", "in.wav", wav ({ { "fmt ", WavFile::formatChunk (1, 65535, 44100, 16) }, { "data", samples } }), "has 65535 channels" },
        { "32768 channels", "in.wav", wav ({ { "fmt ", WavFile::formatChunk (1, 32768, 44100, 16) }, { "data", samples } }), "has 32768 channels" },
        { "65535 channels, extensible", "in.wav", wav ({ { "fmt ", WavFile::formatChunk (0xfffe, 65535, 44100, 16, 1) }, { "data", samples } }), "has 65535 channels" },
        { "3000 channels, a frame larger than the reader's buffer", "in.wav", wav ({ { "fmt ", WavFile::formatChunk (1, 3000, 44100, 16) }, { "data", zeros (12000) } }), "has 3000 channels" },
        { "no channels", "in.wav", wav ({ { "fmt ", WavFile::formatChunk (1, 0, 44100, 16) }, { "data", samples } }), "has no channels" },
        { "12-bit integers", "in.wav", wav ({ { "fmt ", WavFile::formatChunk (1, 2, 44100, 12) }, { "data", zeros (300) } }), "has 12-bit integer samples" },
        { "0-bit integers", "in.wav", wav ({ { "fmt ", WavFile::formatChunk (1, 2, 44100, 0) }, { "data", samples } }), "has 0-bit integer samples" },
        { "64-bit floats", "in.wav", wav ({ { "fmt ", WavFile::formatChunk (3, 2, 44100, 64) }, { "data", zeros (1600) } }), "has 64-bit floating-point samples" },
        { "ADPCM", "in.wav", wav ({ { "fmt ", WavFile::formatChunk (2, 2, 44100, 4) }, { "data", zeros (100) } }), "an encoding that the console host does not read (format 0x0002)" },
        { "no sample rate", "in.wav", wav ({ { "fmt ", WavFile::formatChunk (1, 2, 0, 16) }, { "data", samples } }), "has a sample rate of 0 Hz" },
        { "a sample rate of 4 GHz", "in.wav", wav ({ { "fmt ", WavFile::formatChunk (1, 2, -1, 16) }, { "data", samples } }), "has a sample rate of 4294967295 Hz" },
        { "4 GB announced over 100 frames", "in.wav", wav ({ { "fmt ", format }, { "data", samples, 0xffffffff } }), "is shorter than its header says: the header announces 4294967295 bytes of samples and the file holds 400" },
        { "cut short", "in.wav", wav ({ { "fmt ", format }, { "data", juce::MemoryBlock (samples.getData(), 240), 400 } }), "is shorter than its header says: the header announces 400 bytes of samples and the file holds 240" },
        { "no data chunk", "in.wav", wav ({ { "fmt ", format } }), "(it has no data chunk)" },
        { "no format chunk", "in.wav", wav ({ { "data", samples } }), "(it has no format chunk)" },
        { "a chunk that runs past the end", "in.wav", wav ({ { "fmt ", format }, { "LIST", zeros (8), 0x7fffffff }, { "data", samples } }), "(its \"LIST\" chunk runs past the end of the file)" },
        { "extensible, its format chunk short", "in.wav", wav ({ { "fmt ", juce::MemoryBlock (WavFile::formatChunk (0xfffe, 2, 44100, 16, 1).getData(), 24) }, { "data", samples } }), "(its format chunk is too short)" },
        { "empty", "in.wav", {}, "is not a WAV file that can be read" },
        { "AIFF, 0 bits and no sound data chunk", "in.aiff", aiff ("AIFF", { { "COMM", commonChunk (2, 100, 0) } }), "is not a AIFF file that can be read (it has no sound data chunk)" },
        { "AIFF, 0 bits", "in.aiff", aiff ("AIFF", { { "COMM", commonChunk (2, 100, 0) }, { "SSND", soundChunk (samples) } }), "has 0-bit integer samples" },
        { "AIFF, 65535 channels", "in.aiff", aiff ("AIFF", { { "COMM", commonChunk (65535, 1, 16) }, { "SSND", soundChunk (zeros (131070)) } }), "has 65535 channels" },
        { "AIFF, cut short", "in.aiff", aiff ("AIFF", { { "COMM", commonChunk (2, 100, 16) }, { "SSND", soundChunk (juce::MemoryBlock (samples.getData(), 240)) } }), "is shorter than its header says: the header announces 400 bytes of samples and the file holds 240" },
        { "AIFF-C, mu-law", "in.aiff", aiff ("AIFC", { { "COMM", commonChunk (2, 100, 16, "ulaw") }, { "SSND", soundChunk (samples) } }), "an encoding that the console host does not read (\"ulaw\")" },
    };

    // Thirteen bytes of text rather than audio, so any write over it shows up as a difference.
    const juce::MemoryBlock oldOutput ("an old output", 13);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto in = write (c.fileName, c.bytes);
        // Written again for every case, so a case that spoils the output cannot hide behind an
        // earlier one.
        const auto out = write ("out.wav", oldOutput);
        const auto run = process (in, out);

        EXPECT_EQ (run.exitCode, 1) << run.output;
        EXPECT_TRUE (run.output.contains (c.message)) << run.output;
        EXPECT_EQ (bytesOf (out), oldOutput);
        // Only the input and the untouched output may remain: a temporary file or a partial output
        // left by the host would appear here.
        EXPECT_EQ (names(), juce::String (c.fileName) + " out.wav");
        // Removed so that the next case, which may use the other extension, starts from a folder
        // that holds only its own input.
        in.deleteFile();
    }
}

// The FLAC library decodes what there is of a file cut short; the framework's reader pads the
// rest with silence.
TEST_F (HostFiles, RefusesAFlacFileCutShort)
{
#if JUCE_WINDOWS
    GTEST_SKIP() << "the Windows build has no FLAC library";
#else
    const auto whole = file ("whole.flac");
    // Writing to a .flac path makes the host encode FLAC, which gives a valid 20000-frame file to
    // cut down.
    ASSERT_EQ (process (write ("in.wav", WavFile::encode (tone (2, 20000, 16))), whole).exitCode, 0);
    const auto flac = bytesOf (whole);
    const juce::MemoryBlock oldOutput ("an old output", 13);
    const auto out = write ("out.wav", oldOutput);

    // One cut removes only the last 100 bytes and the other removes half the file, so both a short
    // tail and a large loss are refused.
    for (const size_t cut : { (size_t) 100, flac.getSize() / 2 })
    {
        SCOPED_TRACE (juce::String ((int) cut) + " bytes cut");
        // cut.flac is rewritten from the start on each pass, because write truncates it.
        const auto run = process (write ("cut.flac", juce::MemoryBlock (flac.getData(), flac.getSize() - cut)), out);
        EXPECT_EQ (run.exitCode, 1) << run.output;
        EXPECT_TRUE (run.output.contains ("is shorter than its header says: the header announces 20000 frames")) << run.output;
        EXPECT_EQ (bytesOf (out), oldOutput);
        // Besides the cut file, only the files made before the loop may be present.
        EXPECT_EQ (names(), "cut.flac in.wav out.wav whole.flac");
    }
#endif
}

// Files that break no rule, laid out as other writers lay them out, give exactly what the plain
// file of the same samples gives.
TEST_F (HostFiles, ReadsEveryLayoutOfTheSameSamplesAlike)
{
    const auto integers = tone (2, 1000, 16);
    const auto floats = tone (2, 1000, 32);
    const auto samples = WavFile::sampleBytes (integers);
    const auto format = WavFile::formatChunk (1, 2, 44100, 16);
    auto withoutRiffSize = WavFile::encode (integers);
    // Zeroes the four bytes after "RIFF", which hold the size of the whole RIFF container.
    std::memset (static_cast<char*> (withoutRiffSize.getData()) + 4, 0, 4);
    juce::MemoryBlock withPartialFrame (samples);
    // One byte more than a whole number of 4-byte stereo 16-bit frames, so the data ends in a
    // partial frame.
    withPartialFrame.append ("x", 1);

    struct Case
    {
        const char* name;
        const char* fileName;
        juce::MemoryBlock bytes;
        // A reference to integers or floats, which outlive the cases, giving the plain file each
        // layout must match.
        const WavFile::Contents& plain;
    };

    const Case cases[] = {
        { "extensible", "in.wav", wav ({ { "fmt ", WavFile::formatChunk (0xfffe, 2, 44100, 16, 1) }, { "data", samples } }), integers },
        { "extensible floats", "in.wav", wav ({ { "fmt ", WavFile::formatChunk (0xfffe, 2, 44100, 32, 3) }, { "data", WavFile::sampleBytes (floats) } }), floats },
        { "chunks of odd sizes around", "in.wav", wav ({ { "LIST", zeros (5) }, { "fmt ", format }, { "JUNK", zeros (3) }, { "data", samples }, { "LIST", zeros (9) } }), integers },
        { "the format after the samples", "in.wav", wav ({ { "data", samples }, { "fmt ", format } }), integers },
        { "a partial frame at the end", "in.wav", wav ({ { "fmt ", format }, { "data", withPartialFrame } }), integers },
        { "no RIFF size", "in.wav", withoutRiffSize, integers },
        { "AIFF", "in.aiff", aiff ("AIFF", { { "COMM", commonChunk (2, 1000, 16) }, { "SSND", soundChunk (swapped (samples)) } }), integers },
        { "AIFF, sound data at an offset", "in.aiff", aiff ("AIFF", { { "SSND", soundChunk (swapped (samples), 6) }, { "COMM", commonChunk (2, 1000, 16) } }), integers },
        { "AIFF-C, little-endian", "in.aiff", aiff ("AIFC", { { "COMM", commonChunk (2, 1000, 16, "sowt") }, { "SSND", soundChunk (samples) } }), integers },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The plain file and its output are rewritten for each case, since the reference differs
        // between the integer and float cases.
        const auto plainRun = process (write ("plain.wav", WavFile::encode (c.plain)), file ("plain-out.wav"));
        ASSERT_EQ (plainRun.exitCode, 0) << plainRun.output;

        const auto run = process (write (c.fileName, c.bytes), file ("out.wav"));
        ASSERT_EQ (run.exitCode, 0) << run.output;
        // Byte equality of the two outputs, so a layout that shifts, drops or misreads even one
        // sample fails.
        EXPECT_EQ (bytesOf (file ("out.wav")), bytesOf (file ("plain-out.wav")));
    }
}

TEST_F (HostFiles, RefusesToWriteOverItsInput)
{
    const auto input = WavFile::encode (tone (2, 1000, 16));
    const auto in = write ("in.wav", input);
    // Gives the "through a folder and back" path a real directory to go through.
    file ("folder").createDirectory();

    struct Case
    {
        const char* name;
        juce::String output;
        // Creates the alias before the run; the two path cases need nothing made.
        std::function<void()> make;
    };

    const Case cases[] = {
        { "the same path", in.getFullPathName(), [] {} },
        { "through a folder and back", file ("folder").getFullPathName() + "/../in.wav", [] {} },
#if ! JUCE_WINDOWS
        { "a symbolic link", file ("link.wav").getFullPathName(), [&]
          { std::filesystem::create_symlink (in.getFullPathName().toStdString(), file ("link.wav").getFullPathName().toStdString()); } },
        { "a hard link", file ("hard.wav").getFullPathName(), [&]
          { std::filesystem::create_hard_link (in.getFullPathName().toStdString(), file ("hard.wav").getFullPathName().toStdString()); } },
#endif
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.make();
        // Taken after make, so the new link counts as present and only files added by the run
        // would differ.
        const auto before = names();
        // Run without Enable=0, since the refusal must come before any processing.
        const auto run = runProgram ({ QUORVEL_HOST, "process", QUORVEL_VST3_FILE, "--input", in.getFullPathName(), "--output", c.output });

        EXPECT_EQ (run.exitCode, 1) << run.output;
        EXPECT_TRUE (run.output.contains ("is the input file")) << run.output;
        // A hard link shares the input's data, so this also shows the host did not start writing
        // through the second name.
        EXPECT_EQ (bytesOf (in), input);
        EXPECT_EQ (names(), before);
    }
}

// A small disk of its own, in a mount namespace of its own, that holds the old output and a
// few pages less than the new one: the new output fails on its last pages, or earlier.
TEST_F (HostFiles, LeavesTheOldOutputWhenTheDiskRunsFull)
{
#if ! JUCE_LINUX
    GTEST_SKIP() << "needs Linux's mount namespaces and tmpfs";
#else
    // A trial unshare running true shows whether mount namespaces work here, because without them
    // the mount in the script would fail.
    if (::geteuid() != 0 || runProgram ({ "unshare", "--mount", "--propagation", "private", "true" }).exitCode != 0)
        GTEST_SKIP() << "mounting a small disk needs root and mount namespaces";

    // One second of stereo input, plus a mono old output of a different length, so keeping the old
    // output can be told apart from writing the new one.
    const auto in = write ("in.wav", WavFile::encode (tone (2, 44100, 16)));
    const auto old = write ("old.wav", WavFile::encode (tone (1, 20000, 16)));
    const auto expected = file ("expected.wav");
    // The output of a normal run, used as the size the disk must fit and as the expected bytes
    // when there is room.
    ASSERT_EQ (process (in, expected).exitCode, 0);

    const auto disk = file ("disk");
    disk.createDirectory();
    const auto page = (juce::int64)::sysconf (_SC_PAGESIZE);
    // Rounds a size up to whole pages: with 4096-byte pages, 4097 bytes take 2.
    const auto pages = [page] (juce::int64 size)
    { return (size + page - 1) / page; };
    // Enough pages for the old output and the new one at once, so with none taken away the run has
    // exactly the room it needs.
    const auto pagesNeeded = pages (old.getSize()) + pages (expected.getSize());

    // The positional arguments are: $1 the mount point, $2 the disk size in bytes, $3 the host, $4
    // the plug-in, $5 the input, $6 the old output and $7 where the final out.wav is copied. set
    // -e covers only the setup, so the host's own failure still reaches the echo lines, and the
    // copy keeps the result after the namespace and its mount go away.
    const char* script = R"sh(set -e
mount -t tmpfs -o size="$2" quorvel-small-disk "$1"
cp "$6" "$1/out.wav"
set +e
"$3" process "$4" --input "$5" --output "$1/out.wav" --set Enable=0
echo "exit $?"
if cmp -s "$6" "$1/out.wav"; then echo "old output kept"; fi
cp "$1/out.wav" "$7"
echo "left: $(ls -A "$1")")sh";

    // Zero pages short must succeed; one, three and half the new output's pages short must each
    // fail at a different point in the write.
    for (const juce::int64 pagesShort : { (juce::int64) 0, (juce::int64) 1, (juce::int64) 3, pages (expected.getSize()) / 2 })
    {
        SCOPED_TRACE (juce::String (pagesShort) + " pages short");
        const auto result = file ("result.wav");
        // The "sh" after the script becomes $0, so the paths that follow start at $1.
        const auto run = runProgram ({ "unshare", "--mount", "--propagation", "private", "sh", "-c", script, "sh",
                                       disk.getFullPathName(), juce::String ((pagesNeeded - pagesShort) * page), QUORVEL_HOST, QUORVEL_VST3_FILE,
                                       in.getFullPathName(), old.getFullPathName(), result.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.output;
        // ls -A lists the whole disk, so this line shows that no temporary file survived, whether
        // or not the run succeeded.
        EXPECT_TRUE (run.output.contains ("left: out.wav\n")) << run.output;

        if (pagesShort == 0)
        {
            EXPECT_TRUE (run.output.contains ("exit 0")) << run.output;
            EXPECT_EQ (bytesOf (result), bytesOf (expected));
        }
        else
        {
            EXPECT_TRUE (run.output.contains ("exit 1")) << run.output;
            EXPECT_TRUE (run.output.contains ("No space left on device")) << run.output;
            EXPECT_TRUE (run.output.contains ("old output kept")) << run.output;
        }
    }
#endif
}

// A real signal while the host writes: the old output stays and the temporary file goes.
TEST_F (HostFiles, LeavesNoTemporaryFileWhenInterrupted)
{
#if JUCE_WINDOWS
    GTEST_SKIP() << "sends POSIX signals";
#else
    // Three minutes of silence, which the host takes seconds over in blocks of one sample: the
    // file is only its header, lengthened without writing the samples.
    const juce::int64 numFrames = 3 * 60 * 44100;
    // The data chunk announces numFrames * 2 bytes (mono 16-bit) but holds none; numFrames is 3 ·
    // 60 · 44100 = 7938000, so 15876000 bytes are announced.
    const auto in = write ("in.wav", wav ({ { "fmt ", WavFile::formatChunk (1, 1, 44100, 16) }, { "data", {}, numFrames * 2 } }));
    // Extends the file with zero bytes up to the announced length, so it reads as complete silence
    // without the test writing the samples.
    std::filesystem::resize_file (in.getFullPathName().toStdString(), (std::uintmax_t) (in.getSize() + numFrames * 2));
    const juce::MemoryBlock oldOutput ("an old output", 13);
    const auto out = write ("out.wav", oldOutput);

    for (const int signalNumber : { SIGINT, SIGTERM })
    {
        SCOPED_TRACE (::strsignal (signalNumber));
        // The strings own the argument text, so the char pointers taken from them stay valid until
        // posix_spawn has used them.
        std::vector<std::string> words { QUORVEL_HOST, "process", QUORVEL_VST3_FILE, "--input", in.getFullPathName().toStdString(),
                                         "--output", out.getFullPathName().toStdString(), "--block", "1" };
        std::vector<char*> argv;

        for (auto& word : words)
            argv.push_back (word.data());

        // posix_spawn needs the argument list to end with a null pointer.
        argv.push_back (nullptr);
        pid_t pid = 0;
        ASSERT_EQ (::posix_spawn (&pid, QUORVEL_HOST, nullptr, nullptr, argv.data(), environ), 0);

        // Until the host has made its temporary file, or has ended.
        int status = 0;
        bool writing = false, ended = false;

        // Polls at about 1 ms intervals, for at least a minute in total, until a name containing
        // "out_temp" appears or the process has exited.
        for (int i = 0; i < 60000 && ! writing && ! ended; ++i)
        {
            writing = names().contains ("out_temp");
            // waitpid is only tried when no temporary file was seen, and WNOHANG keeps it from
            // blocking; a return equal to pid means the host has exited and has been reaped.
            ended = ! writing && ::waitpid (pid, &status, WNOHANG) == pid;

            if (! writing && ! ended)
                juce::Thread::sleep (1);
        }

        // If the loop timed out the host is still signalled and reaped, so no process outlives the
        // test, and the assertion below then reports the failure.
        if (! ended)
        {
            ::kill (pid, signalNumber);
            ::waitpid (pid, &status, 0);
        }

        ASSERT_TRUE (writing) << "the host ended before it wrote";
        // The status must show death by this very signal, so a host that caught it and then exited
        // normally would fail here.
        EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == signalNumber) << status;
        EXPECT_EQ (bytesOf (out), oldOutput);
        // The temporary file must be gone and nothing else may remain.
        EXPECT_EQ (names(), "in.wav out.wav");
    }
#endif
}

// A block no host could prepare is refused before the plug-in sees it, by process and bench
// alike and for both formats; the largest block taken processes.
TEST_F (HostFiles, RefusesBlockSizesBeyondTheLargest)
{
    const auto in = write ("in.wav", WavFile::encode (tone (2, 1000, 16)));
    const auto out = file ("out.wav");

    struct Case
    {
        const char* command;
        juce::StringArray options;
    };

    // 1048577 is one above the largest block accepted; the twenty-digit value does not fit in 64
    // bits; -512 is negative and 0 is below the smallest; --prepare-block is checked as well as
    // --block.
    const Case cases[] = {
        { "process", { "--block", "2147483647" } },
        { "process", { "--prepare-block", "2147483647" } },
        { "process", { "--block", "1048577" } },
        { "process", { "--block", "99999999999999999999" } },
        { "process", { "--block", "-512" } },
        { "bench", { "--block", "2147483647" } },
        { "bench", { "--block", "0" } },
    };

    for (const auto* plugin : { QUORVEL_VST3_FILE, QUORVEL_VST2_FILE })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (plugin) + " " + c.command + " " + c.options.joinIntoString (" "));
            juce::StringArray command { QUORVEL_HOST, c.command, plugin, "--input", in.getFullPathName(), "--output", out.getFullPathName() };

            // The bench command takes no input or output files, so the command is rebuilt without
            // them.
            if (juce::String (c.command) == "bench")
                command = { QUORVEL_HOST, c.command, plugin };

            command.addArray (c.options);
            const auto run = runProgram (command);
            EXPECT_EQ (run.exitCode, 1) << run.output;
            EXPECT_TRUE (run.output.contains ("block sizes start at 1 and end at 1048576")) << run.output;
            // A refused run must not create the output, not even an empty file.
            EXPECT_FALSE (out.exists());
        }

        SCOPED_TRACE (plugin);
        // 1048576 is the largest block accepted; the 1000-frame input is far smaller, and the
        // output must still hold exactly 1000 frames.
        const auto run = runProgram ({ QUORVEL_HOST, "process", plugin, "--input", in.getFullPathName(), "--output", out.getFullPathName(), "--block", "1048576" });
        EXPECT_EQ (run.exitCode, 0) << run.output;
        WavFile::Contents output;
        EXPECT_TRUE (WavFile::decode (bytesOf (out), output));
        EXPECT_EQ (output.signal.getNumSamples(), 1000);
        // Deleted so the next plug-in's refused cases can again check that no output exists.
        out.deleteFile();
    }
}
