#pragma once

#include <JuceHeader.h>

#include <array>

/** The level's recent past as the panel shows it: twenty levels, oldest first, drawn into an image
    of their own as bars with a fan around the newest. It starts at one half throughout.
*/
class LevelHistory
{
public:
    static constexpr int length = 20;
    static constexpr int width = 96;
    static constexpr int height = 112;

    /** An empty picture of a history at one half throughout: the picture is drawn at the first
        level taken in. */
    LevelHistory();

    /** Takes in the newest level, clamped to 1, drops the oldest and draws the picture again. */
    void push (double level);

    const std::array<double, length>& getLevels() const noexcept
    {
        return levels;
    }
    const juce::Image& getImage() const noexcept
    {
        return image;
    }

private:
    void redraw();

    std::array<double, length> levels;
    juce::Image image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelHistory)
};
