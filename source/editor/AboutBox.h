#pragma once

#include <JuceHeader.h>

#include <memory>

/** The texts of the About box and of the new-version notice, in English or, for a display
    language that begins with "ja", in Japanese.
*/
struct AboutTexts
{
    static bool isJapanese (const juce::String& displayLanguage);
    static AboutTexts forDisplayLanguage (const juce::String& displayLanguage);

    juce::String aboutTitle, aboutMessage, aboutButton;
    juce::String noticeTitle, noticeMessage, noticeYesButton, noticeNoButton;
};

/** The results of the two windows' buttons; Escape and a deleted window give 0. */
enum AboutBoxResult
{
    dismissedResult = 0,
    okResult = 1,
    openWebPageResult = 1,
    checkLaterResult = 2
};

/** Creates a new new-version notice with its two buttons, stores it in the slot, then deletes the
    window that it replaces. The caller makes it modal.
*/
juce::AlertWindow& createNoticeWindow (std::unique_ptr<juce::AlertWindow>& slot, const AboutTexts& texts);

/** Creates a new About box with its button, stores it in the slot, then deletes the window that it
    replaces. The caller makes it modal.
*/
juce::AlertWindow& createAboutWindow (std::unique_ptr<juce::AlertWindow>& slot, const AboutTexts& texts);

/** Shows a window modally with the keyboard focus and hands the framework the callback, which it
    calls once the window has left its modal state. The window is kept when it is dismissed.
*/
void showWindowModally (juce::AlertWindow& window, juce::ModalComponentManager::Callback* callback);

/** Ends an answered window's modal state, if it has not ended yet, and hides it. */
void hideAnsweredWindow (juce::AlertWindow* window, int result);

/** The maker's home page, which the notice offers to open. */
juce::URL getMakerHomePage();

/** A modal callback that runs body (owner, result) only while the owner still exists: the
    framework calls it even when the window was deleted together with its owner.
*/
template <typename Owner, typename Body>
juce::ModalComponentManager::Callback* makeOwnerGuardedCallback (Owner& owner, Body body)
{
    return juce::ModalCallbackFunction::create ([safeOwner = juce::Component::SafePointer<Owner> (&owner), body] (int result)
                                                {
        if (auto* existingOwner = safeOwner.getComponent())
            body (*existingOwner, result); });
}
