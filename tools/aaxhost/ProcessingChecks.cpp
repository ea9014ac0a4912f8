// Audio through the registered process procedure, as a host's audio engine runs it.

#include "AllocationCounter.h"
#include "TestHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

using namespace fakehost;
using aaxhost::HostedPlugIn;
using Processing = HostedCheck;

namespace
{
// Six blocks of 512 samples give 3072 samples per channel.
constexpr int32_t blockSize = 512;
constexpr int numBlocks = 6;
constexpr int numSamples = blockSize * numBlocks;
// Index of the context field whose data port receives the bypass value.
constexpr int32_t bypassPort = 3;

using Bytes = std::vector<uint8_t>;

/** Two channels that drive every band of the processing: tones and a burst above full scale. */
std::vector<std::vector<float>> testSignal()
{
    std::vector<std::vector<float>> channels (2, std::vector<float> (numSamples));
    const double pi = 3.14159265358979323846;

    for (int i = 0; i < numSamples; ++i)
    {
        // 44100 matches the rate that the reference command passes to the console host.
        const double t = i / 44100.0;
        // The gain switches every 700 samples between 1.4 and 0.2; since 700 is not a multiple of
        // 512, switches fall inside blocks, and with gain 1.4 the 0.6 plus 0.4 amplitudes peak at
        // 1.4, above full scale.
        const double burst = (i / 700) % 2 == 0 ? 1.4 : 0.2;
        channels[0][static_cast<size_t> (i)] = static_cast<float> (burst * (0.6 * std::sin (2 * pi * 80 * t) + 0.4 * std::sin (2 * pi * 5000 * t)));
        channels[1][static_cast<size_t> (i)] = static_cast<float> (burst * (0.5 * std::sin (2 * pi * 300 * t + 1) + 0.5 * std::sin (2 * pi * 11000 * t)));
    }

    return channels;
}

/** Runs the signal through in blocks; with `counted`, the allocations after the first block. */
std::vector<std::vector<float>> render (HostedPlugIn& plugin, const std::vector<std::vector<float>>& input, long* counted = nullptr)
{
    std::vector<std::vector<float>> output (2, std::vector<float> (numSamples));

    for (int block = 0; block < numBlocks; ++block)
    {
        const auto offset = static_cast<size_t> (block * blockSize);
        // Each block is a pair of pointers offset into the whole buffers, so block 2 starts at
        // sample 1024 and its output lands in place.
        float* const in[] = { const_cast<float*> (input[0].data()) + offset, const_cast<float*> (input[1].data()) + offset };
        float* const out[] = { output[0].data() + offset, output[1].data() + offset };

        // Counting starts just before the second block, so anything allocated while the first
        // block runs is left out; it stops after the last block.
        if (counted != nullptr && block == 1)
            AllocationCounter::start();

        plugin.process (in, out, blockSize);
    }

    if (counted != nullptr)
        *counted = AllocationCounter::stop();

    return output;
}

bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    // memcmp compares bit patterns, so values such as 0.0 and -0.0, which compare equal as floats,
    // still count as different.
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

/** The processor's own single-precision output for the signal: the console host running the
    VST3 or VST2 build, through files of little-endian doubles, one channel after the other.
*/
std::vector<std::vector<float>> referenceOutput (const std::vector<std::vector<float>>& input, std::string& problem)
{
    const auto& options = testHostOptions();
    // An empty work folder means the current directory.
    const auto folder = options.workFolder.empty() ? std::string (".") : options.workFolder;
    const auto in = folder + "/aax-reference-in.raw", out = folder + "/aax-reference-out.raw";

    {
        std::ofstream file (in, std::ios::binary);

        for (const auto& channel : input)
            for (const auto sample : channel)
            {
                // Each sample is widened to double, channel 0 in full and then channel 1, the
                // layout that the reference reads back.
                const double value = sample;
                file.write (reinterpret_cast<const char*> (&value), sizeof (value));
            }
    }

    const auto command = "\"" + options.referenceHost + "\" process \"" + options.referencePlugIn + "\" --raw --input \"" + in + "\" --output \"" + out + "\" --channels 2 --rate 44100 --block " + std::to_string (blockSize) + " --precision single";

#if defined(_WIN32)
    // The command interpreter drops the first and the last quote of a line that starts with one.
    const auto line = "\"" + command + "\"";
#else
    const auto& line = command;
#endif

    // Any nonzero status of the command counts as failure, and the empty result is returned.
    if (std::system (line.c_str()) != 0)
    {
        problem = "failed: " + command;
        return {};
    }

    std::ifstream file (out, std::ios::binary);
    std::vector<std::vector<float>> output (2, std::vector<float> (numSamples));

    for (auto& channel : output)
        for (auto& sample : channel)
        {
            double value = 0;
            file.read (reinterpret_cast<char*> (&value), sizeof (value));
            // Narrowing back to float makes the comparison one of single-precision outputs.
            sample = static_cast<float> (value);
        }

    // A short file leaves the stream failed after the reads, so a truncated output is reported
    // rather than compared.
    if (! file)
        problem = "short output from " + command;

    return output;
}
} // namespace

TEST_F (Processing, AfterResetAndDispatchTheBypassPortHoldsOff)
{
    auto& plugin = *instance;
    EXPECT_EQ (plugin.prepare(), 0);
    EXPECT_EQ (plugin.port (bypassPort), (Bytes { 0x00, 0x00, 0x00, 0x00 }));
}

TEST_F (Processing, AStereoBlockEqualsTheProcessorsOutputBitForBit)
{
    const auto& options = testHostOptions();

    if (options.referenceHost.empty() || options.referencePlugIn.empty())
        GTEST_SKIP() << "no console host and VST3 or VST2 build given for the reference";

    const auto input = testSignal();
    std::string problem;
    const auto expected = referenceOutput (input, problem);
    // ASSERT because a failed reference returns no channels, and indexing `expected` below would
    // then be out of range.
    ASSERT_EQ (problem, "");

    auto& plugin = *instance;
    ASSERT_EQ (plugin.prepare(), 0);

    const auto output = render (plugin, input);
    // Guards against a pass-through that would make the comparison pointless.
    EXPECT_FALSE (sameBits (output[0], input[0])) << "the signal was processed";
    EXPECT_TRUE (sameBits (output[0], expected[0]));
    EXPECT_TRUE (sameBits (output[1], expected[1]));
}

TEST_F (Processing, WithBypassOnTheBlockPassesUnchanged)
{
    auto& plugin = *instance;
    ASSERT_EQ (plugin.prepare(), 0);

    // The value the effect posts reaches the port only after the packets are dispatched, so both
    // calls come before the port is read and the signal rendered.
    EXPECT_EQ (plugin.setNormalized ("MasterBypassID", 1.0), 0);
    EXPECT_EQ (plugin.dispatchPackets(), 0);
    ASSERT_EQ (plugin.port (bypassPort), (Bytes { 0x00, 0x00, 0x80, 0x3F }));

    const auto input = testSignal();
    const auto output = render (plugin, input);
    EXPECT_TRUE (sameBits (output[0], input[0]));
    EXPECT_TRUE (sameBits (output[1], input[1]));
}

TEST_F (Processing, AllocatesNothingAfterTheFirstBlock)
{
    if (! AllocationCounter::available())
        GTEST_SKIP() << "allocations are counted only in builds without a sanitizer";

    // The counter sees the host's allocations and the plug-in's own.
    AllocationCounter::start();
    // The volatile pointer keeps the malloc and free pair from being optimized away, so the count
    // of exactly 1 shows that the counter sees the host's own allocations.
    void* volatile block = std::malloc (16);
    std::free (block);
    ASSERT_EQ (AllocationCounter::stop(), 1) << "the host's allocation";

    {
        FakeHost otherHost (playingHost());
        // Creating and destroying a second instance makes the plug-in allocate, filling the
        // counter's list of callers for the check below.
        AllocationCounter::start();
        {
            HostedPlugIn other (plugIn(), otherHost);
        }
        AllocationCounter::stop();
    }

    const auto& file = testHostOptions().plugIn;
    const auto callers = AllocationCounter::callers();
    // find_last_of returns npos for a bare file name, and npos + 1 wraps to 0, so the whole name
    // is then used.
    ASSERT_NE (std::find (callers.begin(), callers.end(), file.substr (file.find_last_of ("/\\") + 1)), callers.end())
        << "the plug-in's allocations, among those from " << ::testing::PrintToString (callers);

    auto& plugin = *instance;
    ASSERT_EQ (plugin.prepare(), 0);

    // -1 makes a count that was never written fail.
    long allocations = -1;
    render (plugin, testSignal(), &allocations);
    EXPECT_EQ (allocations, 0) << "made from " << ::testing::PrintToString (AllocationCounter::callers());
}
