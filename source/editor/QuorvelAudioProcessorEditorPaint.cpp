// The editor's picture: the animated sky, the panel, the indicators and the read-outs.

#include "QuorvelAudioProcessorEditor.h"

#include "EmbeddedImage.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace
{
void drawAt (juce::Graphics& g, const juce::Image& image, int x, int y)
{
    const int w = image.getWidth();
    const int h = image.getHeight();
    g.drawImage (image, x, y, w, h, 0, 0, w, h);
}

void drawAt (juce::Graphics& g, const juce::Image& image, int x, int y, float opacity)
{
    g.setOpacity (opacity);
    drawAt (g, image, x, y);
    g.setOpacity (1.0f);
}

// The tiled layers scroll by whole pixels and wrap at the image's own size.
int tileOffset (juce::int64 scrolled, int period)
{
    return period > 0 ? (int) -(scrolled % period) : 0;
}
} // namespace

//==============================================================================
void QuorvelAudioProcessorEditor::fillTiled (juce::Graphics& g, const juce::Image& image, int anchorX, int anchorY)
{
    // The same pixels as the framework's tiled image fill over the clip region, drawn as whole
    // copies of the image: the framework's tiled fill takes a division for every pixel, which
    // made the three layers cost more than the rest of the picture together.
    const int w = image.getWidth();
    const int h = image.getHeight();

    if (w <= 0 || h <= 0)
        return;

    const auto area = g.getClipBounds();
    const auto firstCopy = [] (int anchor, int start, int size)
    {
        const int offset = (start - anchor) % size;
        return start - (offset < 0 ? offset + size : offset);
    };

    for (int y = firstCopy (anchorY, area.getY(), h); y < area.getBottom(); y += h)
        for (int x = firstCopy (anchorX, area.getX(), w); x < area.getRight(); x += w)
            g.drawImageAt (image, x, y);
}

void QuorvelAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    const juce::int64 now = clock();
    const juce::int64 elapsed = now - startTime;
    const float main = mainSlider != nullptr ? (float) mainSlider->getValue() : 0.0f;

    drawAt (g, QUORVEL_IMAGE (background), 0, 0);
    g.setOpacity (1.0f);

    {
        const auto slow = (juce::int64) ((double) elapsed * 0.01);
        const auto fast = (juce::int64) ((double) elapsed * 0.02);
        const auto layer1 = QUORVEL_IMAGE (tileLayer1);
        const auto layer2 = QUORVEL_IMAGE (tileLayer2);
        const auto layer3 = QUORVEL_IMAGE (tileLayer3);

        if (layer1.isValid())
            fillTiled (g, layer1, tileOffset (slow, layer1.getWidth()), 0);

        if (layer2.isValid())
            fillTiled (g, layer2, tileOffset (fast, layer2.getWidth()), 0);

        if (layer3.isValid())
            fillTiled (g, layer3, 0, tileOffset (fast, layer3.getHeight()));
    }

    drawAt (g, QUORVEL_IMAGE (glow), 4, 103, (float) ((double) (main * 0.5f) + 0.5));

    if (now - lastSpriteRoll > 3000)
    {
        RollGenerator roll (now);

        if (roll.next() % 10 < 3)
            sprites.push_back ({ now, -(roll.next() % 300), 0.4f });

        lastSpriteRoll = now;
    }

    {
        const auto sprite = QUORVEL_IMAGE (sprite);

        for (auto it = sprites.begin(); it != sprites.end();)
        {
            // Bounded so that a clock jumping by weeks cannot overflow the position.
            const float travelled = juce::jlimit (-1.0e6f, 1.0e6f, (float) (now - it->spawnTime) * it->speed);
            const int d = (int) travelled;
            const int x = 350 - d;
            const int y = it->startY + d;
            drawAt (g, sprite, x, y);

            if (x < -sprite.getWidth() && y > sprite.getHeight())
                it = sprites.erase (it);
            else
                ++it;
        }
    }

    drawAt (g, QUORVEL_IMAGE (overlay), 0, 0);

    if (now - lastLayerRoll > 5000)
    {
        RollGenerator roll (now);

        for (auto& on : randomLayerOn)
            on = roll.next() % 10 > 4;

        lastLayerRoll = now;
    }

    {
        const juce::Image randomLayers[] = { QUORVEL_IMAGE (randomLayer1), QUORVEL_IMAGE (randomLayer2),
                                             QUORVEL_IMAGE (randomLayer3), QUORVEL_IMAGE (randomLayer4) };

        for (int i = 0; i < 4; ++i)
            if (randomLayerOn[i])
                drawAt (g, randomLayers[i], 0, 319);
    }

    {
        struct PulseRow
        {
            juce::Image image;
            juce::int64 period;
            double radiansPerMillisecond;
        };

        const PulseRow rows[] = { { QUORVEL_IMAGE (pulseLayer1), 4000, 0.0015707963267948967 },
                                  { QUORVEL_IMAGE (pulseLayer2), 3500, 0.0017951958020513104 },
                                  { QUORVEL_IMAGE (pulseLayer3), 2400, 0.002617993877991494 } };

        for (const auto& row : rows)
        {
            const auto phase = (double) (elapsed % row.period);
            g.setOpacity ((float) ((std::sin (phase * row.radiansPerMillisecond) + 1.0) * 0.5));
            drawAt (g, row.image, 0, 430);
        }

        g.setOpacity (1.0f);
    }

    drawAt (g, QUORVEL_IMAGE (panel), 0, 0);

    if (view.isDecibelReadout())
        drawAt (g, QUORVEL_IMAGE (dbUnit), 154, 18);

    {
        const double value = mainSlider != nullptr ? mainSlider->getValue() : 0.0;
        const int stepIndex = std::max (0, 9 - (int) (value * 10.0));
        const auto strip = QUORVEL_IMAGE (levelStrip);
        const int w = strip.getWidth();
        const int h = strip.getHeight() / 10;
        g.drawImage (strip, 155, 90, w, h, 0, stepIndex * h, w, h);
    }

    drawAt (g, QUORVEL_IMAGE (levelOverlay1), 145, 71, main);

    drawAt (g, QUORVEL_IMAGE (outputBase), 260, 96);
    drawAt (g, QUORVEL_IMAGE (outputOverlay), 260, 96, outputSlider != nullptr ? (float) outputSlider->getValue() : 0.0f);

    drawAt (g, QUORVEL_IMAGE (warmthBase), 303, 130);
    drawAt (g, QUORVEL_IMAGE (warmthOverlay), 303, 130, warmthSlider != nullptr ? (float) warmthSlider->getValue() : 0.0f);

    drawNumber (g, 78, 18, mainReadout);
    drawNumber (g, 15, 555, warmthReadout);

    {
        const auto lamp = QUORVEL_IMAGE (monitorLamp);
        const int w = lamp.getWidth();
        const int half = lamp.getHeight() / 2;

        if (view.getPluginParameters().monitor.get())
        {
            // Monitoring skips the output gain: the knob stays visible but does not respond.
            if (outputSlider != nullptr)
                outputSlider->setEnabled (false);

            drawAt (g, QUORVEL_IMAGE (monitorOn), 267, 553);
            g.drawImage (lamp, 268, 536, w, half, 0, half, w, half);
        }
        else
        {
            drawNumber (g, 254, 555, outputReadout);

            if (outputSlider != nullptr)
                outputSlider->setEnabled (true);

            g.drawImage (lamp, 268, 536, w, half, 0, 0, w, half);
        }
    }

    if (view.getPluginParameters().enable.get())
        drawAt (g, meterImage, 126, 466);

    drawAt (g, QUORVEL_IMAGE (logo), 180, 2);
    drawAt (g, QUORVEL_IMAGE (levelOverlay2), 227, 16, main);
    drawAt (g, QUORVEL_IMAGE (levelBase3), 182, 50);
    drawAt (g, QUORVEL_IMAGE (levelOverlay3), 183, 51, main);
}

//==============================================================================
void QuorvelAudioProcessorEditor::drawNumber (juce::Graphics& g, int x, int y, double value) const
{
    const int cellWidth = QUORVEL_IMAGE (digits).getWidth();
    const int dotAdvance = QUORVEL_IMAGE (dot).getWidth() - 4;

    // One decimal, rounded as printf does (a tie goes to the even tenth), with '.' whatever the
    // locale; the read-out has room for five glyphs.
    char text[400];
    const auto result = std::to_chars (std::begin (text), std::end (text), value, std::chars_format::fixed, 1);

    if (result.ec != std::errc())
        return;

    const int length = std::min (5, (int) (result.ptr - text));
    int position = x + (5 - length) * cellWidth;

    for (int i = 0; i < length; ++i)
    {
        if (i > 0)
            position += text[i - 1] == '.' ? dotAdvance : cellWidth;

        drawDigit (g, position, y, text[i]);
    }
}

void QuorvelAudioProcessorEditor::drawDigit (juce::Graphics& g, int x, int y, char c) const
{
    if (c == '.')
    {
        drawAt (g, QUORVEL_IMAGE (dot), x - 2, y);
        return;
    }

    int row = 0;

    if (c >= '0' && c <= '9')
        row = c - '0';
    else if (c == '-')
        row = 10;

    const auto digits = QUORVEL_IMAGE (digits);
    const int w = digits.getWidth();
    const int rowHeight = digits.getHeight() / 11;
    g.drawImage (digits, x, y, w, rowHeight, 0, row * rowHeight, w, rowHeight);
}
