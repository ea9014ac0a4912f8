/*
 * Converts the three parameter values into display numbers and draws them from two embedded
 * images, a digit strip of eleven stacked frames and a separate dot. Each draw method hands its
 * stored number and panel position to drawNumber, which formats it and places glyphs through
 * drawGlyph.
 */
#include "Readouts.h"

#include "EmbeddedImage.h"
#include "ImageDrawing.h"

#include <algorithm>
#include <charconv>

namespace
{
constexpr int numGlyphs = 5;
constexpr int numGlyphRows = 11; // 0 to 9, then the minus sign
} // namespace

void Readouts::update (float newLevel, float newWarmth, float newOutput, bool decibel)
{
    // A level of 0.5 reads 9.0 in decibel mode and 50.0 otherwise.
    level = decibel ? newLevel * 18.0f : newLevel * 100.0f;
    warmth = newWarmth * 100.0f;
    // Maps 0 to 1 onto -20 to 0 dB: 0.5 reads -10.0.
    output = newOutput * 20.0f - 20.0f;
}

void Readouts::drawLevel (juce::Graphics& g) const
{
    drawNumber (g, 78, 18, level);
}

void Readouts::drawWarmth (juce::Graphics& g) const
{
    drawNumber (g, 15, 555, warmth);
}

void Readouts::drawOutput (juce::Graphics& g) const
{
    drawNumber (g, 254, 555, output);
}

//==============================================================================
void Readouts::drawNumber (juce::Graphics& g, int x, int y, double value)
{
    const int cellWidth = QUORVEL_IMAGE (digits).getWidth();
    const int dotAdvance = QUORVEL_IMAGE (dot).getWidth() - 4;

    // One decimal, rounded as printf does (a tie goes to the even tenth), with '.' whatever the
    // locale.
    char text[400];
    const auto result = std::to_chars (std::begin (text), std::end (text), value, std::chars_format::fixed, 1);

    if (result.ec != std::errc())
        return;

    // Text longer than five characters is cut: -100.0 loses its last digit.
    const int length = std::min (numGlyphs, (int) (result.ptr - text));
    // Shorter text starts later by whole cells: 5.5 has three characters and begins two cell
    // widths right of x.
    int position = x + (numGlyphs - length) * cellWidth;

    for (int i = 0; i < length; ++i)
    {
        // The step depends on the previous glyph and is narrower after the dot.
        if (i > 0)
            position += text[i - 1] == '.' ? dotAdvance : cellWidth;

        drawGlyph (g, position, y, text[i]);
    }
}

void Readouts::drawGlyph (juce::Graphics& g, int x, int y, char c)
{
    if (c == '.')
    {
        ImageDrawing::drawAt (g, QUORVEL_IMAGE (dot), x - 2, y);
        return;
    }

    int row = 0;

    if (c >= '0' && c <= '9')
        row = c - '0';
    else if (c == '-')
        row = 10;

    const auto digits = QUORVEL_IMAGE (digits);
    ImageDrawing::drawFrameAt (g, digits, x, y, digits.getHeight() / numGlyphRows, row);
}
