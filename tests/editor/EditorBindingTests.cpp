// The controls and the parameters: user gestures through the framework's own mouse events,
// host changes mirrored by the timer, the read-outs and the level history.

#include "EditorTestSupport.h"

#include <MessageLoop.h>

using namespace editor_test;
using MessageLoop::runMessageLoop;

namespace
{
// Positions in the processor's parameter list, as processor.getParameters() and the host
// listener's event indices give them; the tests depend on this order matching the processor's.
enum ParameterIndex
{
    enableIndex,
    mainIndex,
    warmthIndex,
    outputIndex,
    monitorIndex
};

// Returns false at the first pixel with any alpha; an image with no pixels counts as transparent.
// It shows that a hidden editor has drawn nothing into the level image.
bool allTransparent (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;

    return true;
}

/** Counts the slider callbacks that a control sends to anybody listening. */
struct SliderCallCounter : juce::Slider::Listener
{
    // All three callbacks feed one counter, so a test that expects zero fails on any of them,
    // whether it is a value change or either end of a drag.
    void sliderValueChanged (juce::Slider*) override
    {
        ++calls;
    }
    void sliderDragStarted (juce::Slider*) override
    {
        ++calls;
    }
    void sliderDragEnded (juce::Slider*) override
    {
        ++calls;
    }
    int calls = 0;
};
} // namespace

//==============================================================================
TEST (EditorBinding, DragsMoveTheirParameterInOneGesture)
{
    // Each case drags between two positions in window coordinates, and expected is the parameter's
    // normalized value at the end. The output drag goes far past the knob's travel, so its value
    // stops at the top of the range, 1.
    const struct
    {
        const char* name;
        int parameterIndex;
        juce::Point<float> from, to;
        float expected;
    } cases[] = {
        { "fader up by 80 pixels", mainIndex, { 180.0f, 300.0f }, { 180.0f, 220.0f }, 0.1f },
        { "warmth right and up by 40 each", warmthIndex, { 61.0f, 486.0f }, { 101.0f, 446.0f }, 0.1f },
        { "output right and up by 400 each", outputIndex, { 290.0f, 486.0f }, { 690.0f, 86.0f }, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuorvelAudioProcessor processor;
        // Output starts at 0 so that its drag has room to rise and each reported value can be
        // checked against the one before it.
        processor.getPluginParameters().output.setValueNotifyingHost (0.0f);
        EditorSession editor (processor);
        // One tick lets the controls take the parameters' current values before the drag starts.
        editor->timerCallback();
        // Listening starts only here, so the setup's own notification is not among the events.
        HostListener host (processor);

        // Eight moves between press and release, each of which may send a value.
        Mouse (*editor).drag (c.from, c.to, 8);

        ASSERT_GE (host.events.size(), 3u);
        EXPECT_EQ (host.events.front().kind, 'b');
        EXPECT_EQ (host.events.back().kind, 'e');
        // With the first and last kinds dropped and every 'v' removed, nothing may remain. For
        // example, "bvvve" becomes "vvv" and then "", so the drag formed exactly one gesture with
        // only value changes inside it.
        EXPECT_EQ (host.kinds().substring (1, host.kinds().length() - 1).removeCharacters ("v"), "");

        // This starts below any normalized value, so the first value event always passes the
        // rising check.
        float previous = -1.0f;

        for (const auto& e : host.events)
        {
            EXPECT_EQ (e.index, c.parameterIndex);

            if (e.kind == 'v')
            {
                // Each reported value must be above the one before it; a repeated or falling value
                // fails.
                EXPECT_GT (e.value, previous);
                previous = e.value;
            }
        }

        EXPECT_NEAR (previous, c.expected, 1.0e-6f);
        EXPECT_NEAR (processor.getParameters()[c.parameterIndex]->getValue(), c.expected, 1.0e-6f);
    }
}

TEST (EditorBinding, HostAutomationShowsAtTheNextTickWithoutCallingBack)
{
    QuorvelAudioProcessor processor;
    EditorSession editor (processor);
    // Stopping the timer leaves every tick to the test, so nothing mirrors the automation before
    // the test asks for it.
    editor->stopTimer();
    editor->timerCallback();

    SliderCallCounter sliderCalls;
    controlOf<juce::Slider> (*editor, "output").addListener (&sliderCalls);
    // The counter and listener are attached after the first tick, so only what follows the
    // automation is counted.
    HostListener host (processor);

    automate (processor.getPluginParameters().output, 0.25f); // what a host's automation does

    // setValue alone does not reach the slider; the slider changes only on a tick.
    EXPECT_NE (controlOf<juce::Slider> (*editor, "output").getValue(), 0.25);
    editor->timerCallback();

    EXPECT_DOUBLE_EQ (controlOf<juce::Slider> (*editor, "output").getValue(), 0.25);
    // The readout changes on the same tick: 0.25 * 20 - 20 = -15.
    EXPECT_DOUBLE_EQ (editor->getReadouts().getOutput(), -15.0);
    // Mirroring the host's value must neither call slider listeners nor report anything back to
    // the host.
    EXPECT_EQ (sliderCalls.calls, 0);
    EXPECT_TRUE (host.events.empty());

    // sliderCalls was declared after the editor and is destroyed first, so removing it here keeps
    // the slider from holding a pointer to it.
    controlOf<juce::Slider> (*editor, "output").removeListener (&sliderCalls);
}

// The readouts are main * 18 in decibel mode or main * 100 otherwise, warmth * 100, and output *
// 20 - 20. For example, main 0.125 in decibel mode gives 2.25, and output 0.995 gives -0.1.
TEST (EditorBinding, ReadoutsFollowTheParametersAndTheDisplayMode)
{
    const struct
    {
        bool decibel;
        float main, warmth, output;
        double mainReadout, warmthReadout, outputReadout;
    } cases[] = {
        { true, 1.0f, 0.0f, 1.0f, 18.0, 0.0, 0.0 },
        { false, 1.0f, 1.0f, 0.0f, 100.0, 100.0, -20.0 },
        { true, 0.125f, 0.5f, 0.25f, 2.25, 50.0, -15.0 },
        { true, 0.375f, 0.25f, 0.75f, 6.75, 25.0, -5.0 },
        { false, 0.0f, 0.0f, 0.995f, 0.0, 0.0, -0.1 },
    };

    // One processor and one editor serve every case, so each case sets the display mode and all
    // three parameters itself.
    QuorvelAudioProcessor processor;
    EditorSession editor (processor);
    editor->stopTimer();

    for (const auto& c : cases)
    {
        setDecibelReadout (processor, c.decibel);
        const auto& parameters = processor.getPluginParameters();
        parameters.main.setValueNotifyingHost (c.main);
        parameters.warmth.setValueNotifyingHost (c.warmth);
        parameters.output.setValueNotifyingHost (c.output);
        // One tick takes the new values and the mode into the readouts.
        editor->timerCallback();

        // The products are taken in single precision from the parameters as they hold the values.
        const float main = processor.getPluginParameters().main.get();
        const float warmth = processor.getPluginParameters().warmth.get();
        const float output = processor.getPluginParameters().output.get();
        // These exact comparisons hold only when the readout forms the same float product before
        // widening it to double.
        EXPECT_EQ (editor->getReadouts().getLevel(), (double) (main * (c.decibel ? 18.0f : 100.0f))) << c.main;
        EXPECT_EQ (editor->getReadouts().getWarmth(), (double) (warmth * 100.0f)) << c.warmth;
        EXPECT_EQ (editor->getReadouts().getOutput(), (double) (output * 20.0f - 20.0f)) << c.output;

        // The hand-worked values are compared loosely, because float products such as 0.995f * 20
        // are not exactly the decimal result.
        EXPECT_NEAR (editor->getReadouts().getLevel(), c.mainReadout, 1.0e-5) << c.main;
        EXPECT_NEAR (editor->getReadouts().getWarmth(), c.warmthReadout, 1.0e-5) << c.warmth;
        EXPECT_NEAR (editor->getReadouts().getOutput(), c.outputReadout, 1.0e-5) << c.output;
        // The level slider shows the main parameter's normalized value, whatever the readout mode
        // is.
        EXPECT_DOUBLE_EQ (controlOf<juce::Slider> (*editor, "level").getValue(), c.main);
    }
}

TEST (EditorBinding, DisplayModeClickFlipsTheReadoutAtTheNextTick)
{
    QuorvelAudioProcessor processor;
    // With main at 1 the two modes are easy to tell apart: 100 as a percentage, 18 in decibels.
    processor.getPluginParameters().main.setValueNotifyingHost (1.0f);
    EditorSession editor (processor);
    editor->stopTimer();
    editor->timerCallback();
    ASSERT_DOUBLE_EQ (editor->getReadouts().getLevel(), 100.0);

    HostListener host (processor);
    Mouse mouse (*editor);
    // A click at this position flips the processor's readout mode.
    mouse.click ({ 110.0f, 32.0f });

    EXPECT_TRUE (processor.isDecibelReadout());
    // The mode flips at once, but the readout keeps its old value until the next tick.
    EXPECT_DOUBLE_EQ (editor->getReadouts().getLevel(), 100.0);
    editor->timerCallback();
    EXPECT_DOUBLE_EQ (editor->getReadouts().getLevel(), 18.0);

    // Moving the mouse clock on keeps the second click from counting as a double click with the
    // first.
    mouse.pause();
    mouse.click ({ 110.0f, 32.0f });
    EXPECT_FALSE (processor.isDecibelReadout());
    // The readout mode is not a parameter, so neither click reaches the host.
    EXPECT_TRUE (host.events.empty());
}

TEST (EditorBinding, SwitchClicksSendTheirStateInOneGesture)
{
    // In the second case the parameter is already off, but no tick has mirrored that. The click
    // asks for off, which the parameter already holds, so the host hears the gesture with no value
    // change: "be".
    const struct
    {
        const char* name;
        int parameterIndex;
        juce::Point<float> where;
        bool parameterBefore;
        bool mirroredBefore; // whether the timer has shown the parameter's state yet
        const char* expectedKinds;
        float expectedValue;
    } cases[] = {
        { "enable from on to off", enableIndex, { 34.0f, 32.0f }, true, true, "bve", 0.0f },
        { "enable, already off by automation", enableIndex, { 34.0f, 32.0f }, false, false, "be", 0.0f },
        { "monitor from off to on", monitorIndex, { 335.0f, 523.0f }, false, true, "bve", 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuorvelAudioProcessor processor;
        auto* parameter = processor.getParameters()[c.parameterIndex];
        EditorSession editor (processor);
        editor->stopTimer();

        // Until a tick mirrors it, a switch shows on whatever the host has set.
        automate (*parameter, c.parameterBefore ? 1.0f : 0.0f);

        // Without this tick the switch still shows whatever it showed before the automation.
        if (c.mirroredBefore)
            editor->timerCallback();

        // Listening starts after the setup, so neither the automation nor the tick adds events.
        HostListener host (processor);
        Mouse (*editor).click (c.where);

        EXPECT_EQ (host.kinds(), c.expectedKinds);

        for (const auto& e : host.events)
            EXPECT_EQ (e.index, c.parameterIndex);

        // A value event sits between begin and end only when the parameter changed, and then it
        // must carry the new state.
        if (host.kinds() == "bve")
        {
            EXPECT_EQ (host.events[1].value, c.expectedValue);
        }

        // Either way, the parameter ends in the state the click asked for.
        EXPECT_EQ (parameter->getValue(), c.expectedValue);
    }
}

TEST (EditorBinding, SwitchShowsOnFromHalfWay)
{
    QuorvelAudioProcessor processor;
    EditorSession editor (processor);
    editor->stopTimer();

    const struct
    {
        // The switches show on from 0.5 upward: 0.49 shows off, while 0.5 and 1 show on.
        float value;
        bool shown;
    } cases[] = { { 0.0f, false }, { 0.49f, false }, { 0.5f, true }, { 1.0f, true } };

    for (const auto& c : cases)
    {
        const auto& parameters = processor.getPluginParameters();
        automate (parameters.enable, c.value);
        automate (parameters.monitor, c.value);
        // One tick after the automation lets both switches mirror their parameters.
        editor->timerCallback();
        EXPECT_EQ (controlOf<juce::ToggleButton> (*editor, "enable").getToggleState(), c.shown) << c.value;
        EXPECT_EQ (controlOf<juce::ToggleButton> (*editor, "monitor").getToggleState(), c.shown) << c.value;
    }
}

//==============================================================================
TEST (EditorBinding, TickTakesTheLevelIntoTheHistoryAndImage)
{
    // A level above 1, such as 3, enters the history as 1; levels from 0 to 1 enter unchanged.
    const struct
    {
        double level, entered;
    } cases[] = { { 3.0, 1.0 }, { 0.2, 0.2 }, { 0.5, 0.5 }, { 0.0, 0.0 } };

    QuorvelAudioProcessor processor;
    ViewWithLevel view (processor);
    EditorSession editor (processor, view);
    editor->stopTimer();

    for (const auto& c : cases)
    {
        view.level = c.level;
        const auto before = editor->getLevelHistory().getLevels();
        editor->timerCallback();
        const auto after = editor->getLevelHistory().getLevels();

        // The newest entry goes last, at index 19.
        EXPECT_EQ (after[19], c.entered) << c.level;
        // Every older entry moves one place toward the front, and the oldest is dropped.
        EXPECT_TRUE (std::equal (before.begin() + 1, before.end(), after.begin())) << c.level;
    }

    // At a steady level of one half the image shows the fan's opaque middle line and nothing
    // in the corners.
    view.level = 0.5;

    // Ticking as many times as the history is long replaces every entry, so the image depends only
    // on the steady level.
    for (int tick = 0; tick < LevelHistory::length; ++tick)
        editor->timerCallback();

    const auto& meter = editor->getLevelHistory().getImage();
    const auto middle = meter.getPixelAt (45, 56);
    EXPECT_GT (middle.getAlpha(), 200) << middle.toDisplayString (true);
    EXPECT_GT (middle.getRed(), 200) << middle.toDisplayString (true);
    // Both corners stay fully transparent.
    EXPECT_EQ (meter.getPixelAt (2, 2).getAlpha(), 0);
    EXPECT_EQ (meter.getPixelAt (93, 109).getAlpha(), 0);
}

// Level taking stops in both ways of not showing: never put on the desktop, or put there and then
// made invisible.
TEST (EditorBinding, NothingAdvancesWhileHidden)
{
    const struct
    {
        const char* name;
        bool onDesktop;
    } cases[] = { { "off the desktop", false }, { "on the desktop but hidden", true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuorvelAudioProcessor processor;
        ViewWithLevel view (processor);
        EditorSession editor (processor, view, c.onDesktop);
        editor->stopTimer();
        editor->setVisible (false);
        ASSERT_FALSE (editor->isShowing());

        view.level = 0.8;
        // The update check answers that a newer version exists, so the notice has a reason to show
        // once the editor is shown.
        editor.updates.answer (true);
        automate (processor.getPluginParameters().output, 0.25f);
        editor->timerCallback();

        // Every entry still holds 0.5, the value the history starts with here, so the hidden tick
        // entered nothing.
        for (const double entry : editor->getLevelHistory().getLevels())
            EXPECT_EQ (entry, 0.5);

        EXPECT_TRUE (allTransparent (editor->getLevelHistory().getImage()));
        EXPECT_FALSE (controlOf<juce::ImageButton> (*editor, "notice").isVisible());

        // The controls still follow the parameters.
        EXPECT_DOUBLE_EQ (controlOf<juce::Slider> (*editor, "output").getValue(), 0.25);
        EXPECT_DOUBLE_EQ (editor->getReadouts().getOutput(), -15.0);

        if (c.onDesktop)
        {
            // Shown again, it continues from where it stood.
            editor->setVisible (true);
            // Once visible, one tick puts 0.8 after the old entries and shows the notice that was
            // answered while hidden.
            editor->timerCallback();
            EXPECT_EQ (editor->getLevelHistory().getLevels()[18], 0.5);
            EXPECT_EQ (editor->getLevelHistory().getLevels()[19], 0.8);
            EXPECT_TRUE (controlOf<juce::ImageButton> (*editor, "notice").isVisible());
            EXPECT_FALSE (allTransparent (editor->getLevelHistory().getImage()));
        }
    }
}

TEST (EditorBinding, TimerRunsOnTheMessageLoop)
{
    QuorvelAudioProcessor processor;
    ViewWithLevel view (processor);
    EditorSession editor (processor, view);
    // These changes come before the loop runs and no tick is called by hand, so only the editor's
    // own timer can bring them into the controls and the history.
    automate (processor.getPluginParameters().warmth, 0.5f);
    view.level = 0.9;

    runMessageLoop (300);

    EXPECT_DOUBLE_EQ (controlOf<juce::Slider> (*editor, "warmth").getValue(), 0.5);
    EXPECT_EQ (editor->getLevelHistory().getLevels()[19], 0.9);
}
