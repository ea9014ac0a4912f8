#pragma once

#include <JuceHeader.h>

#include <vector>

/** The sky behind the panel's window: three layers scrolling by the clock, streaks that cross it
    now and then, bands of city light that the dice switch on and off, and rows that pulse.

    It moves only when asked: the editor's paint advances it to the moment of the paint and then
    draws it, so what it shows depends on the moments of the paints alone.
*/
class SkyAnimation
{
public:
    /** The animation's dice: seeded from the moment of a roll, so a roll depends on the moment
        alone. */
    class Dice
    {
    public:
        explicit Dice (juce::int64 moment) noexcept;
        int next() noexcept;

    private:
        juce::uint32 state;
    };

    /** One streak: where it started and how fast it travels, in pixels per millisecond. */
    struct Streak
    {
        juce::int64 spawnTime;
        juce::int32 startY;
        float speed;
    };

    static constexpr int numBands = 4;
    static constexpr juce::int64 streakInterval = 3000;
    static constexpr juce::int64 bandInterval = 5000;

    /** An animation that starts at the given moment, with no streak and every band off. */
    explicit SkyAnimation (juce::int64 startTime);

    //==============================================================================
    /** Brings the animation to a moment: rolls the dice that are due and drops the streaks that
        have left the window. */
    void advanceTo (juce::int64 now);

    /** The sky at the moment it was last advanced to: the backdrop and its scrolling layers, the
        glow at the given opacity, the streaks, the skyline, the bands and the pulsing rows. */
    void draw (juce::Graphics&, float glowOpacity) const;

    //==============================================================================
    /** Where a streak's image has its top left corner at a moment. */
    static juce::Point<int> positionOf (const Streak&, juce::int64 now);

    const std::vector<Streak>& getStreaks() const noexcept
    {
        return streaks;
    }
    bool isBandShown (int band) const noexcept
    {
        return bandShown[band];
    }

private:
    //==============================================================================
    /** Three in ten rolls bring a streak. */
    void rollForStreak (juce::int64 now);
    /** Each band shows in half the rolls. */
    void rollForBands (juce::int64 now);
    void dropStreaksThatLeft (juce::int64 now);

    void drawScrollingLayers (juce::Graphics&) const;
    void drawStreaks (juce::Graphics&) const;
    void drawBands (juce::Graphics&) const;
    void drawPulsingRows (juce::Graphics&) const;

    //==============================================================================
    juce::int64 startTime;
    juce::int64 now;
    juce::int64 lastStreakRoll = 0;
    juce::int64 lastBandRoll = 0;
    std::vector<Streak> streaks;
    bool bandShown[numBands] = { false, false, false, false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkyAnimation)
};
