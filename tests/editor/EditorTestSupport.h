#pragma once

#include "../plugin/PluginTestUtilities.h"
#include "RecordingContext.h"

#include <EmbeddedImage.h>
#include <QuorvelAudioProcessor.h>
#include <QuorvelAudioProcessorEditor.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

namespace editor_test
{
using Editor = QuorvelAudioProcessorEditor;

/** A clock that the test sets by hand. */
inline std::atomic<juce::int64> fakeNow { 0 };

inline juce::int64 readFakeClock()
{
    return fakeNow.load();
}

/** Changes a parameter the way a host's automation does: the value only, no gesture, nobody told. */
inline void automate (juce::AudioProcessorParameter& parameter, float value)
{
    parameter.setValue (value);
}

using quorvel_test::setDecibelReadout;

/** One of the editor's controls, found by its component ID as anybody outside it finds it. */
template <typename Control>
Control& controlOf (Editor& editor, const char* identifier)
{
    auto* control = dynamic_cast<Control*> (editor.findChildWithID (identifier));

    if (control == nullptr)
        throw std::runtime_error (std::string ("no control ") + identifier);

    return *control;
}

//==============================================================================
/** Stands in for the update check over the network: it keeps the answer flag of every check that
    an editor starts, so that the test can answer it.
*/
class FakeUpdateChecker : public UpdateChecker
{
public:
    void startCheck (const NewVersionFlag& answer) override
    {
        checks.push_back (answer);
    }

    /** Answers the check started last, as the worker does when the server has answered. */
    void answer (bool newerVersion)
    {
        checks.back().store (newerVersion);
    }

    std::vector<NewVersionFlag> checks;
};

/** The processor seen as it is but for the level, which the test sets. */
class ViewWithLevel : public ProcessorView
{
public:
    explicit ViewWithLevel (QuorvelAudioProcessor& processorToShow)
        : processor (processorToShow)
    {
    }

    const PluginParameters& getPluginParameters() const noexcept override
    {
        return processor.getPluginParameters();
    }
    double getMeterLevel() const noexcept override
    {
        return level.load();
    }
    bool isDecibelReadout() const noexcept override
    {
        return processor.isDecibelReadout();
    }
    void flipReadoutMode() noexcept override
    {
        processor.flipReadoutMode();
    }

    std::atomic<double> level { 0.0 };

private:
    QuorvelAudioProcessor& processor;
};

//==============================================================================
/** Owns an editor and optionally puts it on the desktop so that it shows. By default the editor
    shows the processor through the processor's own view and asks a fake update checker; an editor
    that the processor created, as a format wrapper has it do, is told to the processor before it
    goes.
*/
class EditorSession
{
public:
    explicit EditorSession (QuorvelAudioProcessor& processorToUse, bool showOnDesktop = true)
        : EditorSession (processorToUse, processorToUse, showOnDesktop)
    {
    }

    EditorSession (QuorvelAudioProcessor& processorToUse, ProcessorView& view, bool showOnDesktop = true,
                   Editor::Clock clock = juce::Time::currentTimeMillis)
        : processor (processorToUse)
    {
        editor = std::make_unique<Editor> (processor, view, updates, clock);

        if (showOnDesktop)
            putOnDesktop();
    }

    /** Takes the editor that the processor creates, as a format wrapper does. */
    static std::unique_ptr<EditorSession> createdByTheProcessor (QuorvelAudioProcessor& processor, bool showOnDesktop = true)
    {
        return std::unique_ptr<EditorSession> (new EditorSession (processor, dynamic_cast<Editor*> (processor.createEditorIfNeeded()), showOnDesktop));
    }

    ~EditorSession()
    {
        close();
    }

    void close()
    {
        if (editor != nullptr)
        {
            processor.editorBeingDeleted (editor.get());
            editor.reset();
        }
    }

    void putOnDesktop()
    {
        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    Editor& operator*() const
    {
        return *editor;
    }
    Editor* operator->() const
    {
        return editor.get();
    }
    Editor* get() const
    {
        return editor.get();
    }

    QuorvelAudioProcessor& processor;
    FakeUpdateChecker updates;
    std::unique_ptr<Editor> editor;

private:
    EditorSession (QuorvelAudioProcessor& processorToUse, Editor* created, bool showOnDesktop)
        : processor (processorToUse)
        , editor (created)
    {
        if (editor != nullptr && showOnDesktop)
            putOnDesktop();
    }
};

//==============================================================================
/** Sends the framework's own mouse events to a window, at positions in the window's
    coordinates, as the windowing system would. */
class Mouse
{
public:
    explicit Mouse (juce::Component& window)
        : peer (*window.getPeer())
    {
    }

    void move (juce::Point<float> position)
    {
        send (position, buttons);
    }
    void press (juce::Point<float> position, juce::ModifierKeys keys = {})
    {
        buttons = keys.withFlags (juce::ModifierKeys::leftButtonModifier);
        send (position, buttons);
    }
    void release (juce::Point<float> position)
    {
        buttons = buttons.withoutMouseButtons();
        send (position, buttons);
    }
    void click (juce::Point<float> position, juce::ModifierKeys keys = {})
    {
        move (position);
        press (position, keys);
        release (position);
    }
    void drag (juce::Point<float> from, juce::Point<float> to, int steps)
    {
        move (from);
        press (from);

        for (int i = 1; i <= steps; ++i)
            move (from + (to - from) * ((float) i / (float) steps));

        release (to);
    }

    // Presses that follow within the framework's double-click time count as one double click;
    // the clock moves on so that separate tests do not run into each other's clicks.
    void pause()
    {
        time += 1000;
    }

private:
    void send (juce::Point<float> position, juce::ModifierKeys keys)
    {
        time += 10;
        juce::ModifierKeys::currentModifiers = keys;
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, keys,
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    }

    juce::ComponentPeer& peer;
    juce::ModifierKeys buttons;
    juce::int64 time = juce::Time::currentTimeMillis();
};

//==============================================================================
/** Collects what the host hears from the processor: gestures and value changes. */
class HostListener : private juce::AudioProcessorListener
{
public:
    struct Event
    {
        char kind; // 'b' gesture begin, 'v' value, 'e' gesture end
        int index;
        float value;
    };

    explicit HostListener (juce::AudioProcessor& p)
        : processor (p)
    {
        processor.addListener (this);
    }

    ~HostListener() override
    {
        processor.removeListener (this);
    }

    std::vector<Event> events;

    juce::String kinds() const
    {
        juce::String result;

        for (const auto& e : events)
            result << e.kind;

        return result;
    }

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        events.push_back ({ 'v', index, value });
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ({ 'b', index, 0.0f });
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ({ 'e', index, 0.0f });
    }

    juce::AudioProcessor& processor;
};

} // namespace editor_test
