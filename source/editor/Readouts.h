#pragma once

#include <JuceHeader.h>

/** The panel's three numbers, drawn with the digit images: the level in percent or in decibels of
    drive, the warmth in percent and the output gain in decibels.
*/
class Readouts
{
public:
    Readouts() = default;

    /** Takes the parameters' values (0 to 1) and the read-out mode. */
    void update (float level, float warmth, float output, bool decibel);

    double getLevel() const noexcept
    {
        return level;
    }
    double getWarmth() const noexcept
    {
        return warmth;
    }
    double getOutput() const noexcept
    {
        return output;
    }

    void drawLevel (juce::Graphics&) const;
    void drawWarmth (juce::Graphics&) const;
    void drawOutput (juce::Graphics&) const;

    /** A number with one decimal, right-aligned in five glyphs from x; characters that have no
        glyph show as 0. */
    static void drawNumber (juce::Graphics&, int x, int y, double value);

private:
    static void drawGlyph (juce::Graphics&, int x, int y, char c);

    double level = 0.0;
    double warmth = 0.0;
    double output = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Readouts)
};
