// What the editor's paint decides besides its picture (the picture itself is in the golden tests).

#include "EditorTestSupport.h"

using namespace editor_test;

//==============================================================================
TEST (EditorPaint, MonitorTakesTheOutputKnobOutOfReachAtPaintTime)
{
    QuorvelAudioProcessor processor;
    EditorSession editor (processor);
    editor->stopTimer();
    juce::Image canvas (juce::Image::ARGB, 350, 600, true, juce::SoftwareImageType());

    // The cases run in order on one editor, each starting from the state the last one left. The
    // knob only stops or resumes answering when a paint sees the monitor state, so an unpainted
    // change leaves the knob as it was.
    const struct
    {
        bool monitor, paintedSince, knobAnswers;
    } cases[] = {
        { true, true, false },
        { false, false, false }, // switched off, but not shown yet
        { false, true, true },
        { true, false, true },
        { true, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.monitor ? "monitor on" : "monitor off") + (c.paintedSince ? ", painted" : ", not painted"));
        automate (processor.getPluginParameters().monitor, c.monitor ? 1.0f : 0.0f);

        if (c.paintedSince)
        {
            juce::Graphics g (canvas);
            editor->paintEntireComponent (g, true);
        }

        HostListener host (processor);
        Mouse mouse (*editor);
        // This is a drag on the output knob; a knob that answers reports its gesture to the host.
        mouse.drag ({ 290.0f, 486.0f }, { 290.0f, 446.0f }, 4);
        // This keeps the next case's press from joining this release as a double click.
        mouse.pause();
        EXPECT_EQ (! host.events.empty(), c.knobAnswers);
    }
}
