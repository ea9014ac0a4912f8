#pragma once

#include <JuceHeader.h>

/** The system's display language as a language code with an optional region, such as "ja-JP",
    or "en" when it cannot be told. Windows and macOS answer through the framework; on Linux the
    framework names the locale's language in words ("Japanese-Japan"), so there the code comes
    from the locale settings of the environment.
*/
juce::String getDisplayLanguage();

/** The face requested as the default sans-serif typeface for a display language:
    "Microsoft YaHei UI" for one that begins with "zh", "Meiryo UI" for "ja", otherwise none.
*/
juce::String getRequestedTypefaceName (const juce::String& displayLanguage);

/** Requests the display language's typeface from a look-and-feel by name. Where that face is
    not installed, a Chinese or Japanese display language still gets an installed face that has
    its glyphs, while the requested name stays as it is.
*/
void applyDisplayLanguageTypeface (juce::LookAndFeel& lookAndFeel, const juce::String& displayLanguage);
