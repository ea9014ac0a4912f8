// The editor's picture: the sky, then the panel with its indicators, read-outs and level history.

#include "QuorvelAudioProcessorEditor.h"

#include "EmbeddedImage.h"
#include "ImageDrawing.h"

#include <algorithm>

using ImageDrawing::drawAt;
using ImageDrawing::drawFrameAt;

void QuorvelAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    const double level = mainSlider->getValue();
    const auto levelOpacity = (float) level;
    const bool monitoring = view.getPluginParameters().monitor.get();

    sky.advanceTo (clock());
    sky.draw (g, (float) ((double) (levelOpacity * 0.5f) + 0.5));
    disableOutputKnobWhileMonitoring (monitoring);

    drawAt (g, QUORVEL_IMAGE (panel), 0, 0);

    if (view.isDecibelReadout())
        drawAt (g, QUORVEL_IMAGE (dbUnit), 154, 18);

    {
        const auto strip = QUORVEL_IMAGE (levelStrip);
        const int step = std::max (0, 9 - (int) (level * 10.0));
        drawFrameAt (g, strip, 155, 90, strip.getHeight() / 10, step);
    }

    drawAt (g, QUORVEL_IMAGE (levelOverlay1), 145, 71, levelOpacity);

    drawAt (g, QUORVEL_IMAGE (outputBase), 260, 96);
    drawAt (g, QUORVEL_IMAGE (outputOverlay), 260, 96, (float) outputSlider->getValue());

    drawAt (g, QUORVEL_IMAGE (warmthBase), 303, 130);
    drawAt (g, QUORVEL_IMAGE (warmthOverlay), 303, 130, (float) warmthSlider->getValue());

    readouts.drawLevel (g);
    readouts.drawWarmth (g);

    {
        const auto lamp = QUORVEL_IMAGE (monitorLamp);

        if (monitoring)
            drawAt (g, QUORVEL_IMAGE (monitorOn), 267, 553);
        else
            readouts.drawOutput (g);

        drawFrameAt (g, lamp, 268, 536, lamp.getHeight() / 2, monitoring ? 1 : 0);
    }

    if (view.getPluginParameters().enable.get())
        drawAt (g, levelHistory.getImage(), 126, 466);

    drawAt (g, QUORVEL_IMAGE (logo), 180, 2);
    drawAt (g, QUORVEL_IMAGE (levelOverlay2), 227, 16, levelOpacity);
    drawAt (g, QUORVEL_IMAGE (levelBase3), 182, 50);
    drawAt (g, QUORVEL_IMAGE (levelOverlay3), 183, 51, levelOpacity);
}

void QuorvelAudioProcessorEditor::disableOutputKnobWhileMonitoring (bool monitoring)
{
    // Monitoring skips the output gain: the knob stays visible but does not respond. Decided at
    // paint time, so the knob follows the switch as soon as the window shows it.
    outputSlider->setEnabled (! monitoring);
}
