/*
 * Builds the texts and the two alert windows of the editor's About box and new-version notice. The
 * texts are chosen once from the display language. Windows are created into a slot the caller
 * owns, so showing a box again replaces the previous one. Showing, hiding and the maker's page are
 * small steps around the framework's alert window.
 */
#include "AboutBox.h"

namespace
{
const char* const creditedName = JucePlugin_Manufacturer;
const char* const rightsLine = "Copyright 2026 " JucePlugin_Manufacturer ". All rights reserved.";

juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

juce::String makeAboutMessage (const juce::StringArray& roleLabels)
{
    juce::String message;
    // Gives "Version:" followed by the version, a blank line, one line per role label each naming
    // the manufacturer, then a blank line and the rights line.
    message << "Version:" << JucePlugin_VersionString << "\n\n";

    for (const auto& label : roleLabels)
        message << label << creditedName << "\n";

    message << "\n"
            << rightsLine;
    return message;
}

juce::AlertWindow& replaceWindow (std::unique_ptr<juce::AlertWindow>& slot, std::unique_ptr<juce::AlertWindow> window)
{
    // The new window is in place before the old one goes.
    auto previous = std::exchange (slot, std::move (window));
    previous.reset();
    return *slot;
}
} // namespace

//==============================================================================
bool AboutTexts::isJapanese (const juce::String& displayLanguage)
{
    // The test is case-sensitive, so "ja" and "ja-JP" select Japanese and "JA" does not.
    return displayLanguage.startsWith ("ja");
}

AboutTexts AboutTexts::forDisplayLanguage (const juce::String& displayLanguage)
{
    const juce::String name (JucePlugin_Name);
    AboutTexts texts;

    if (isJapanese (displayLanguage))
    {
        texts.aboutTitle = name + utf8 (u8"について");
        texts.aboutMessage = makeAboutMessage ({ utf8 (u8"サウンドデザイン : "), utf8 (u8"UIデザイン : "), utf8 (u8"開発 : "), utf8 (u8"販売 : ") });
        texts.noticeTitle = utf8 (u8"新しいバージョンの") + name + utf8 (u8"がリリースされています");
        // A full-width question mark, then an ASCII space.
        texts.noticeMessage = utf8 (u8"Webサイトから新しいバージョンを入手しますか？ ");
        texts.noticeYesButton = utf8 (u8"はい");
        texts.noticeNoButton = utf8 (u8"いいえ");
    }
    else
    {
        texts.aboutTitle = "About " + name;
        texts.aboutMessage = makeAboutMessage ({ "Sound design : ", "UI Design : ", "Development : ", "Distribute : " });
        texts.noticeTitle = "New " + name + " is released";
        texts.noticeMessage = "Do you want to get the new version ? ";
        texts.noticeYesButton = "Yes, open the webpage";
        texts.noticeNoButton = "No, check later";
    }

    // The button label is the same in both languages, padded with spaces.
    texts.aboutButton = "  OK  ";
    return texts;
}

//==============================================================================
juce::AlertWindow& createNoticeWindow (std::unique_ptr<juce::AlertWindow>& slot, const AboutTexts& texts)
{
    auto& window = replaceWindow (slot, std::make_unique<juce::AlertWindow> (texts.noticeTitle, texts.noticeMessage, juce::MessageBoxIconType::WarningIcon, nullptr));
    // The Yes button's result equals the About box's OK result, both 1, so the result alone does
    // not say which window answered.
    window.addButton (texts.noticeYesButton, openWebPageResult);
    window.addButton (texts.noticeNoButton, checkLaterResult);
    return window;
}

juce::AlertWindow& createAboutWindow (std::unique_ptr<juce::AlertWindow>& slot, const AboutTexts& texts)
{
    auto& window = replaceWindow (slot, std::make_unique<juce::AlertWindow> (texts.aboutTitle, texts.aboutMessage, juce::MessageBoxIconType::NoIcon, nullptr));
    window.addButton (texts.aboutButton, okResult);
    return window;
}

void showWindowModally (juce::AlertWindow& window, juce::ModalComponentManager::Callback* callback)
{
    // The window holds the keyboard focus itself rather than handing it to its first button, so
    // that Return answers only a window with a single button.
    window.setWantsKeyboardFocus (true);
    // The last argument keeps the framework from deleting the window when it is dismissed, because
    // the slot owns it.
    window.enterModalState (true, callback, false);
    window.grabKeyboardFocus();
}

void hideAnsweredWindow (juce::AlertWindow* window, int result)
{
    // A null window is ignored, so a caller may pass a slot's pointer after the slot has been
    // emptied.
    if (window == nullptr)
        return;

    window->exitModalState (result);
    window->setVisible (false);
}

juce::URL getMakerHomePage()
{
    // A slash is appended to the manufacturer's website to form the page's address.
    return juce::URL (juce::String (JucePlugin_ManufacturerWebsite) + "/");
}
