#pragma once

#include <JuceHeader.h>

#include <vector>

//==============================================================================
/** A graphics context that paints nothing and writes down every drawing call, with the
    state it was made in, so tests can say exactly what a style drew and where.
*/
class RecordingContext : public juce::LowLevelGraphicsContext
{
public:
    enum class Kind
    {
        image,
        path,
        rectangle,
        line,
        glyph
    };

    struct Operation
    {
        Kind kind = Kind::image;
        juce::Image image;               // as handed over: a view into the source for a part of an image
        juce::Path path;                 // paths in their own coordinates
        juce::Rectangle<float> area;     // filled rectangles
        juce::AffineTransform transform; // own coordinates to the context's
        juce::Colour colour;
        float opacity = 1.0f; // as last set, not as the fill rounds it
        juce::Graphics::ResamplingQuality quality = juce::Graphics::mediumResamplingQuality;

        /** The drawn area in the context's coordinates. */
        juce::Rectangle<float> destination() const;

        /** Where the drawn pixels lie in source, or an empty rectangle if they are not part of it. */
        juce::Rectangle<int> sourceAreaIn (const juce::Image& source) const;
    };

    RecordingContext();

    std::vector<Operation> operations;

    std::vector<Operation> imageDraws() const;

    //==============================================================================
    bool isVectorDevice() const override
    {
        return false;
    }
    void setOrigin (juce::Point<int>) override;
    void addTransform (const juce::AffineTransform&) override;
    float getPhysicalPixelScaleFactor() override
    {
        return 1.0f;
    }
    bool clipToRectangle (const juce::Rectangle<int>&) override;
    bool clipToRectangleList (const juce::RectangleList<int>&) override;
    void excludeClipRectangle (const juce::Rectangle<int>&) override {}
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override;
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override;
    bool clipRegionIntersects (const juce::Rectangle<int>&) override;
    juce::Rectangle<int> getClipBounds() const override;
    bool isClipEmpty() const override;
    void saveState() override;
    void restoreState() override;
    void beginTransparencyLayer (float) override;
    void endTransparencyLayer() override;
    void setFill (const juce::FillType&) override;
    void setOpacity (float) override;
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override;
    void fillRect (const juce::Rectangle<int>&, bool) override;
    void fillRect (const juce::Rectangle<float>&) override;
    void fillRectList (const juce::RectangleList<float>&) override;
    void fillPath (const juce::Path&, const juce::AffineTransform&) override;
    void drawImage (const juce::Image&, const juce::AffineTransform&) override;
    void drawLine (const juce::Line<float>&) override;
    void setFont (const juce::Font&) override;
    const juce::Font& getFont() override;
    void drawGlyph (int, const juce::AffineTransform&) override;

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::Rectangle<float> clip { -10000.0f, -10000.0f, 20000.0f, 20000.0f }; // device coordinates
        juce::FillType fill;
        float opacity = 1.0f;
        juce::Graphics::ResamplingQuality quality = juce::Graphics::mediumResamplingQuality;
        juce::Font font;
    };

    Operation begin (Kind) const;
    void clipTo (juce::Rectangle<float> deviceArea);

    State state;
    std::vector<State> saved;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordingContext)
};

namespace editor_test
{
using Operation = RecordingContext::Operation;
using Operations = std::vector<Operation>;

/** Records what a paint routine asks for, within a clip region if one is given. */
template <typename Paint>
Operations record (Paint&& paint, juce::Rectangle<int> clip = {})
{
    RecordingContext context;
    juce::Graphics g (context);

    if (! clip.isEmpty())
        g.reduceClipRegion (clip);

    paint (g);
    return context.operations;
}
} // namespace editor_test
