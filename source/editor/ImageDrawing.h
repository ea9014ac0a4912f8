#pragma once

#include <JuceHeader.h>

/** An image, or one frame of it, at its own size: the editor's pictures are drawn pixel for pixel. */
namespace ImageDrawing
{
inline void drawAt (juce::Graphics& g, const juce::Image& image, int x, int y)
{
    const int w = image.getWidth();
    const int h = image.getHeight();
    g.drawImage (image, x, y, w, h, 0, 0, w, h);
}

inline void drawAt (juce::Graphics& g, const juce::Image& image, int x, int y, float opacity)
{
    g.setOpacity (opacity);
    drawAt (g, image, x, y);
    g.setOpacity (1.0f);
}

/** Frame `frame` of an image whose frames of the given height are stacked from the top. */
inline void drawFrameAt (juce::Graphics& g, const juce::Image& image, int x, int y, int frameHeight, int frame)
{
    const int w = image.getWidth();
    g.drawImage (image, x, y, w, frameHeight, 0, frame * frameHeight, w, frameHeight);
}
} // namespace ImageDrawing
