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
        setFigures (state, static_cast<double> (state.iterations() * framesPerIteration), sampleRate, elapsed.count());
        state.SetItemsProcessed (state.iterations() * framesPerIteration);
    }

    /** The two figures for frames processed at sampleRate in the given seconds. */
    static void setFigures (benchmark::State& state, double frames, double sampleRate, double seconds)
    {
        state.counters["ns_per_sample"] = seconds * 1e9 / frames;
        state.counters["realtime_factor"] = frames / sampleRate / seconds;
    }

private:
    std::int64_t framesPerIteration;
    double sampleRate;
    std::chrono::steady_clock::time_point start;
};
} // namespace quorvelbench
