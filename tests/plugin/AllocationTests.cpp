// Counts the heap allocations and frees made on the calling thread, to show that the audio path
// makes none.

#include "PluginTestUtilities.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace
{
// Checked before the thread's own flag, so that threads that do not count never touch
// thread-local storage here: where that storage is emulated (mingw-w64), its first use on a
// thread allocates, which would come straight back into these functions.
std::atomic<bool> anyThreadCounting { false };
thread_local bool counting = false;
thread_local int allocations = 0;
thread_local int frees = 0;

// Allocations from this size on fail, as they would where memory runs out. Not thread-local: every
// allocation looks at it, and where that storage is emulated its first use allocates.
std::atomic<std::size_t> refusedFrom { SIZE_MAX };

struct HeapCalls
{
    int allocations = 0, frees = 0;
};

void count()
{
    if (anyThreadCounting.load (std::memory_order_relaxed) && counting)
        ++allocations;
}

void countFree (void* p)
{
    if (p != nullptr && anyThreadCounting.load (std::memory_order_relaxed) && counting)
        ++frees;
}

void* allocate (std::size_t size)
{
    count();

    if (void* p = size >= refusedFrom.load (std::memory_order_relaxed) ? nullptr : std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}
} // namespace

// The framework's buffers call malloc and free themselves; the link routes those calls here, and
// the operators below free through it.
extern "C" void* __real_malloc (std::size_t);
extern "C" void* __real_calloc (std::size_t, std::size_t);
extern "C" void* __real_realloc (void*, std::size_t);
extern "C" void __real_free (void*);

extern "C" void* __wrap_malloc (std::size_t size)
{
    count();
    return size >= refusedFrom.load (std::memory_order_relaxed) ? nullptr : __real_malloc (size);
}

extern "C" void* __wrap_calloc (std::size_t n, std::size_t size)
{
    count();
    return n != 0 && size >= refusedFrom.load (std::memory_order_relaxed) / n ? nullptr : __real_calloc (n, size);
}

extern "C" void* __wrap_realloc (void* p, std::size_t size)
{
    count();
    return size >= refusedFrom.load (std::memory_order_relaxed) ? nullptr : __real_realloc (p, size);
}

extern "C" void __wrap_free (void* p)
{
    countFree (p);
    __real_free (p);
}

void* operator new (std::size_t size)
{
    return allocate (size);
}

void* operator new[] (std::size_t size)
{
    return allocate (size);
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    count();
    return std::malloc (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    count();
    return std::malloc (size == 0 ? 1 : size);
}

void operator delete (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}

void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}

void operator delete (void* p) noexcept
{
    std::free (p);
}

void operator delete[] (void* p) noexcept
{
    std::free (p);
}

void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}

void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}

/** The heap calls that fn makes on this thread. */
template <typename Fn>
HeapCalls heapCallsDuring (Fn&& fn)
{
    // This thread's storage is in place before the allocation functions look at it.
    allocations = frees = 0;
    counting = true;
    anyThreadCounting = true;
    fn();
    anyThreadCounting = false;
    counting = false;
    return { allocations, frees };
}

TEST (Processor, BlocksUpToThePreparedSizeAllocateNothing)
{
    QuorvelAudioProcessor processor;
    quorvel_test::prepare (processor, 48000.0, 512);

    auto wide = quorvel_test::makeSignal (2, 4096, 48000.0);
    juce::AudioBuffer<float> narrow;
    narrow.makeCopyOf (wide);
    juce::MidiBuffer midi;

    const auto calls = heapCallsDuring ([&]
                                        {
        for (const int blockSize : { 512, 1, 7, 300 })
        {
            juce::AudioBuffer<float> block (narrow.getArrayOfWritePointers(), 2, 1, blockSize);
            processor.processBlock (block, midi);
            juce::AudioBuffer<double> wideBlock (wide.getArrayOfWritePointers(), 2, 1, blockSize);
            processor.processBlock (wideBlock, midi);
        } });

    EXPECT_EQ (calls.allocations, 0);
    EXPECT_EQ (calls.frees, 0);
}

// A host may announce a block larger than memory allows. The prepare must not throw into the
// host, and the processor must play on as before: blocks up to the size prepared last without
// allocating, larger ones through the buffer sized on the spot.
TEST (Processor, APrepareWithoutMemoryForItsBlocksLeavesThePluginWorking)
{
    const auto input = quorvel_test::makeSignal (2, 6000, 48000.0, 5);

    for (const bool preparedBefore : { false, true })
    {
        SCOPED_TRACE (preparedBefore ? "after a prepare that succeeded" : "on the first prepare");
        QuorvelAudioProcessor processor, reference;

        for (auto* p : { &processor, &reference })
            p->getPluginParameters().main.setValueNotifyingHost (0.7f);

        quorvel_test::prepare (reference, 48000.0, 512);

        if (preparedBefore)
            quorvel_test::prepare (processor, 48000.0, 512);

        processor.setRateAndBufferSizeDetails (48000.0, std::numeric_limits<int>::max());
        refusedFrom = (std::size_t) 1 << 24;
        EXPECT_NO_THROW (processor.prepareToPlay (48000.0, std::numeric_limits<int>::max()));
        refusedFrom = SIZE_MAX;

        juce::AudioBuffer<float> played, expected;
        played.makeCopyOf (input);
        expected.makeCopyOf (input);

        int start = 0;

        for (const int blockSize : { 512, 1000, 300 })
        {
            juce::AudioBuffer<float> block (played.getArrayOfWritePointers(), 2, start, 2000);
            const auto calls = heapCallsDuring ([&]
                                                { quorvel_test::processInBlocks (processor, block, blockSize); });

            if (preparedBefore && blockSize <= 512)
            {
                EXPECT_EQ (calls.allocations, 0) << blockSize;
            }

            juce::AudioBuffer<float> expectedBlock (expected.getArrayOfWritePointers(), 2, start, 2000);
            quorvel_test::processInBlocks (reference, expectedBlock, blockSize);
            start += 2000;
        }

        EXPECT_TRUE (quorvel_test::buffersEqual (played, expected));
    }
}

//==============================================================================
/** How a format's wrapper in the framework readies the processor for its first block. */
struct FormatPath
{
    const char* name;
    juce::AudioProcessor::ProcessingPrecision precision;
    void (*prepare) (juce::AudioProcessor&, double sampleRate, int blockSize);
};

void PrintTo (const FormatPath& path, std::ostream* os)
{
    *os << path.name;
}

// VST3: setupProcessing sets the precision and the rate, setActive (true) prepares.
void prepareAsVst3 (juce::AudioProcessor& processor, double sampleRate, int blockSize)
{
    processor.setNonRealtime (false);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

// VST2: effSetSampleRate and effSetBlockSize are only kept until effMainsChanged resumes.
void prepareAsVst2 (juce::AudioProcessor& processor, double sampleRate, int blockSize)
{
    processor.setNonRealtime (false);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

const FormatPath formatPaths[] = {
    { "VST3_single", juce::AudioProcessor::singlePrecision, prepareAsVst3 },
    { "VST3_double", juce::AudioProcessor::doublePrecision, prepareAsVst3 },
    { "VST2_single", juce::AudioProcessor::singlePrecision, prepareAsVst2 },
    { "VST2_double", juce::AudioProcessor::doublePrecision, prepareAsVst2 },
};

class FirstBlock : public ::testing::TestWithParam<FormatPath>
{
protected:
    /** Processes blocks as the wrappers do, over channels that the host owns; returns the heap
        calls of the first.
    */
    HeapCalls playBlocks (QuorvelAudioProcessor& processor, int count)
    {
        HeapCalls first;

        for (int i = 0; i < count; ++i)
        {
            const auto calls = heapCallsDuring ([&]
                                                {
                if (GetParam().precision == juce::AudioProcessor::doublePrecision)
                    processBlock (processor, doubleChannels);
                else
                    processBlock (processor, floatChannels); });

            if (i == 0)
                first = calls;
        }

        return first;
    }

    static constexpr int blockSize = 64;

private:
    template <typename Sample>
    void processBlock (QuorvelAudioProcessor& processor, std::vector<std::vector<Sample>>& channels)
    {
        for (auto& channel : channels)
            for (int i = 0; i < blockSize; ++i)
                channel[(size_t) i] = (Sample) (0.8 * std::sin (0.05 * ++phase));

        Sample* pointers[] = { channels[0].data(), channels[1].data() };
        juce::AudioBuffer<Sample> buffer (pointers, 2, blockSize);
        processor.processBlock (buffer, midi);
    }

    std::vector<std::vector<float>> floatChannels { 2, std::vector<float> (blockSize) };
    std::vector<std::vector<double>> doubleChannels { 2, std::vector<double> (blockSize) };
    juce::MidiBuffer midi;
    double phase = 0.0;
};

// The first block after preparing, for a processor just made and for one that ran at another
// rate before: it switches to the engine's prepared windows, allocating and freeing nothing.
TEST_P (FirstBlock, AfterPreparingAllocatesAndFreesNothing)
{
    for (const double sampleRate : { 48000.0, 192000.0 })
        for (const bool ranBefore : { false, true })
        {
            SCOPED_TRACE (testing::Message() << sampleRate << " Hz" << (ranBefore ? ", after 44.1 kHz" : ""));
            QuorvelAudioProcessor processor;
            processor.getPluginParameters().main.setValueNotifyingHost (0.7f);
            processor.setProcessingPrecision (GetParam().precision);

            if (ranBefore)
            {
                GetParam().prepare (processor, 44100.0, blockSize);
                playBlocks (processor, 3);
                processor.releaseResources();
            }

            GetParam().prepare (processor, sampleRate, blockSize);
            const auto calls = playBlocks (processor, 10);
            EXPECT_EQ (calls.allocations, 0);
            EXPECT_EQ (calls.frees, 0);
        }
}

std::string pathName (const ::testing::TestParamInfo<FormatPath>& path)
{
    return path.param.name;
}

INSTANTIATE_TEST_SUITE_P (Formats, FirstBlock, ::testing::ValuesIn (formatPaths), pathName);
