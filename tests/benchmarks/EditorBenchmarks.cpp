// What one repaint of the editor costs with the framework's software renderer at its full
// 350 x 600: the editor's own paint, and the whole window with its controls. The window
// repaints 20 times a second while it shows; the time per iteration is the time per paint.

#include <NetworkIsolation.h>
#include <QuorvelAudioProcessor.h>

#include <benchmark/benchmark.h>

namespace
{
// Every editor asks the maker's server for a newer version: the benchmarks keep that on this
// machine. Before main, while no thread runs yet.
[[maybe_unused]] const bool networkIsolated = quorvel_test::isolateNetwork().empty();

template <bool wholeWindow>
void paintEditor (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI framework;

    QuorvelAudioProcessor processor;
    const auto& parameters = processor.getPluginParameters();
    parameters.main.setValueNotifyingHost (0.6f);
    parameters.warmth.setValueNotifyingHost (0.4f);
    parameters.output.setValueNotifyingHost (0.8f);
    processor.flipReadoutMode(); // to decibels

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    juce::Image canvas (juce::Image::ARGB, 350, 600, true, juce::SoftwareImageType());
    juce::Graphics g (canvas);

    // The first paint decodes the images into the cache; a window that repaints finds them there.
    editor->paintEntireComponent (g, false);

    for (auto _ : state)
    {
        if (wholeWindow)
            editor->paintEntireComponent (g, false);
        else
            editor->paint (g);

        benchmark::ClobberMemory();
    }

    processor.editorBeingDeleted (editor.get());
}
} // namespace

BENCHMARK_TEMPLATE (paintEditor, false)->Name ("EditorPaint")->Unit (benchmark::kMillisecond);
BENCHMARK_TEMPLATE (paintEditor, true)->Name ("EditorWindowPaint")->Unit (benchmark::kMillisecond);
