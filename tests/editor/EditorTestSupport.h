#pragma once

#include "RecordingContext.h"

#include <EmbeddedImage.h>
#include <QuorvelAudioProcessorEditor.h>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

/** The tests' view of the editor's insides. */
struct EditorTestAccess
{
    using Editor = QuorvelAudioProcessorEditor;

    static juce::ToggleButton* enableButton (Editor& e)
    {
        return e.enableButton.get();
    }
    static juce::ToggleButton* monitorButton (Editor& e)
    {
        return e.monitorButton.get();
    }
    static juce::Slider* mainSlider (Editor& e)
    {
        return e.mainSlider.get();
    }
    static juce::Slider* warmthSlider (Editor& e)
    {
        return e.warmthSlider.get();
    }
    static juce::Slider* outputSlider (Editor& e)
    {
        return e.outputSlider.get();
    }
    static juce::ImageButton& logoButton (Editor& e)
    {
        return e.logoButton;
    }
    static juce::ImageButton& displayModeButton (Editor& e)
    {
        return e.displayModeButton;
    }
    static juce::ImageButton& noticeButton (Editor& e)
    {
        return e.noticeButton;
    }
    static NewVersionFlag& newVersionAvailable (Editor& e)
    {
        return e.newVersionAvailable;
    }
    static juce::AlertWindow* noticeWindow (Editor& e)
    {
        return e.noticeWindow.get();
    }
    static juce::AlertWindow* aboutWindow (Editor& e)
    {
        return e.aboutWindow.get();
    }
};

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

//==============================================================================
/** Owns an editor the way a format wrapper does: created through the processor, told to the
    processor before it goes, and optionally put on the desktop so that it shows. */
class EditorSession
{
public:
    explicit EditorSession (QuorvelAudioProcessor& processorToUse, bool showOnDesktop = true)
        : processor (processorToUse)
    {
        editor.reset (dynamic_cast<Editor*> (processor.createEditorIfNeeded()));

        if (editor != nullptr && showOnDesktop)
        {
            editor->setTopLeftPosition (40, 40);
            editor->addToDesktop (0);
            editor->setVisible (true);
        }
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
    std::unique_ptr<Editor> editor;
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
