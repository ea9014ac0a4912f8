// Long renders whose digests are stored: any change to a single output bit of the engine, in any
// of the situations below, fails here. The digests were made by the engine as it stood before the
// code was rearranged, and must only change when the sound is meant to change. The product's
// engine is rendered sample by sample for the digests and in blocks beside it, to the same bits.
//
// QUORVEL_PRINT_GOLDEN=1 prints the table below from the running engine instead of checking it,
// for pasting back into this file.

#include "EngineTestSupport.h"
#include "ReferenceEngine.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
    #include <cpuid.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
/** FNV-1a over the bits of every output sample and level value. */
class Digest
{
public:
    void add (double x)
    {
        auto bits = enginetest::bitsOf (x);
        for (int i = 0; i < 8; ++i, bits >>= 8)
        {
            value ^= bits & 0xff;
            value *= 0x100000001b3ull;
        }
    }

    std::uint64_t get() const
    {
        return value;
    }

private:
    std::uint64_t value = 0xcbf29ce484222325ull;
};

/** Test material made with additions and multiplications only, so that it is the same on every
    platform whatever its maths library: a low tone drifting in pitch, a high tone, noise, and
    bursts from far below to well above full scale.
*/
class PortableSignal
{
public:
    explicit PortableSignal (std::uint64_t seed)
        : random (seed)
    {
    }

    void next (double sampleRate, double& left, double& right)
    {
        // Two rotations by small angles; they stay close to unit amplitude for many minutes.
        const double lowStep = 2.0 * 3.141592653589793 * (70.0 + 30.0 * drift) / sampleRate;
        lowSine += lowStep * lowCosine;
        lowCosine -= lowStep * lowSine;

        const double highStep = 2.0 * 3.141592653589793 * 2900.0 / sampleRate;
        highSine += highStep * highCosine;
        highCosine -= highStep * highSine;

        drift += driftStep / sampleRate;
        if (drift > 1.0 || drift < -1.0)
            driftStep = -driftStep;

        if (--burstLeft <= 0)
        {
            burstLeft = static_cast<int> (random.between (0.005, 0.3) * sampleRate);
            burstGain = random.between (0.001, 4.0);
        }

        const double tone = 0.55 * lowSine + 0.2 * highSine;
        left = burstGain * (tone + 0.25 * random.between (-1.0, 1.0));
        right = burstGain * (0.7 * tone - 0.15 * highCosine + 0.25 * random.between (-1.0, 1.0));
    }

private:
    enginetest::Random random;
    double lowSine = 0.0, lowCosine = 1.0, highSine = 0.0, highCosine = 1.0;
    double drift = 0.0, driftStep = 0.4;
    int burstLeft = 0;
    double burstGain = 1.0;
};

struct Parameters
{
    double main = 0.0, warmth = 0.0, output = 1.0;
    bool monitor = false, mono = false;
};

struct Scenario
{
    const char* name;
    double seconds;

    /** The settings for sample i, and whatever the input needs done to it. */
    void (*shape) (int i, enginetest::Random& random, Parameters& parameters, double& left, double& right);
};

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

const Scenario scenarios[] = {
    { "static", 6.0, [] (int, enginetest::Random&, Parameters& s, double&, double&)
      { s = { 0.6, 0.5, enginetest::single (0.995), false, false }; } },

    { "driven hard", 3.0, [] (int, enginetest::Random&, Parameters& s, double& l, double& r)
      {
          s = { 1.0, 1.0, 0.0, false, false };
          l *= 2.0;
          r *= 2.0;
      } },

    // Every parameter moves on every sample, as automation may move it; the monitor switch flips.
    { "every sample", 4.0, [] (int i, enginetest::Random& random, Parameters& s, double&, double&)
      {
          s.main = enginetest::single (random.unit());
          s.warmth = enginetest::single (random.unit());
          s.output = enginetest::single (random.between (0.3, 1.0));
          s.monitor = (i / 3001) % 4 == 3;
          s.mono = false;
      } },

    { "mono", 3.0, [] (int i, enginetest::Random& random, Parameters& s, double&, double&)
      {
          s.main = enginetest::single (0.8 * random.unit());
          s.warmth = (i / 7000) % 2 == 0 ? 0.0 : enginetest::single (random.unit());
          s.output = (i / 5000) % 2 == 0 ? enginetest::single (0.995) : 0.25;
          s.monitor = (i / 9000) % 3 == 2;
          s.mono = true;
      } },

    { "monitor", 2.0, [] (int, enginetest::Random&, Parameters& s, double&, double&)
      { s = { 1.0, 0.25, 0.5, true, false }; } },

    // Samples that are not numbers, infinite, subnormal, and large enough to overflow the
    // engine's sums, which makes it start again.
    { "non-finite input", 3.0, [] (int i, enginetest::Random&, Parameters& s, double& l, double& r)
      {
          s = { 0.7, 0.3, 0.9, false, i % 40000 > 30000 };
          if (i % 9973 == 5)
              l = nan;
          if (i % 7919 == 3)
              r = -inf;
          if (i % 6007 == 1)
              l = 1e-310;
          if (i % 5003 == 2)
              r = -4.9e-324;
          if (i % 31337 == 7)
              l = r = 1e300;
          if (i % 50021 == 11)
              l = inf;
      } },
};

const double sampleRates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };

struct Stored
{
    const char* name;
    std::uint64_t digest;
};

// The engine calls the platform's exp, pow, log10 and tan, whose last bits differ from one maths
// library to another, so mingw-w64's and glibc's each have their table. mingw-w64's functions
// compute with the x87's transcendental instructions, whose last bits Intel's and AMD's
// processors compute differently: on Windows each of them has its table.
// clang-format off
#if defined(_WIN32)
const Stored storedOnAmd[] = {
    { "static at 44100", 0xe72d71cd5f929cffull },
    { "static at 48000", 0x106d000c96bba7a1ull },
    { "static at 96000", 0x241deb032450f818ull },
    { "static at 192000", 0x30aea8c6b8f6b3ffull },
    { "driven hard at 44100", 0x23c8490abc140f79ull },
    { "driven hard at 48000", 0xa5398eaf47ec1ebcull },
    { "driven hard at 96000", 0xfc8d5b1e7cc75b1eull },
    { "driven hard at 192000", 0x30e3faf57de87cfdull },
    { "every sample at 44100", 0xe0288950ea1b836aull },
    { "every sample at 48000", 0xe51e43ff64ddf695ull },
    { "every sample at 96000", 0xa6a85d68d36c550bull },
    { "every sample at 192000", 0x2927ead662eb27a4ull },
    { "mono at 44100", 0x816a590b918fd746ull },
    { "mono at 48000", 0x3f5827ed603a64e9ull },
    { "mono at 96000", 0xee6d1e2ce694a3a9ull },
    { "mono at 192000", 0xc7ea5659234e7bdaull },
    { "monitor at 44100", 0x492af7ed08eac481ull },
    { "monitor at 48000", 0xfdb5ca4764aac820ull },
    { "monitor at 96000", 0x270a7cadb6408aabull },
    { "monitor at 192000", 0x4d905f389a553cc3ull },
    { "non-finite input at 44100", 0xa993461dbb280fc3ull },
    { "non-finite input at 48000", 0xdb420f5165b80d96ull },
    { "non-finite input at 96000", 0xcd951998c382decbull },
    { "non-finite input at 192000", 0xe32ed2c7a7a18d73ull },
    { "rate changes", 0x83bf2be906309aafull },
};

const Stored storedOnIntel[] = {
    { "static at 44100", 0xcbcb9fc2a7610763ull },
    { "static at 48000", 0x4f4458ccb7ebff96ull },
    { "static at 96000", 0x584ff6bc2c635612ull },
    { "static at 192000", 0x7c6dff056cb431d9ull },
    { "driven hard at 44100", 0x6ca57d1900805b0bull },
    { "driven hard at 48000", 0xa5398eaf47ec1ebcull },
    { "driven hard at 96000", 0xfc8d5b1e7cc75b1eull },
    { "driven hard at 192000", 0xc74672af61eb8bc5ull },
    { "every sample at 44100", 0xcd3f3b1c309b8739ull },
    { "every sample at 48000", 0x26cc87540aef1e3eull },
    { "every sample at 96000", 0x0b037219703f0a75ull },
    { "every sample at 192000", 0xddae26b39ab7ac0cull },
    { "mono at 44100", 0x66d45cd028bb96c9ull },
    { "mono at 48000", 0x0e3e71ab7a3927ccull },
    { "mono at 96000", 0xc2c6a554915120a7ull },
    { "mono at 192000", 0x74ed90f95632847full },
    { "monitor at 44100", 0xba5b3ee220c7ceeaull },
    { "monitor at 48000", 0xf0b42df07de4aa0aull },
    { "monitor at 96000", 0xab74d1b7f61af4beull },
    { "monitor at 192000", 0x3dae29b8f21f3627ull },
    { "non-finite input at 44100", 0x5bdfee8124c9bf6dull },
    { "non-finite input at 48000", 0xcd417e48c11f3f5aull },
    { "non-finite input at 96000", 0x46e2ceaa481f4643ull },
    { "non-finite input at 192000", 0xeac2a14b3bf8e099ull },
    { "rate changes", 0x525da02e462ae7e6ull },
};
#else
const Stored stored[] = {
    { "static at 44100", 0xe9fc1cfe7a11f4e3ull },
    { "static at 48000", 0xa8fef43e5a748aa2ull },
    { "static at 96000", 0x1520712c5638c495ull },
    { "static at 192000", 0xd042380243ff67e1ull },
    { "driven hard at 44100", 0xd164ea64a6b69b4eull },
    { "driven hard at 48000", 0x260adf9da431d8cbull },
    { "driven hard at 96000", 0x906ca28b9b5b9f64ull },
    { "driven hard at 192000", 0xde6a28c28536e99full },
    { "every sample at 44100", 0xe19f41cb09bce811ull },
    { "every sample at 48000", 0x40501ae45809b4d5ull },
    { "every sample at 96000", 0x6779de55fcd4598eull },
    { "every sample at 192000", 0x94b0c551a0159cd6ull },
    { "mono at 44100", 0x3ae55077bfdf2893ull },
    { "mono at 48000", 0x72b530ce65acc94dull },
    { "mono at 96000", 0x95787622eb083dc5ull },
    { "mono at 192000", 0x1c50c5602d7dd9f1ull },
    { "monitor at 44100", 0x435c831e9a44b6f6ull },
    { "monitor at 48000", 0x522dae34e4cdf7f3ull },
    { "monitor at 96000", 0xe62532381c9551c9ull },
    { "monitor at 192000", 0x979817086040185dull },
    { "non-finite input at 44100", 0x8bf2215964734570ull },
    { "non-finite input at 48000", 0xb1d2cf2ca924dab0ull },
    { "non-finite input at 96000", 0xc058b395ee2fe01cull },
    { "non-finite input at 192000", 0x9634e9b813b904beull },
    { "rate changes", 0x9b7d96b49325cec5ull },
};
#endif
// clang-format on

/** The table for this platform and, on Windows, this processor's maker; empty where there is none. */
std::vector<Stored> storedForThisMachine (std::string& processorMaker)
{
#if defined(_WIN32)
    unsigned int highest = 0, b = 0, c = 0, d = 0;
    char maker[13] = {};

    if (__get_cpuid (0, &highest, &b, &c, &d) != 0)
    {
        std::memcpy (maker, &b, 4);
        std::memcpy (maker + 4, &d, 4);
        std::memcpy (maker + 8, &c, 4);
    }

    processorMaker = maker;

    if (processorMaker == "GenuineIntel")
        return { std::begin (storedOnIntel), std::end (storedOnIntel) };

    if (processorMaker == "AuthenticAMD")
        return { std::begin (storedOnAmd), std::end (storedOnAmd) };

    return {};
#else
    processorMaker.clear();
    return { std::begin (stored), std::end (stored) };
#endif
}

/** Renders scenarios through one engine sample by sample, into the digest; the product's engine
    also through a second one in blocks, whose outputs must be the same bits.
*/
template <typename Engine>
class Renderer
{
public:
    void run (double sampleRate, double seconds, const Scenario& scenario)
    {
        const int count = static_cast<int> (sampleRate * seconds);
        constexpr int segmentLength = 1 << 16;

        for (int start = 0; start < count; start += segmentLength)
        {
            enginetest::Run segment;
            for (int i = start; i < std::min (count, start + segmentLength); ++i)
            {
                double left, right;
                signal.next (sampleRate, left, right);
                Parameters p;
                scenario.shape (i, random, p, left, right);
                segment.add (left, right, { sampleRate, p.main, p.warmth, p.output, p.monitor, p.mono });
            }

            const auto rendered = enginetest::playPerSample (engine, segment);
            for (std::size_t i = 0; i < segment.size(); ++i)
            {
                digest.add (rendered.left[i]);
                digest.add (rendered.right[i]);
                digest.add (rendered.level[i]);
            }

            if constexpr (std::is_same_v<Engine, DynamicsEngine>)
                compareBlocks (enginetest::playInBlocks (blockEngine, segment), rendered, start);
        }
    }

    void prepare (double sampleRate)
    {
        engine.prepare (sampleRate);
        blockEngine.prepare (sampleRate);
    }

    std::uint64_t get() const
    {
        return digest.get();
    }

    /** Empty, or where the block render first differed. */
    const std::string& getBlockMismatch() const
    {
        return blockMismatch;
    }

private:
    void compareBlocks (const enginetest::Render& blocks, const enginetest::Render& samples, int start)
    {
        auto differ = [] (double a, double b)
        {
            return enginetest::bitsOf (a) != enginetest::bitsOf (b);
        };

        for (std::size_t i = 0; i < samples.left.size() && blockMismatch.empty(); ++i)
            if (differ (blocks.left[i], samples.left[i]) || differ (blocks.right[i], samples.right[i]))
                blockMismatch = "output at sample " + std::to_string (start + static_cast<int> (i));

        for (std::size_t k = 0; k < blocks.blockEnds.size() && blockMismatch.empty(); ++k)
            if (differ (blocks.level[k], samples.level[blocks.blockEnds[k]]))
                blockMismatch = "level at sample " + std::to_string (start + static_cast<int> (blocks.blockEnds[k]));
    }

    Engine engine;
    DynamicsEngine blockEngine;
    PortableSignal signal { 21 };
    enginetest::Random random { 23 };
    Digest digest;
    std::string blockMismatch;
};

template <typename Engine>
std::vector<Stored> renderAll (std::vector<std::string>& names, std::vector<std::string>& blockMismatches)
{
    std::vector<Stored> rendered;
    auto add = [&] (std::string name, const Renderer<Engine>& renderer)
    {
        if (! renderer.getBlockMismatch().empty())
            blockMismatches.push_back (name + ", in blocks: " + renderer.getBlockMismatch());

        names.push_back (std::move (name));
        rendered.push_back ({ nullptr, renderer.get() });
    };

    for (const auto& scenario : scenarios)
    {
        for (const double rate : sampleRates)
        {
            Renderer<Engine> renderer;
            renderer.run (rate, scenario.seconds, scenario);
            add (std::string (scenario.name) + " at " + std::to_string (static_cast<int> (rate)), renderer);
        }
    }

    // One engine through a run of rates, prepared for some and not for others.
    Renderer<Engine> renderer;
    const Scenario& moving = scenarios[2];
    renderer.prepare (44100.0);
    renderer.run (44100.0, 1.0, moving);
    renderer.run (48000.0, 1.0, moving);
    renderer.prepare (96000.0);
    renderer.run (96000.0, 1.0, moving);
    renderer.run (192000.0, 0.5, scenarios[3]);
    renderer.prepare (44100.0);
    renderer.run (44100.0, 1.0, scenarios[5]);
    renderer.run (192000.0, 0.5, moving);
    add ("rate changes", renderer);

    for (std::size_t i = 0; i < rendered.size(); ++i)
        rendered[i].name = names[i].c_str();

    return rendered;
}

/** Checks the engine's digests against the table, or with QUORVEL_PRINT_GOLDEN=1 prints them. */
template <typename Engine>
void checkDigests()
{
    std::vector<std::string> names, blockMismatches;
    const auto rendered = renderAll<Engine> (names, blockMismatches);

    // Through the block entry point the engine must give what it gives sample by sample.
    for (const auto& mismatch : blockMismatches)
        ADD_FAILURE() << mismatch;

    if (const char* print = std::getenv ("QUORVEL_PRINT_GOLDEN"); print != nullptr && std::string (print) == "1")
    {
        for (const auto& r : rendered)
            std::printf ("    { \"%s\", 0x%016llxull },\n", r.name, static_cast<unsigned long long> (r.digest));

        GTEST_SKIP() << "printed for this platform's table, not checked";
    }

    std::string processorMaker;
    const auto table = storedForThisMachine (processorMaker);

    if (table.empty())
        GTEST_SKIP() << "no table for processors by " << processorMaker << ": QUORVEL_PRINT_GOLDEN=1 prints one";

    ASSERT_EQ (table.size(), rendered.size()) << "QUORVEL_PRINT_GOLDEN=1 prints the table";
    for (std::size_t i = 0; i < rendered.size(); ++i)
    {
        EXPECT_STREQ (table[i].name, rendered[i].name);
        EXPECT_EQ (table[i].digest, rendered[i].digest) << rendered[i].name;
    }
}

TEST (GoldenRenders, EngineMatchesTheStoredDigests)
{
    checkDigests<DynamicsEngine>();
}

// The direct form must give the same bits as the engine that made the table.
TEST (GoldenRenders, ReferenceMatchesTheStoredDigests)
{
    checkDigests<ReferenceEngine>();
}
} // namespace
