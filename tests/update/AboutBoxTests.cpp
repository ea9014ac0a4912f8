/*
 * Tests the about and notice texts in both display languages, how the display language follows the
 * locale variables on Linux, and which typeface each language gets. The helpers draw one short
 * text on a small transparent image. They compare images by ink count and pixel by pixel, so the
 * glyph test can tell real characters from blanks or identical fallback boxes.
 */
#include "TestEnvironment.h"

#include <AboutBox.h>
#include <DisplayLanguage.h>
#include <QuorvelIdentity.h>

#include <gtest/gtest.h>

using quorvel_test::ScopedEnvironmentVariable;

namespace
{
juce::String utf8 (const char* text)
{
    // Reads the bytes as UTF-8, so the Japanese literals keep their characters.
    return juce::String (juce::CharPointer_UTF8 (text));
}

const juce::String versionLine = juce::String ("Version:") + QuorvelIdentity::version;
const juce::String rightsLine = "Copyright 2026 KARVO-AUDIO. All rights reserved.";

// Draws a text with the default typeface and returns the picture.
juce::Image drawText (const juce::String& text)
{
    // The 80 by 40 image starts transparent, so any pixel with alpha above zero is ink; the
    // baseline at y 32 fits the 28-point font.
    juce::Image image (juce::Image::ARGB, 80, 40, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::black);
    g.setFont (juce::Font (28.0f));
    g.drawSingleLineText (text, 2, 32);
    return image;
}

int countInkedPixels (const juce::Image& image)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

    return count;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Only a's size is walked; both images come from drawText and match.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}
} // namespace

//==============================================================================
TEST (AboutTexts, EnglishTextsAreExact)
{
    const auto texts = AboutTexts::forDisplayLanguage ("en-US");

    EXPECT_EQ (texts.aboutTitle, "About Quorvel");
    EXPECT_EQ (texts.aboutMessage, versionLine + "\n\n"
                                                 "Sound design : KARVO-AUDIO\n"
                                                 "UI Design : KARVO-AUDIO\n"
                                                 "Development : KARVO-AUDIO\n"
                                                 "Distribute : KARVO-AUDIO\n\n" +
                                       rightsLine);
    EXPECT_EQ (texts.aboutButton, "  OK  ");
    EXPECT_EQ (texts.noticeTitle, "New Quorvel is released");
    EXPECT_EQ (texts.noticeMessage, "Do you want to get the new version ? ");
    EXPECT_EQ (texts.noticeYesButton, "Yes, open the webpage");
    EXPECT_EQ (texts.noticeNoButton, "No, check later");
}

TEST (AboutTexts, JapaneseTextsAreExact)
{
    const auto texts = AboutTexts::forDisplayLanguage ("ja-JP");

    EXPECT_EQ (texts.aboutTitle, utf8 (u8"Quorvelについて"));
    EXPECT_EQ (texts.aboutMessage, versionLine + utf8 (u8"\n\n"
                                                       u8"サウンドデザイン : KARVO-AUDIO\n"
                                                       u8"UIデザイン : KARVO-AUDIO\n"
                                                       u8"開発 : KARVO-AUDIO\n"
                                                       u8"販売 : KARVO-AUDIO\n\n") +
                                       rightsLine);
    EXPECT_EQ (texts.aboutButton, "  OK  ");
    EXPECT_EQ (texts.noticeTitle, utf8 (u8"新しいバージョンのQuorvelがリリースされています"));
    // U+FF1F, the full-width question mark, then an ASCII space.
    EXPECT_EQ (texts.noticeMessage, utf8 (u8"Webサイトから新しいバージョンを入手しますか\uFF1F "));
    EXPECT_EQ (texts.noticeYesButton, utf8 (u8"はい"));
    EXPECT_EQ (texts.noticeNoButton, utf8 (u8"いいえ"));
}

TEST (AboutTexts, OnlyALowerCaseJaPrefixSelectsJapanese)
{
    // Case matters: only lower-case ja selects Japanese, and the empty string falls to English.
    const std::pair<const char*, bool> cases[] = { { "ja-JP", true }, { "ja", true }, { "JA", false }, { "en-US", false }, { "zh-CN", false }, { "en", false }, { "", false } };

    for (const auto& [language, japanese] : cases)
    {
        SCOPED_TRACE (language);
        EXPECT_EQ (AboutTexts::isJapanese (language), japanese);
        // forDisplayLanguage must agree with isJapanese for every case.
        EXPECT_EQ (AboutTexts::forDisplayLanguage (language).noticeYesButton, japanese ? utf8 (u8"はい") : juce::String ("Yes, open the webpage"));
    }
}

//==============================================================================
TEST (DisplayLanguage, ComesFromTheLocaleSettingsOnLinux)
{
    struct Case
    {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
        const char* expected;
    };

    // The rows check precedence: LC_ALL over LC_MESSAGES over LANG. LANGUAGE's first entry beats
    // an English LANG, but a C locale gives en. The encoding and @modifier are dropped, the
    // underscore becomes a hyphen, and POSIX or nothing set gives en.
    const Case cases[] = {
        { nullptr, nullptr, "ja_JP.UTF-8", nullptr, "ja-JP" },
        { nullptr, nullptr, "zh_CN.UTF-8", nullptr, "zh-CN" },
        { nullptr, nullptr, "de_DE@euro", nullptr, "de-DE" },
        { nullptr, "ja_JP.UTF-8", "en_US.UTF-8", nullptr, "ja-JP" },
        { "en_GB.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", nullptr, "en-GB" },
        { nullptr, nullptr, "en_US.UTF-8", "ja:en", "ja" },
        { "C.UTF-8", nullptr, "ja_JP.UTF-8", "ja", "en" },
        { nullptr, nullptr, "POSIX", nullptr, "en" },
        { nullptr, nullptr, nullptr, nullptr, "en" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        // Each row gives all four variables, nullptr among them, so earlier rows and the machine's
        // own settings cannot decide the result.
        ScopedEnvironmentVariable lcAll ("LC_ALL", c.lcAll), lcMessages ("LC_MESSAGES", c.lcMessages),
            lang ("LANG", c.lang), language ("LANGUAGE", c.language);
        EXPECT_EQ (getDisplayLanguage(), c.expected);
    }
}

TEST (DisplayLanguage, ChineseAndJapaneseGetAnInstalledFaceWithTheirGlyphs)
{
    // Neither requested face exists on this system; the setup script installs a CJK one.
    const auto installed = juce::Font::findAllTypefaceNames();
    // Both requested faces must be absent, so what gets checked is the fallback.
    ASSERT_FALSE (installed.contains ("Meiryo UI"));
    ASSERT_FALSE (installed.contains ("Microsoft YaHei UI"));

    // en-US and upper-case JA must leave the face as it was.
    const std::pair<const char*, const char*> cases[] = { { "ja-JP", "VL PGothic" }, { "zh-CN", "AR PL SungtiL GB" }, { "en-US", nullptr }, { "JA", nullptr } };

    for (const auto& [language, fallback] : cases)
    {
        SCOPED_TRACE (language);
        // A fresh look and feel per case stops one case's face from carrying into the next.
        juce::LookAndFeel_V4 lookAndFeel;
        const auto before = lookAndFeel.getTypefaceForFont (juce::Font (15.0f))->getName();

        applyDisplayLanguageTypeface (lookAndFeel, language);
        const auto face = lookAndFeel.getTypefaceForFont (juce::Font (15.0f))->getName();

        EXPECT_EQ (face, fallback != nullptr ? juce::String (fallback) : before);
    }
}

TEST (DisplayLanguage, JapaneseTextIsDrawnWithRealGlyphs)
{
    // Applied to the default look and feel, since drawText sets no look and feel of its own.
    applyDisplayLanguageTypeface (juce::LookAndFeel::getDefaultLookAndFeel(), "ja-JP");

    // Different characters give different, non-empty pictures: glyphs, not blanks or boxes.
    // Latin letters too, since one face draws all of a text.
    const juce::Image pictures[] = { drawText (utf8 (u8"は")), drawText (utf8 (u8"い")), drawText (utf8 (u8"開")), drawText ("Q"), drawText ("K") };

    for (size_t a = 0; a < std::size (pictures); ++a)
    {
        // Each picture needs more than 20 inked pixels, and all ten pairs of the five pictures
        // must differ.
        EXPECT_GT (countInkedPixels (pictures[a]), 20) << a;

        for (size_t b = a + 1; b < std::size (pictures); ++b)
            EXPECT_FALSE (samePixels (pictures[a], pictures[b])) << a << " " << b;
    }
}
