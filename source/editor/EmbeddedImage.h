#pragma once

#include <BinaryData.h>
#include <JuceHeader.h>

/** One of the editor's embedded images by its name, as in QUORVEL_IMAGE (logo), fetched from
    the framework's cache: decoded once, then shared while anything repaints with it. */
#define QUORVEL_IMAGE(name) juce::ImageCache::getFromMemory (BinaryData::name##_png, BinaryData::name##_pngSize)
