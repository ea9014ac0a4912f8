#include "LevelHistory.h"

#include <algorithm>

LevelHistory::LevelHistory()
    : image (juce::Image::ARGB, width, height, true)
{
    levels.fill (0.5);
}

void LevelHistory::push (double level)
{
    std::copy (levels.begin() + 1, levels.end(), levels.begin());
    levels.back() = std::min (1.0, level);
    redraw();
}

void LevelHistory::redraw()
{
    image.clear (image.getBounds(), juce::Colours::transparentBlack);
    juce::Graphics g (image);

    const float step = (float) width / 19.0f;
    const double h = height;
    const double newest = levels.back();

    // The colours carry no alpha of their own: the opacity set after them decides it.
    g.setColour (juce::Colour (0x000048ffu));
    g.setOpacity (0.4f);

    for (int t = 0; t < length - 1; ++t)
    {
        const float x = (float) t * step;
        const auto level = levels[(size_t) t];
        g.drawLine (x, (float) (h * 0.5 - h * level * 0.5), x, (float) (h * 0.5 + h * level * 0.5), 1.0f);
    }

    // A fan centred on the newest level: full length in the middle, a ninth at the edges.
    const auto drawFan = [&] (float thickness)
    {
        const float centre = (float) height * 0.5f;
        int divisor = 9;

        for (int j = 1; j <= 18; ++j)
        {
            const float x = (float) j * step;
            const double reach = (h * newest * 0.5) / divisor;
            g.drawLine (x, (float) (centre - reach), x, (float) (centre + reach), thickness);
            divisor = j < 10 ? std::max (1, divisor - 1) : divisor + 1;
        }
    };

    g.setColour (juce::Colour (0x00ff88aau));
    g.setOpacity (0.4f);
    drawFan (3.0f);
    g.setOpacity (1.0f);
    drawFan (1.0f);
}
