// The editor window as a host opens it: its controls and their places, the warning for a
// parameter it cannot bind, the typeface per display language, double clicks, and opening and
// closing it many times.

#include "EditorTestSupport.h"

#include <DisplayLanguage.h>
#include <MessageLoop.h>

using namespace editor_test;
using MessageLoop::runMessageLoop;

namespace
{
/** The processor with one parameter more, as a later version of the plug-in might declare. */
class ProcessorWithExtraParameter : public QuorvelAudioProcessor
{
public:
    // The base constructor has already run, so the extra parameter comes after the processor's own
    // ones. The processor takes ownership of the pointer, which is why each test case hands over a
    // freshly allocated parameter.
    explicit ProcessorWithExtraParameter (juce::AudioProcessorParameter* extra)
    {
        addParameter (extra);
    }
};

/** A default style that notes every alert window the framework asks it for. */
class AlertRecorder : public juce::LookAndFeel_V4
{
public:
    // Only the first button's label is kept, since every warning the tests expect has a single
    // button.
    struct Alert
    {
        juce::String title, message, button;
        juce::MessageBoxIconType icon;
        int numButtons;
    };

    // Records the request and then lets the base style build the real window. The alert is
    // therefore still shown modally, and the scoped recorder has to cancel it.
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2, const juce::String& button3,
                                          juce::MessageBoxIconType icon, int numButtons, juce::Component* associated) override
    {
        alerts.push_back ({ title, message, button1, icon, numButtons });
        return LookAndFeel_V4::createAlertWindow (title, message, button1, button2, button3, icon, numButtons, associated);
    }

    // Alerts are kept in the order the framework asked for them, so `front()` is the first one.
    std::vector<Alert> alerts;
};

/** Makes the recorder the default style for one test and closes what it opened. */
class ScopedAlertRecorder
{
public:
    // Must be constructed before the processor and editor, so that alerts raised while the editor
    // is built go through the recorder. Being declared first also makes it the last of them to be
    // destroyed.
    ScopedAlertRecorder()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&recorder);
    }

    // The order matters: dismiss the alert windows, let the message loop delete them, and only
    // then restore the default style. No window then still refers to `recorder` when that member
    // is destroyed after this body.
    ~ScopedAlertRecorder()
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        runMessageLoop (20);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    AlertRecorder recorder;
};

// The five parameter-bound controls in parameter order (enable, level, warmth, output, monitor).
// This is the order the names assertion joins, and level, warmth and output sit at parameter
// indices 1, 2 and 3.
std::vector<juce::Component*> parameterControls (Editor& editor)
{
    return { &controlOf<juce::ToggleButton> (editor, "enable"), &controlOf<juce::Slider> (editor, "level"), &controlOf<juce::Slider> (editor, "warmth"),
             &controlOf<juce::Slider> (editor, "output"), &controlOf<juce::ToggleButton> (editor, "monitor") };
}
} // namespace

//==============================================================================
TEST (EditorWindow, ControlsTakeTheirFixedPlaces)
{
    QuorvelAudioProcessor processor;
    EditorSession editor (processor);

    // 350 by 600 is also the size of the background and panel images in the image set.
    EXPECT_EQ (editor->getBounds().getWidth(), 350);
    EXPECT_EQ (editor->getBounds().getHeight(), 600);

    // One row per child: the lookup name, the control and its expected bounds in editor
    // coordinates. The name is only used in failure messages.
    const struct
    {
        const char* name;
        juce::Component* control;
        juce::Rectangle<int> bounds;
    } cases[] = {
        { "enable", &controlOf<juce::ToggleButton> (*editor, "enable"), { 12, 10, 45, 45 } },
        { "monitor", &controlOf<juce::ToggleButton> (*editor, "monitor"), { 323, 512, 24, 23 } },
        { "logo", &controlOf<juce::ImageButton> (*editor, "logo"), { 180, 2, 170, 97 } },
        { "fader", &controlOf<juce::Slider> (*editor, "level"), { 9, 88, 337, 380 } },
        { "warmth", &controlOf<juce::Slider> (*editor, "warmth"), { 14, 439, 94, 94 } },
        { "output", &controlOf<juce::Slider> (*editor, "output"), { 243, 439, 94, 94 } },
        { "display mode", &controlOf<juce::ImageButton> (*editor, "displayMode"), { 69, 12, 82, 41 } },
        { "notice", &controlOf<juce::ImageButton> (*editor, "notice"), { 320, 6, 24, 24 } },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.control->getBounds(), c.bounds) << c.name;
        // Each control must be a direct child of the editor, not nested in another component,
        // because the bounds above are relative to the editor.
        EXPECT_EQ (c.control->getParentComponent(), editor.get()) << c.name;
    }
}

TEST (EditorWindow, StateRightAfterConstruction)
{
    QuorvelAudioProcessor processor;
    processor.getPluginParameters().enable.setValueNotifyingHost (0.0f); // the switches show on whatever the parameters say
    EditorSession editor (processor);

    juce::StringArray names;

    for (auto* control : parameterControls (*editor))
        names.add (control->getName());

    // The names come from the parameter-bound controls only; the three image buttons are checked
    // separately as unnamed.
    EXPECT_EQ (names.joinIntoString (","), "Enable,Level,Warmth,Output,Monitor");
    EXPECT_TRUE (controlOf<juce::ImageButton> (*editor, "logo").getName().isEmpty());
    EXPECT_TRUE (controlOf<juce::ImageButton> (*editor, "displayMode").getName().isEmpty());
    EXPECT_TRUE (controlOf<juce::ImageButton> (*editor, "notice").getName().isEmpty());

    // The notice button starts hidden.
    EXPECT_FALSE (controlOf<juce::ImageButton> (*editor, "notice").isVisible());
    EXPECT_TRUE (controlOf<juce::ToggleButton> (*editor, "enable").getToggleState());
    EXPECT_TRUE (controlOf<juce::ToggleButton> (*editor, "monitor").getToggleState());
    ASSERT_EQ (editor.updates.checks.size(), 1u); // started as the editor opened, not answered yet
    // The flag held by the pending check is still false, meaning no answer has arrived.
    EXPECT_FALSE (editor.updates.checks.front().load());

    // The history starts with every entry at one half and an empty picture.
    for (const double entry : editor->getLevelHistory().getLevels())
        EXPECT_EQ (entry, 0.5);

    const auto& meter = editor->getLevelHistory().getImage();
    ASSERT_EQ (meter.getWidth(), 96);
    ASSERT_EQ (meter.getHeight(), 112);
    EXPECT_EQ (meter.getFormat(), juce::Image::ARGB);

    // `ASSERT` stops at the first pixel with any alpha and reports its coordinates.
    for (int y = 0; y < meter.getHeight(); ++y)
        for (int x = 0; x < meter.getWidth(); ++x)
            ASSERT_EQ (meter.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;

    // No warning for the plug-in's own five parameters.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    // The read-outs are right before the first tick.
    EXPECT_NEAR (editor->getReadouts().getOutput(), processor.getPluginParameters().output.get() * 20.0 - 20.0, 1.0e-5);
}

TEST (EditorWindow, ParameterItCannotBindGetsOneWarning)
{
    // Each case builds a different parameter type; the processor adds it after its own five.
    const struct
    {
        const char* name;
        std::function<juce::AudioProcessorParameter*()> make;
        const char* expectedMessage; // null: passed over silently
    } cases[] = {
        { "float", []
          { return new juce::AudioParameterFloat (juce::ParameterID { "dbExtra", 1 }, "Extra", 0.0f, 1.0f, 0.5f); },
          "paramID : dbExtra" },
        { "bool", []
          { return new juce::AudioParameterBool (juce::ParameterID { "dbSwitch", 1 }, "Switch", false); },
          "paramID : dbSwitch" },
        { "plug-in's own continuous kind", []
          { return new ContinuousParameter (juce::ParameterID { "dbOwnExtra", 1 }, "Own extra", 0.5f); },
          "paramID : dbOwnExtra" },
        { "plug-in's own switch kind", []
          { return new SwitchParameter (juce::ParameterID { "dbOwnSwitch", 1 }, "Own switch", true); },
          "paramID : dbOwnSwitch" },
        { "choice", []
          { return new juce::AudioParameterChoice (juce::ParameterID { "dbMode", 1 }, "Mode", juce::StringArray { "A", "B" }, 0); },
          nullptr },
        { "int", []
          { return new juce::AudioParameterInt (juce::ParameterID { "dbCount", 1 }, "Count", 0, 4, 0); },
          nullptr },
    };

    // Float and bool parameters, of both the JUCE and the plug-in's own kinds, each raise one
    // warning. Choice and int parameters are passed over with no alert at all.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Declared before the processor and editor, so the alert is cancelled and the style
        // restored only after both are destroyed.
        ScopedAlertRecorder alerts;
        ProcessorWithExtraParameter processor (c.make());
        EditorSession editor (processor);

        if (c.expectedMessage == nullptr)
        {
            EXPECT_TRUE (alerts.recorder.alerts.empty());
        }
        else
        {
            // Exactly one alert, so the same parameter must not be reported twice.
            ASSERT_EQ (alerts.recorder.alerts.size(), 1u);
            const auto& alert = alerts.recorder.alerts.front();
            // The message has the form "paramID : " followed by the parameter's ID.
            EXPECT_EQ (alert.title, "ParamError");
            EXPECT_EQ (alert.message, c.expectedMessage);
            EXPECT_EQ (alert.icon, juce::MessageBoxIconType::WarningIcon);
            EXPECT_EQ (alert.button, "OK");
            EXPECT_EQ (alert.numButtons, 1);
        }

        // Every one of the plug-in's own controls is still there, and nothing for the extra one.
        for (auto* control : parameterControls (*editor))
            EXPECT_NE (control, nullptr);

        // Eight children: the five parameter controls plus the logo, display-mode and notice
        // buttons, the same eight as in the bounds test. No control is made for the extra
        // parameter.
        EXPECT_EQ (editor->getNumChildComponents(), 8);
    }
}

// The match is exact and case-sensitive. "ja" and "ja-JP" give the same typeface, and so do both
// Chinese tags, while "JA", "ZH-cn", other languages and the empty tag all give an empty name.
TEST (EditorWindow, TypefaceFollowsTheDisplayLanguage)
{
    const struct
    {
        const char* language;
        const char* typeface;
    } cases[] = {
        { "ja-JP", "Meiryo UI" },
        { "ja", "Meiryo UI" },
        { "zh-CN", "Microsoft YaHei UI" },
        { "zh-TW", "Microsoft YaHei UI" },
        { "en-US", "" },
        { "JA", "" },
        { "ZH-cn", "" },
        { "", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getRequestedTypefaceName (c.language), juce::String (c.typeface)) << c.language;
}

// Click points are the control centres from the bounds test. Warmth is at 14 + 47 = 61 and 439 +
// 47 = 486; output is at 243 + 47 = 290, also at y 486; (180, 300) lies inside the fader's 9, 88,
// 337, 380 bounds.
TEST (EditorWindow, DoubleClickReturnsKnobsButNotTheFader)
{
    const struct
    {
        const char* name;
        int parameterIndex;
        juce::Point<float> where;
        bool altClick;
        float expected;
    } cases[] = {
        { "warmth double click", 2, { 61.0f, 486.0f }, false, 0.0f },
        { "warmth alt click", 2, { 61.0f, 486.0f }, true, 0.0f },
        { "output double click", 3, { 290.0f, 486.0f }, false, 1.0f },
        { "fader double click", 1, { 180.0f, 300.0f }, false, 0.6f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuorvelAudioProcessor processor;
        auto* parameter = processor.getParameters()[c.parameterIndex];
        // Every tested parameter starts at 0.6, so a reset shows as a change. The fader is
        // expected to stay at 0.6 after a double click.
        parameter->setValueNotifyingHost (0.6f);

        EditorSession editor (processor);
        // One tick is run by hand before clicking, as the editor's timer would run it.
        editor->timerCallback();
        Mouse mouse (*editor);

        // A single alt-click is expected to reset a knob just as a double click does.
        if (c.altClick)
        {
            mouse.click (c.where, juce::ModifierKeys::altModifier);
        }
        else
        {
            // Two clicks at the same point in a row make the double click.
            mouse.click (c.where);
            mouse.click (c.where);
        }

        // Warmth is expected to return to 0, output to 1 and the fader to keep 0.6.
        EXPECT_NEAR (parameter->getValue(), c.expected, 1.0e-6f);
    }
}

TEST (EditorWindow, OpeningAndClosingLeavesNothingBehind)
{
    QuorvelAudioProcessor processor;
    auto& desktop = juce::Desktop::getInstance();
    // Desktop windows that exist before the test, for example from other tests; each open editor
    // must add exactly one to this count.
    const int windowsBefore = desktop.getNumComponents();

    for (int cycle = 0; cycle < 100; ++cycle)
    {
        // A `SafePointer` turns null when its component is deleted, and a `WeakReference` turns
        // null when its look-and-feel is deleted. Both are filled while the editor lives and
        // checked after its scope ends.
        std::vector<juce::Component::SafePointer<juce::Component>> controls;
        std::vector<juce::WeakReference<juce::LookAndFeel>> styles;

        {
            EditorSession editor (processor);
            editor->timerCallback();

            // A snapshot paints the whole editor every tenth cycle, ten times in the 100 cycles.
            if (cycle % 10 == 0)
            {
                EXPECT_TRUE (editor->createComponentSnapshot (editor->getLocalBounds()).isValid());
            }

            for (auto* child : editor->getChildren())
            {
                controls.emplace_back (child);

                // Only styles other than the default are collected, because the default outlives
                // the editor.
                if (&child->getLookAndFeel() != &juce::LookAndFeel::getDefaultLookAndFeel())
                    styles.emplace_back (&child->getLookAndFeel());
            }

            ASSERT_EQ (controls.size(), 8u);
            ASSERT_EQ (styles.size(), 6u); // the fader, the two knobs, the two switches and the notice
            EXPECT_EQ (desktop.getNumComponents(), windowsBefore + 1);
        }

        // Every child must be deleted together with the editor in every cycle, not just the first.
        for (const auto& control : controls)
            ASSERT_EQ (control.getComponent(), nullptr) << "cycle " << cycle;

        // Each custom style is deleted with its control, so none builds up across the cycles.
        for (const auto& style : styles)
            ASSERT_EQ (style.get(), nullptr) << "cycle " << cycle;

        ASSERT_EQ (desktop.getNumComponents(), windowsBefore) << "cycle " << cycle;
        // The processor must not keep pointing at the closed editor.
        ASSERT_EQ (processor.getActiveEditor(), nullptr);
    }

    // Lets pending messages run before checking that no modal window was left open.
    runMessageLoop (20);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}
