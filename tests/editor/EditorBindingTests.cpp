// The controls and the parameters: user gestures through the framework's own mouse events,
// host changes mirrored by the timer, the read-outs and the level history.

#include "EditorTestSupport.h"

#include <MessageLoop.h>

using namespace editor_test;
using Access = EditorTestAccess;
using MessageLoop::runMessageLoop;

namespace
{
enum ParameterIndex
{
    enableIndex,
    mainIndex,
    warmthIndex,
    outputIndex,
    monitorIndex
};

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
        processor.getPluginParameters().output.setValueNotifyingHost (0.0f);
        EditorSession editor (processor);
        editor->timerCallback();
        HostListener host (processor);

        Mouse (*editor).drag (c.from, c.to, 8);

        ASSERT_GE (host.events.size(), 3u);
        EXPECT_EQ (host.events.front().kind, 'b');
        EXPECT_EQ (host.events.back().kind, 'e');
        EXPECT_EQ (host.kinds().substring (1, host.kinds().length() - 1).removeCharacters ("v"), "");

        float previous = -1.0f;

        for (const auto& e : host.events)
        {
            EXPECT_EQ (e.index, c.parameterIndex);

            if (e.kind == 'v')
            {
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
    editor->stopTimer();
    editor->timerCallback();

    SliderCallCounter sliderCalls;
    controlOf<juce::Slider> (*editor, "output").addListener (&sliderCalls);
    HostListener host (processor);

    automate (processor.getPluginParameters().output, 0.25f); // what a host's automation does

    EXPECT_NE (controlOf<juce::Slider> (*editor, "output").getValue(), 0.25);
    editor->timerCallback();

    EXPECT_DOUBLE_EQ (controlOf<juce::Slider> (*editor, "output").getValue(), 0.25);
    EXPECT_DOUBLE_EQ (Access::outputReadout (*editor), -15.0);
    EXPECT_EQ (sliderCalls.calls, 0);
    EXPECT_TRUE (host.events.empty());

    controlOf<juce::Slider> (*editor, "output").removeListener (&sliderCalls);
}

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
        editor->timerCallback();

        // The products are taken in single precision from the parameters as they hold the values.
        const float main = parameters.main.get();
        const float warmth = parameters.warmth.get();
        const float output = parameters.output.get();
        EXPECT_EQ (Access::mainReadout (*editor), (double) (main * (c.decibel ? 18.0f : 100.0f))) << c.main;
        EXPECT_EQ (Access::warmthReadout (*editor), (double) (warmth * 100.0f)) << c.warmth;
        EXPECT_EQ (Access::outputReadout (*editor), (double) (output * 20.0f - 20.0f)) << c.output;

        EXPECT_NEAR (Access::mainReadout (*editor), c.mainReadout, 1.0e-5) << c.main;
        EXPECT_NEAR (Access::warmthReadout (*editor), c.warmthReadout, 1.0e-5) << c.warmth;
        EXPECT_NEAR (Access::outputReadout (*editor), c.outputReadout, 1.0e-5) << c.output;
        EXPECT_DOUBLE_EQ (controlOf<juce::Slider> (*editor, "level").getValue(), c.main);
    }
}

TEST (EditorBinding, DisplayModeClickFlipsTheReadoutAtTheNextTick)
{
    QuorvelAudioProcessor processor;
    processor.getPluginParameters().main.setValueNotifyingHost (1.0f);
    EditorSession editor (processor);
    editor->stopTimer();
    editor->timerCallback();
    ASSERT_DOUBLE_EQ (Access::mainReadout (*editor), 100.0);

    HostListener host (processor);
    Mouse mouse (*editor);
    mouse.click ({ 110.0f, 32.0f });

    EXPECT_TRUE (processor.isDecibelReadout());
    EXPECT_DOUBLE_EQ (Access::mainReadout (*editor), 100.0);
    editor->timerCallback();
    EXPECT_DOUBLE_EQ (Access::mainReadout (*editor), 18.0);

    mouse.pause();
    mouse.click ({ 110.0f, 32.0f });
    EXPECT_FALSE (processor.isDecibelReadout());
    EXPECT_TRUE (host.events.empty());
}

TEST (EditorBinding, SwitchClicksSendTheirStateInOneGesture)
{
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

        if (c.mirroredBefore)
            editor->timerCallback();

        HostListener host (processor);
        Mouse (*editor).click (c.where);

        EXPECT_EQ (host.kinds(), c.expectedKinds);

        for (const auto& e : host.events)
            EXPECT_EQ (e.index, c.parameterIndex);

        if (host.kinds() == "bve")
        {
            EXPECT_EQ (host.events[1].value, c.expectedValue);
        }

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
        float value;
        bool shown;
    } cases[] = { { 0.0f, false }, { 0.49f, false }, { 0.5f, true }, { 1.0f, true } };

    for (const auto& c : cases)
    {
        const auto& parameters = processor.getPluginParameters();
        automate (parameters.enable, c.value);
        automate (parameters.monitor, c.value);
        editor->timerCallback();
        EXPECT_EQ (controlOf<juce::ToggleButton> (*editor, "enable").getToggleState(), c.shown) << c.value;
        EXPECT_EQ (controlOf<juce::ToggleButton> (*editor, "monitor").getToggleState(), c.shown) << c.value;
    }
}

//==============================================================================
TEST (EditorBinding, HistoryAndFanAfterConstruction)
{
    QuorvelAudioProcessor processor;
    EditorSession editor (processor, false);
    const auto operations = record ([&] (juce::Graphics& g)
                                    { Access::drawMeterHistory (*editor, g); });

    ASSERT_EQ (operations.size(), 19u + 18u + 18u);
    const float step = 96.0f / 19.0f;

    // Nineteen history lines, one pixel wide, 56 long, centred at 56, blue at 0.4.
    for (int t = 0; t < 19; ++t)
    {
        const auto& op = operations[(size_t) t];
        const auto area = op.destination();
        EXPECT_EQ (op.kind, RecordingContext::Kind::path);
        EXPECT_NEAR (area.getCentreX(), t * step, 1.0e-4) << t;
        EXPECT_NEAR (area.getWidth(), 1.0f, 1.0e-4) << t;
        EXPECT_NEAR (area.getY(), 28.0f, 1.0e-4) << t;
        EXPECT_NEAR (area.getBottom(), 84.0f, 1.0e-4) << t;
        EXPECT_EQ (op.colour.withAlpha ((juce::uint8) 0), juce::Colour (0x000048ffu));
        EXPECT_FLOAT_EQ (op.opacity, 0.4f);
    }

    // The fan twice: wide at 0.4, then thin and opaque, reaching 28 / divisor above and below 56.
    const int divisors[] = { 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9 };

    for (int pass = 0; pass < 2; ++pass)
    {
        for (int j = 1; j <= 18; ++j)
        {
            const auto& op = operations[(size_t) (19 + pass * 18 + j - 1)];
            const auto area = op.destination();
            const float reach = 28.0f / (float) divisors[j - 1];
            EXPECT_NEAR (area.getCentreX(), j * step, 1.0e-4) << j;
            EXPECT_NEAR (area.getWidth(), pass == 0 ? 3.0f : 1.0f, 1.0e-4) << j;
            EXPECT_NEAR (area.getY(), 56.0f - reach, 1.0e-4) << j;
            EXPECT_NEAR (area.getBottom(), 56.0f + reach, 1.0e-4) << j;
            EXPECT_EQ (op.colour.withAlpha ((juce::uint8) 0), juce::Colour (0x00ff88aau));
            EXPECT_FLOAT_EQ (op.opacity, pass == 0 ? 0.4f : 1.0f);
        }
    }

    EXPECT_NEAR (operations[19].destination().getHeight() / 2.0f, 3.111f, 1.0e-3);
}

TEST (EditorBinding, TickTakesTheLevelIntoTheHistoryAndImage)
{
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
        const auto before = Access::meterHistory (*editor);
        editor->timerCallback();
        const auto after = Access::meterHistory (*editor);

        EXPECT_EQ (after[19], c.entered) << c.level;
        EXPECT_TRUE (std::equal (before.begin() + 1, before.end(), after.begin())) << c.level;
    }

    // At a steady level of one half the image shows the fan's opaque middle line and nothing
    // in the corners.
    Access::setMeterHistory (*editor, 0.5);
    view.level = 0.5;
    editor->timerCallback();
    const auto& meter = Access::meterImage (*editor);
    const auto middle = meter.getPixelAt (45, 56);
    EXPECT_GT (middle.getAlpha(), 200) << middle.toDisplayString (true);
    EXPECT_GT (middle.getRed(), 200) << middle.toDisplayString (true);
    EXPECT_EQ (meter.getPixelAt (2, 2).getAlpha(), 0);
    EXPECT_EQ (meter.getPixelAt (93, 109).getAlpha(), 0);
}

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
        editor.updates.answer (true);
        automate (processor.getPluginParameters().output, 0.25f);
        editor->timerCallback();

        for (const double entry : Access::meterHistory (*editor))
            EXPECT_EQ (entry, 0.5);

        EXPECT_TRUE (allTransparent (Access::meterImage (*editor)));
        EXPECT_FALSE (controlOf<juce::ImageButton> (*editor, "notice").isVisible());

        // The controls still follow the parameters.
        EXPECT_DOUBLE_EQ (controlOf<juce::Slider> (*editor, "output").getValue(), 0.25);
        EXPECT_DOUBLE_EQ (Access::outputReadout (*editor), -15.0);

        if (c.onDesktop)
        {
            // Shown again, it continues from where it stood.
            editor->setVisible (true);
            editor->timerCallback();
            EXPECT_EQ (Access::meterHistory (*editor)[18], 0.5);
            EXPECT_EQ (Access::meterHistory (*editor)[19], 0.8);
            EXPECT_TRUE (controlOf<juce::ImageButton> (*editor, "notice").isVisible());
            EXPECT_FALSE (allTransparent (Access::meterImage (*editor)));
        }
    }
}

TEST (EditorBinding, TimerRunsOnTheMessageLoop)
{
    QuorvelAudioProcessor processor;
    ViewWithLevel view (processor);
    EditorSession editor (processor, view);
    automate (processor.getPluginParameters().warmth, 0.5f);
    view.level = 0.9;

    runMessageLoop (300);

    EXPECT_DOUBLE_EQ (controlOf<juce::Slider> (*editor, "warmth").getValue(), 0.5);
    EXPECT_EQ (Access::meterHistory (*editor)[19], 0.9);
}
