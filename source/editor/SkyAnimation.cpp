/*
 * Advances the sky by timestamps. advanceTo stores the moment, rolls for a streak once
 * streakInterval has passed and for the bands once bandInterval has passed, then prunes streaks.
 * The const draw methods read only that state and derive scroll offsets, streak positions and
 * pulses from elapsed time, not per frame. Each roll seeds its dice from its own moment.
 */
#include "SkyAnimation.h"

#include "EmbeddedImage.h"
#include "ImageDrawing.h"

#include <algorithm>
#include <cmath>

using ImageDrawing::drawAt;

namespace
{
constexpr int windowWidth = 350;
constexpr int bandsY = 319;
constexpr int pulsingRowsY = 430;

// The scrolling layers move by whole pixels and wrap at the image's own size.
int tileOffset (juce::int64 scrolled, int period)
{
    // Scrolling 250 over a period of 100 gives -50; the offset stays in (-period, 0].
    return period > 0 ? (int) -(scrolled % period) : 0;
}

// The same pixels as the framework's tiled image fill over the clip region, drawn as whole copies
// of the image: the framework's tiled fill takes a division for every pixel, which made the three
// layers cost more than the rest of the picture together.
void fillTiled (juce::Graphics& g, const juce::Image& image, int anchorX, int anchorY)
{
    const int w = image.getWidth();
    const int h = image.getHeight();

    if (w <= 0 || h <= 0)
        return;

    const auto area = g.getClipBounds();
    const auto firstCopy = [] (int anchor, int start, int size)
    {
        // Finds the last position at or before start that lies a whole number of image sizes from
        // anchor; % keeps the sign, hence the correction. With anchor 30, start 0 and size 100,
        // the offset -30 becomes 70, giving -70.
        const int offset = (start - anchor) % size;
        return start - (offset < 0 ? offset + size : offset);
    };

    // Copies step by the image size past the clip's far edge, so partly visible copies at both
    // ends are drawn.
    for (int y = firstCopy (anchorY, area.getY(), h); y < area.getBottom(); y += h)
        for (int x = firstCopy (anchorX, area.getX(), w); x < area.getRight(); x += w)
            g.drawImageAt (image, x, y);
}
} // namespace

//==============================================================================
SkyAnimation::Dice::Dice (juce::int64 moment) noexcept
    : state ((juce::uint32) (moment & 0xffffffff))
{
}

int SkyAnimation::Dice::next() noexcept
{
    // A linear congruential step; the result keeps 15 bits, 0 to 32767.
    state = state * 214013u + 2531011u;
    return (int) ((state >> 16) & 0x7fff);
}

//==============================================================================
SkyAnimation::SkyAnimation (juce::int64 startTimeToUse)
    : startTime (startTimeToUse)
    , now (startTimeToUse)
{
}

void SkyAnimation::advanceTo (juce::int64 moment)
{
    now = moment;

    // lastStreakRoll and lastBandRoll start at 0, so the first advance by wall-clock time rolls
    // both at once.
    if (now - lastStreakRoll > streakInterval)
        rollForStreak (now);

    if (now - lastBandRoll > bandInterval)
        rollForBands (now);

    dropStreaksThatLeft (now);
}

void SkyAnimation::rollForStreak (juce::int64 moment)
{
    Dice dice (moment);

    // The start height comes from the same dice, 0 to 299 pixels above the top, so it also follows
    // from the moment.
    if (dice.next() % 10 < 3)
        streaks.push_back ({ moment, -(dice.next() % 300), 0.4f });

    lastStreakRoll = moment;
}

void SkyAnimation::rollForBands (juce::int64 moment)
{
    Dice dice (moment);

    // Values 5 to 9 show a band, five in ten.
    for (auto& shown : bandShown)
        shown = dice.next() % 10 > 4;

    lastBandRoll = moment;
}

void SkyAnimation::dropStreaksThatLeft (juce::int64 moment)
{
    const auto image = QUORVEL_IMAGE (sprite);

    // Gone past the left edge and below the top: the streak never comes back into view.
    streaks.erase (std::remove_if (streaks.begin(), streaks.end(), [&] (const Streak& streak)
                                   {
                                       const auto position = positionOf (streak, moment);
                                       return position.x < -image.getWidth() && position.y > image.getHeight(); }),
                   streaks.end());
}

juce::Point<int> SkyAnimation::positionOf (const Streak& streak, juce::int64 moment)
{
    // Bounded so that a clock jumping by weeks cannot overflow the position.
    const float travelled = juce::jlimit (-1.0e6f, 1.0e6f, (float) (moment - streak.spawnTime) * streak.speed);
    // Streaks move left and down by the same distance: at speed 0.4, 1000 ms gives d = 400, so a
    // streak that started at y -100 sits at (-50, 300).
    const int d = (int) travelled;
    return { windowWidth - d, streak.startY + d };
}

//==============================================================================
void SkyAnimation::draw (juce::Graphics& g, float glowOpacity) const
{
    drawAt (g, QUORVEL_IMAGE (background), 0, 0);
    // fillTiled draws with the context's current opacity, so it is set to full before the layers.
    g.setOpacity (1.0f);
    drawScrollingLayers (g);
    drawAt (g, QUORVEL_IMAGE (glow), 4, 103, glowOpacity);
    drawStreaks (g);
    drawAt (g, QUORVEL_IMAGE (overlay), 0, 0);
    drawBands (g);
    drawPulsingRows (g);
}

void SkyAnimation::drawScrollingLayers (juce::Graphics& g) const
{
    const juce::int64 elapsed = now - startTime;
    // Scrolls at 10 and 20 pixels per second: 12345 ms elapsed gives 123 and 246.
    const auto slow = (juce::int64) ((double) elapsed * 0.01);
    const auto fast = (juce::int64) ((double) elapsed * 0.02);
    const auto layer1 = QUORVEL_IMAGE (tileLayer1);
    const auto layer2 = QUORVEL_IMAGE (tileLayer2);
    const auto layer3 = QUORVEL_IMAGE (tileLayer3);

    if (layer1.isValid())
        fillTiled (g, layer1, tileOffset (slow, layer1.getWidth()), 0);

    if (layer2.isValid())
        fillTiled (g, layer2, tileOffset (fast, layer2.getWidth()), 0);

    // The third layer scrolls vertically, wrapping at its height.
    if (layer3.isValid())
        fillTiled (g, layer3, 0, tileOffset (fast, layer3.getHeight()));
}

void SkyAnimation::drawStreaks (juce::Graphics& g) const
{
    const auto image = QUORVEL_IMAGE (sprite);

    for (const auto& streak : streaks)
    {
        const auto position = positionOf (streak, now);
        drawAt (g, image, position.x, position.y);
    }
}

void SkyAnimation::drawBands (juce::Graphics& g) const
{
    const juce::Image bands[] = { QUORVEL_IMAGE (randomLayer1), QUORVEL_IMAGE (randomLayer2),
                                  QUORVEL_IMAGE (randomLayer3), QUORVEL_IMAGE (randomLayer4) };

    for (int i = 0; i < numBands; ++i)
        if (bandShown[i])
            drawAt (g, bands[i], 0, bandsY);
}

void SkyAnimation::drawPulsingRows (juce::Graphics& g) const
{
    struct PulsingRow
    {
        juce::Image image;
        juce::int64 period;
        double radiansPerMillisecond;
    };

    // Each rate is 2π divided by the row's period, so the sine completes one cycle per period;
    // taking the phase modulo the period keeps the argument small.
    const PulsingRow rows[] = { { QUORVEL_IMAGE (pulseLayer1), 4000, 0.0015707963267948967 },
                                { QUORVEL_IMAGE (pulseLayer2), 3500, 0.0017951958020513104 },
                                { QUORVEL_IMAGE (pulseLayer3), 2400, 0.002617993877991494 } };
    const juce::int64 elapsed = now - startTime;

    for (const auto& row : rows)
    {
        const auto phase = (double) (elapsed % row.period);
        // Opacity swings between 0 and 1: the first row at phase 1000 is at sin(π/2), fully
        // opaque.
        g.setOpacity ((float) ((std::sin (phase * row.radiansPerMillisecond) + 1.0) * 0.5));
        drawAt (g, row.image, 0, pulsingRowsY);
    }

    // Restored so that later drawing is not faded by the last row's opacity.
    g.setOpacity (1.0f);
}
