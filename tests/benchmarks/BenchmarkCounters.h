#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace quorvelbench
{
/** Times a benchmark's whole run of iterations and reports, as plain figures, nanoseconds per
    (stereo) sample frame and the real-time factor: seconds of audio processed per second.
    Construct it right before the benchmark loop and call report() right after.
*/
class AudioTimer
{
public:
    AudioTimer (std::int64_t framesPerIterationToUse, double sampleRateToUse)
        : framesPerIteration (framesPerIterationToUse)
        , sampleRate (sampleRateToUse)
        , start (std::chrono::steady_clock::now())
    {
    }

    void report (benchmark::State& state) const
    {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        const auto frames = static_cast<double> (state.iterations() * framesPerIteration);
        state.counters["ns_per_sample"] = elapsed.count() * 1e9 / frames;
        state.counters["realtime_factor"] = frames / sampleRate / elapsed.count();
        state.SetItemsProcessed (state.iterations() * framesPerIteration);
    }

private:
    std::int64_t framesPerIteration;
    double sampleRate;
    std::chrono::steady_clock::time_point start;
};
} // namespace quorvelbench
