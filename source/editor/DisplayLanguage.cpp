#include "DisplayLanguage.h"

namespace
{
#if JUCE_LINUX || JUCE_BSD
juce::String getEnvironmentValue (const char* name)
{
    return juce::SystemStats::getEnvironmentVariable (name, {}).trim();
}

// The POSIX order for the language of messages, and GNU's LANGUAGE list before it.
juce::String getLinuxDisplayLanguage()
{
    auto locale = getEnvironmentValue ("LC_ALL");

    if (locale.isEmpty())
        locale = getEnvironmentValue ("LC_MESSAGES");

    if (locale.isEmpty())
        locale = getEnvironmentValue ("LANG");

    if (locale.isEmpty() || locale == "C" || locale == "POSIX" || locale.startsWith ("C."))
        return "en";

    const auto preferred = getEnvironmentValue ("LANGUAGE").upToFirstOccurrenceOf (":", false, false);
    const auto name = preferred.isNotEmpty() ? preferred : locale;

    const auto code = name.upToFirstOccurrenceOf (".", false, false)
                          .upToFirstOccurrenceOf ("@", false, false)
                          .replaceCharacter ('_', '-');

    return code.isNotEmpty() ? code : "en";
}
#endif

// Faces with Latin letters and the language's own glyphs, those that the setup script installs
// first. (The framework finds faces only in single-face font files on Linux.)
juce::StringArray getFallbackFamilies (const juce::String& displayLanguage)
{
    if (displayLanguage.startsWith ("ja"))
        return { "VL PGothic", "IPAPGothic", "Noto Sans CJK JP" };

    return { "AR PL SungtiL GB", "Noto Sans CJK SC" };
}
} // namespace

juce::String getDisplayLanguage()
{
#if JUCE_LINUX || JUCE_BSD
    return getLinuxDisplayLanguage();
#else
    return juce::SystemStats::getDisplayLanguage();
#endif
}

juce::String getRequestedTypefaceName (const juce::String& displayLanguage)
{
    if (displayLanguage.startsWith ("zh"))
        return "Microsoft YaHei UI";

    if (displayLanguage.startsWith ("ja"))
        return "Meiryo UI";

    return {};
}

void applyDisplayLanguageTypeface (juce::LookAndFeel& lookAndFeel, const juce::String& displayLanguage)
{
    const auto requested = getRequestedTypefaceName (displayLanguage);

    if (requested.isEmpty())
        return;

    // Asking for the same name again changes nothing, not even a face set in its place before.
    lookAndFeel.setDefaultSansSerifTypefaceName (requested);

    const auto installed = juce::Font::findAllTypefaceNames();

    if (installed.contains (requested))
        return;

    for (const auto& family : getFallbackFamilies (displayLanguage))
    {
        if (! installed.contains (family))
            continue;

        // A face set as the default typeface is drawn in place of the requested name.
        if (lookAndFeel.getTypefaceForFont (juce::Font (15.0f))->getName() != family)
            lookAndFeel.setDefaultSansSerifTypeface (juce::Typeface::createSystemTypefaceFor (juce::Font (family, "Regular", 15.0f)));

        return;
    }
}
