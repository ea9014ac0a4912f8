/*
 * Records each drawing call as an Operation stamped with the current transform, fill colour,
 * opacity and resampling quality, instead of painting it. Transform, clip, fill and font live in
 * one State, which saveState pushes onto a stack and restoreState pops, so calls after a restore
 * use the earlier state. The clip is a single device-space rectangle, so lists, paths and image
 * alpha narrow it only to their transformed bounds. Tests read operations afterwards, and
 * destination and sourceAreaIn map a record back to areas.
 */
#include "RecordingContext.h"

RecordingContext::RecordingContext() = default;

//==============================================================================
juce::Rectangle<float> RecordingContext::Operation::destination() const
{
    switch (kind)
    {
        case Kind::image:
            // An image's bounds start at 0,0, so a 10x10 image drawn with a translation of (5, 5)
            // lands at (5, 5, 10, 10).
            return image.getBounds().toFloat().transformedBy (transform);
        case Kind::path:
            return path.getBoundsTransformed (transform);
        case Kind::rectangle:
        case Kind::line:
        case Kind::glyph:
            // Glyphs record no area, so their destination is an empty rectangle at the point their
            // transform maps the origin to.
            return area.transformedBy (transform);
    }

    return {};
}

juce::Rectangle<int> RecordingContext::Operation::sourceAreaIn (const juce::Image& source) const
{
    if (kind != Kind::image || ! image.isValid() || ! source.isValid())
        return {};

    // A part of an image shares the source's pixels, so its first pixel's address tells
    // where in the source it starts.
    const juce::Image::BitmapData whole (source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData part (image, juce::Image::BitmapData::readOnly);
    // For a source with lineStride 400 and pixelStride 4, an offset of 1208 bytes gives row 1208 /
    // 400 = 3 and column (1208 % 400) / 4 = 2.
    const auto offset = part.data - whole.data;

    // A part before or past the source's bytes, or in another pixel format, does not lie in this
    // source.
    if (offset < 0 || (size_t) offset >= whole.size || whole.pixelFormat != part.pixelFormat)
        return {};

    return { (int) (offset % whole.lineStride) / whole.pixelStride,
             (int) (offset / whole.lineStride),
             image.getWidth(),
             image.getHeight() };
}

std::vector<RecordingContext::Operation> RecordingContext::imageDraws() const
{
    std::vector<Operation> result;

    for (const auto& op : operations)
        if (op.kind == Kind::image)
            result.push_back (op);

    return result;
}

//==============================================================================
RecordingContext::Operation RecordingContext::begin (Kind kind) const
{
    Operation op;
    op.kind = kind;
    // Calls that take their own transform overwrite this with it combined with the state's.
    op.transform = state.transform;
    op.colour = state.fill.colour;
    op.opacity = state.opacity;
    op.quality = state.quality;
    return op;
}

void RecordingContext::clipTo (juce::Rectangle<float> deviceArea)
{
    // Intersection only narrows the clip; it widens again only when restoreState brings back a
    // saved one.
    state.clip = state.clip.getIntersection (deviceArea);
}

void RecordingContext::setOrigin (juce::Point<int> origin)
{
    addTransform (juce::AffineTransform::translation (origin));
}

void RecordingContext::addTransform (const juce::AffineTransform& t)
{
    // The new transform applies first, so origin (10, 0) set after a scale of 2 moves device
    // points by 20.
    state.transform = t.followedBy (state.transform);
}

bool RecordingContext::clipToRectangle (const juce::Rectangle<int>& r)
{
    clipTo (r.toFloat().transformedBy (state.transform));
    return ! isClipEmpty();
}

bool RecordingContext::clipToRectangleList (const juce::RectangleList<int>& list)
{
    // Only the list's bounding box counts, so gaps between its rectangles stay inside the clip.
    clipTo (list.getBounds().toFloat().transformedBy (state.transform));
    return ! isClipEmpty();
}

void RecordingContext::clipToPath (const juce::Path& path, const juce::AffineTransform& t)
{
    clipTo (path.getBoundsTransformed (t.followedBy (state.transform)));
}

void RecordingContext::clipToImageAlpha (const juce::Image& image, const juce::AffineTransform& t)
{
    clipTo (image.getBounds().toFloat().transformedBy (t.followedBy (state.transform)));
}

bool RecordingContext::clipRegionIntersects (const juce::Rectangle<int>& r)
{
    return state.clip.intersects (r.toFloat().transformedBy (state.transform));
}

juce::Rectangle<int> RecordingContext::getClipBounds() const
{
    // The device clip is mapped back through the inverse transform and rounded outward to whole
    // pixels.
    return state.clip.transformedBy (state.transform.inverted()).getSmallestIntegerContainer();
}

bool RecordingContext::isClipEmpty() const
{
    return state.clip.isEmpty();
}

void RecordingContext::saveState()
{
    saved.push_back (state);
}

void RecordingContext::restoreState()
{
    // An unmatched restore leaves the state as it is.
    if (! saved.empty())
    {
        state = saved.back();
        saved.pop_back();
    }
}

void RecordingContext::beginTransparencyLayer (float)
{
    // The layer's opacity is not kept; the layer only brackets a save and a restore.
    saveState();
}

void RecordingContext::endTransparencyLayer()
{
    restoreState();
}

void RecordingContext::setFill (const juce::FillType& fill)
{
    state.fill = fill;
    state.opacity = fill.getOpacity();
}

void RecordingContext::setOpacity (float opacity)
{
    // Kept as asked for: the fill itself holds it in eight bits.
    state.fill.setOpacity (opacity);
    state.opacity = opacity;
}

void RecordingContext::setInterpolationQuality (juce::Graphics::ResamplingQuality quality)
{
    state.quality = quality;
}

void RecordingContext::fillRect (const juce::Rectangle<int>& r, bool)
{
    // The bool argument is not recorded; both overloads produce the same operation.
    fillRect (r.toFloat());
}

void RecordingContext::fillRect (const juce::Rectangle<float>& r)
{
    auto op = begin (Kind::rectangle);
    op.area = r;
    operations.push_back (op);
}

void RecordingContext::fillRectList (const juce::RectangleList<float>& list)
{
    // Each rectangle of the list becomes its own operation.
    for (const auto& r : list)
        fillRect (r);
}

void RecordingContext::fillPath (const juce::Path& path, const juce::AffineTransform& t)
{
    auto op = begin (Kind::path);
    op.path = path;
    op.transform = t.followedBy (state.transform);
    operations.push_back (op);
}

void RecordingContext::drawImage (const juce::Image& image, const juce::AffineTransform& t)
{
    auto op = begin (Kind::image);
    op.image = image;
    op.transform = t.followedBy (state.transform);
    operations.push_back (op);
}

void RecordingContext::drawLine (const juce::Line<float>& line)
{
    auto op = begin (Kind::line);
    // A line is stored as the rectangle spanned by its end points, so a horizontal line has zero
    // height.
    op.area = juce::Rectangle<float> (line.getStart(), line.getEnd());
    operations.push_back (op);
}

void RecordingContext::setFont (const juce::Font& font)
{
    state.font = font;
}

const juce::Font& RecordingContext::getFont()
{
    return state.font;
}

void RecordingContext::drawGlyph (int, const juce::AffineTransform& t)
{
    // Only the placement is kept: neither the glyph number nor the font is recorded.
    auto op = begin (Kind::glyph);
    op.transform = t.followedBy (state.transform);
    operations.push_back (op);
}
