// The editor with the plug-in's own update check against the local update server, as a host
// opens and closes it; the About box and the notice with an answer the test gives.

#include "../editor/EditorTestSupport.h"
#include "ServerAnswers.h"
#include "TestEnvironment.h"

#include <MessageLoop.h>
#include <UpdateCheck.h>

using namespace editor_test;
using MessageLoop::dispatchMessagesUntil;
using MessageLoop::runMessageLoop;
using quorvel_test::requestLine;
using quorvel_test::ScopedEnvironmentVariable;
using quorvel_test::updatePath;
using quorvel_test::UpdateServer;

namespace
{
const juce::Point<float> logoPoint { 250.0f, 60.0f };
const juce::Point<float> noticeButtonPoint { 332.0f, 18.0f };

/** English texts, whatever the machine's own settings. */
struct EnglishDisplay
{
    ScopedEnvironmentVariable lcAll { "LC_ALL", "en_US.UTF-8" };
    ScopedEnvironmentVariable language { "LANGUAGE", nullptr };
};

juce::AlertWindow* modalWindow()
{
    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}

bool waitForModalWindow()
{
    return dispatchMessagesUntil ([]
                                  { return modalWindow() != nullptr; });
}

int countWindowsOnDesktop()
{
    auto& desktop = juce::Desktop::getInstance();
    int count = 0;

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        count += dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)) != nullptr ? 1 : 0;

    return count;
}

juce::TextButton* findButton (juce::Component& window, const juce::String& text)
{
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            if (button->getButtonText() == text)
                return button;

    return nullptr;
}

// A key as the window system delivers it: to the focused component of the window.
bool pressKey (juce::Component& window, int keyCode)
{
    return window.getPeer()->handleKeyPress (juce::KeyPress (keyCode));
}

/** Answers the editor's check with a newer version, shows the notice button at a tick and clicks
    it; returns the notice that opens, or null when none does.
*/
juce::AlertWindow* openTheNotice (EditorSession& editor)
{
    editor.updates.answer (true);
    editor->timerCallback();
    Mouse (*editor).click (noticeButtonPoint);
    return waitForModalWindow() ? modalWindow() : nullptr;
}

/** Clicks the logo; returns the window that opens, or null when none does. */
juce::AlertWindow* clickTheLogo (Editor& editor)
{
    Mouse (editor).click (logoPoint);
    return waitForModalWindow() ? modalWindow() : nullptr;
}

juce::ImageButton& noticeButton (Editor& editor)
{
    return controlOf<juce::ImageButton> (editor, "notice");
}
} // namespace

//==============================================================================
TEST (EditorUpdate, AnswerShowsTheNoticeButtonOnTheNextTickAndDecidesWhatTheLogoOpens)
{
    const EnglishDisplay english;

    for (const auto& c : quorvel_test::serverAnswers)
    {
        SCOPED_TRACE (c.answer);
        UpdateServer server ({ c.answer });
        ASSERT_TRUE (server.isRunning());

        QuorvelAudioProcessor processor;
        const auto editor = EditorSession::createdByTheProcessor (processor);
        (*editor)->stopTimer(); // the test gives the ticks

        ASSERT_TRUE (waitForUpdateWorkers (10000));
        EXPECT_TRUE (server.getLog().contains (requestLine));
        EXPECT_TRUE (server.waitForLogLine (c.lastLine));
        EXPECT_FALSE (noticeButton (**editor).isVisible());

        (*editor)->timerCallback();
        EXPECT_EQ (noticeButton (**editor).isVisible(), c.newerVersion);

        auto* window = clickTheLogo (**editor);
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getName(), c.newerVersion ? "New Quorvel is released" : "About Quorvel");
    }
}

TEST (EditorUpdate, TwoEditorsAtOnceEachGetTheirOwnAnswer)
{
    UpdateServer server ({ "hold", "200" });
    ASSERT_TRUE (server.isRunning());

    // Off the desktop: nothing slows the editors down while the first answer is held back, which
    // the update check waits for four seconds at most.
    QuorvelAudioProcessor firstProcessor, secondProcessor;
    const auto first = EditorSession::createdByTheProcessor (firstProcessor, false);
    ASSERT_TRUE (server.waitForLogLine (requestLine));
    const auto second = EditorSession::createdByTheProcessor (secondProcessor, false);

    // The second editor gets its answer while the first one's is still held back.
    ASSERT_TRUE (dispatchMessagesUntil ([]
                                        { return getNumRunningUpdateWorkers() == 1; }));
    EXPECT_TRUE (server.getLog().contains ("answered 200 " + updatePath));
    server.release();

    ASSERT_TRUE (waitForUpdateWorkers (15000));

    // Shown, each editor shows its own answer at its next tick.
    for (auto* editor : { first.get(), second.get() })
    {
        editor->putOnDesktop();
        (*editor)->timerCallback();
    }

    EXPECT_TRUE (noticeButton (**first).isVisible());
    EXPECT_FALSE (noticeButton (**second).isVisible());
}

TEST (EditorUpdate, EditorClosedWhileItsCheckWaitsIsNeitherDelayedNorTouchedAfterwards)
{
    // The server answers only when the test lets it, after the 100 ms that the editor is open (and
    // within the four seconds that a check lasts at most).
    UpdateServer server ({ "hold" });
    ASSERT_TRUE (server.isRunning());

    QuorvelAudioProcessor processor;

    {
        const auto editor = EditorSession::createdByTheProcessor (processor, false);
        runMessageLoop (100);
        ASSERT_TRUE (server.waitForLogLine (requestLine));
    }

    // The editor is gone and its worker still waits for the answer: the close did not wait.
    EXPECT_EQ (getNumRunningUpdateWorkers(), 1);

    // The answer arrives later and reaches nothing of the editor (the sanitizer builds watch).
    server.release();
    ASSERT_TRUE (waitForUpdateWorkers (10000));
    EXPECT_TRUE (server.waitForLogLine ("answered 202 " + updatePath));
}

//==============================================================================
TEST (EditorNotice, AnswersLeadToTheAboutBoxOrTheBrowser)
{
    const struct
    {
        const char* name;
        const char* button; // or Escape
        bool opensBrowser;
    } cases[] = {
        { "No", "No, check later", false },
        { "Escape", nullptr, false },
        { "Yes", "Yes, open the webpage", true },
    };

    const EnglishDisplay english;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const quorvel_test::BrowserLaunches browser;
        QuorvelAudioProcessor processor;
        EditorSession editor (processor);

        auto* notice = openTheNotice (editor);
        ASSERT_NE (notice, nullptr);
        EXPECT_EQ (notice->getName(), "New Quorvel is released");
        const juce::Component::SafePointer<juce::AlertWindow> answered (notice);

        // The window holds the focus itself: two buttons and no shortcut keys, so Return does nothing.
        EXPECT_TRUE (notice->hasKeyboardFocus (false));
        EXPECT_FALSE (pressKey (*notice, juce::KeyPress::returnKey));

        if (c.button != nullptr)
        {
            auto* button = findButton (*notice, c.button);
            ASSERT_NE (button, nullptr);
            Mouse (*notice).click (button->getBounds().getCentre().toFloat());
        }
        else
        {
            EXPECT_TRUE (pressKey (*notice, juce::KeyPress::escapeKey));
        }

        ASSERT_TRUE (dispatchMessagesUntil ([&]
                                            { return ! notice->isVisible(); }));
        EXPECT_EQ (answered.getComponent(), notice); // kept, hidden

        if (c.opensBrowser)
        {
            ASSERT_TRUE (dispatchMessagesUntil ([&]
                                                { return browser.get().size() > 0; }));
            EXPECT_EQ (browser.get(), juce::StringArray (juce::String (JucePlugin_ManufacturerWebsite) + "/"));
            runMessageLoop (100);
            EXPECT_EQ (modalWindow(), nullptr);
            EXPECT_EQ (countWindowsOnDesktop(), 1); // the notice, hidden: no About box
        }
        else
        {
            ASSERT_TRUE (waitForModalWindow());
            EXPECT_NE (modalWindow(), notice);
            EXPECT_EQ (modalWindow()->getName(), "About Quorvel");
            EXPECT_TRUE (browser.get().isEmpty());
        }

        // The answer changes nothing of the check's: the marker stays.
        editor->timerCallback();
        EXPECT_TRUE (noticeButton (*editor).isVisible());
    }
}

TEST (EditorNotice, AboutBoxAfterANoShowsTheTextsOfTheNoticesOpening)
{
    const EnglishDisplay english;
    QuorvelAudioProcessor processor;
    EditorSession editor (processor);

    auto* notice = openTheNotice (editor);
    ASSERT_NE (notice, nullptr);
    auto* no = findButton (*notice, "No, check later");
    ASSERT_NE (no, nullptr);

    // The display language changes while the notice waits for its answer.
    const ScopedEnvironmentVariable japanese { "LC_ALL", "ja_JP.UTF-8" };
    Mouse (*notice).click (no->getBounds().getCentre().toFloat());

    ASSERT_TRUE (dispatchMessagesUntil ([&]
                                        { return modalWindow() != nullptr && modalWindow() != notice; }));
    auto* about = modalWindow();
    EXPECT_EQ (about->getName(), "About Quorvel");
    EXPECT_NE (findButton (*about, "  OK  "), nullptr);
}

TEST (EditorNotice, AboutBoxClosesWithReturnOrEscapeAndTheNextOneReplacesIt)
{
    const EnglishDisplay english;
    QuorvelAudioProcessor processor;
    EditorSession editor (processor);

    juce::Component::SafePointer<juce::AlertWindow> previous;

    for (const int key : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey })
    {
        SCOPED_TRACE (key);
        auto* about = clickTheLogo (*editor);
        ASSERT_NE (about, nullptr);
        EXPECT_EQ (about->getName(), "About Quorvel");
        ASSERT_NE (findButton (*about, "  OK  "), nullptr);

        // The opening deleted the box before it, which had been answered and hidden.
        EXPECT_EQ (previous.getComponent(), nullptr);

        EXPECT_TRUE (pressKey (*about, key));
        ASSERT_TRUE (dispatchMessagesUntil ([&]
                                            { return ! about->isVisible(); }));
        EXPECT_EQ (modalWindow(), nullptr);
        previous = about;

        // Kept, hidden, until the next opening.
        EXPECT_EQ (previous.getComponent(), about);
    }
}

TEST (EditorNotice, EditorDeletedWithAWindowOpenRunsNothingOfItAfterwards)
{
    const EnglishDisplay english;

    for (const bool newerVersion : { true, false })
    {
        SCOPED_TRACE (newerVersion ? "notice" : "About box");
        const quorvel_test::BrowserLaunches browser;
        QuorvelAudioProcessor processor;
        auto editor = std::make_unique<EditorSession> (processor);

        editor->updates.answer (newerVersion);
        const juce::Component::SafePointer<juce::AlertWindow> window (clickTheLogo (**editor));
        ASSERT_NE (window.getComponent(), nullptr);

        editor.reset();
        EXPECT_EQ (window.getComponent(), nullptr);

        // The framework calls the window's callback with 0 later: no About box, no browser.
        runMessageLoop (300);
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        EXPECT_EQ (countWindowsOnDesktop(), 0);
        EXPECT_TRUE (browser.get().isEmpty());
    }
}
