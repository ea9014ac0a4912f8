/*
 * Checks the embedded image resources against the fixed `imageSet` table of names, sizes, PNG
 * colour types and frame counts. Each image is checked twice: once by reading its raw PNG chunks
 * with the small `PngChunks` reader, and once by decoding it through JUCE. Other tests compare the
 * embedded bytes with the files in the source image folder, and those files with the set freshly
 * generated in the build folder. The last group samples pixels of the artwork at the places where
 * the editor draws it. The `embedded` and `decoded` helpers both look a resource up by its
 * `BinaryData` name.
 */
#include <JuceHeader.h>

#include "BinaryData.h"
#include "EmbeddedImage.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
// The values are the PNG header's colour-type codes: truecolour, indexed and truecolour with
// alpha.
enum ColourType
{
    rgb = 2,
    palette = 3,
    rgba = 6
};

// `frames` is the number of equally tall frames stacked vertically, so `height` must divide by it
// exactly.
struct Expected
{
    const char* name;
    int width, height, colourType, frames;
};

// The editor's whole image set: sizes, colour types and frame counts that its drawing
// code is placed against.
const Expected imageSet[] = {
    { "background_png", 350, 600, rgba, 1 },
    { "tileLayer1_png", 348, 364, rgba, 1 },
    { "tileLayer2_png", 340, 339, rgba, 1 },
    { "tileLayer3_png", 326, 303, rgba, 1 },
    { "glow_png", 227, 242, rgba, 1 },
    { "sprite_png", 191, 187, rgba, 1 },
    { "overlay_png", 350, 600, rgba, 1 },
    { "randomLayer1_png", 350, 167, rgba, 1 },
    { "randomLayer2_png", 350, 167, rgba, 1 },
    { "randomLayer3_png", 350, 167, rgba, 1 },
    { "randomLayer4_png", 350, 167, rgba, 1 },
    { "pulseLayer1_png", 350, 68, rgba, 1 },
    { "pulseLayer2_png", 350, 68, rgba, 1 },
    { "pulseLayer3_png", 350, 68, rgba, 1 },
    { "panel_png", 350, 600, rgba, 1 },
    { "dbUnit_png", 18, 34, rgb, 1 },
    { "levelStrip_png", 38, 210, rgba, 10 },
    { "levelOverlay1_png", 61, 62, rgba, 1 },
    { "outputBase_png", 71, 71, rgba, 1 },
    { "outputOverlay_png", 71, 71, rgba, 1 },
    { "warmthBase_png", 50, 51, rgba, 1 },
    { "warmthOverlay_png", 50, 51, rgba, 1 },
    { "digits_png", 18, 341, rgba, 11 },
    { "dot_png", 8, 34, rgba, 1 },
    { "monitorOn_png", 65, 35, rgba, 1 },
    { "monitorLamp_png", 74, 24, rgba, 2 },
    { "logo_png", 170, 97, rgba, 1 },
    { "levelOverlay2_png", 123, 83, rgba, 1 },
    { "levelBase3_png", 85, 48, rgba, 1 },
    { "levelOverlay3_png", 85, 48, rgba, 1 },
    { "fader_png", 337, 140, rgba, 1 },
    { "faderSpin_png", 70, 210, rgba, 3 },
    { "enableToggle_png", 45, 90, rgba, 2 },
    { "monitorToggle_png", 24, 46, rgba, 2 },
    { "warmthKnobBase_png", 91, 364, rgba, 4 },
    { "warmthKnobGlow_png", 78, 78, rgba, 1 },
    { "warmthKnobPointer_png", 61, 61, rgba, 1 },
    { "warmthKnobCap_png", 94, 94, rgba, 1 },
    { "outputKnobBase_png", 94, 376, rgba, 4 },
    { "outputKnobPointer_png", 94, 94, rgba, 1 },
    { "outputKnobGlow_png", 94, 94, rgba, 1 },
    { "pixel_png", 1, 1, palette, 1 },
};

// Copies the named resource's bytes. An unknown name yields an empty block, which the decoding
// test rejects with its size check.
juce::MemoryBlock embedded (const char* name)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (name, size);
    return data != nullptr ? juce::MemoryBlock (data, (size_t) size) : juce::MemoryBlock();
}

// Goes through `ImageCache`, so repeated calls for the same resource may return the same cached
// image.
juce::Image decoded (const char* name)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (name, size);
    return juce::ImageCache::getFromMemory (data, size);
}

// Maps a resource name to its file name, for example "panel_png" to "panel.png".
juce::String fileNameOf (const char* name)
{
    return juce::String (name).upToLastOccurrenceOf ("_png", false, false) + ".png";
}

/** The chunks of a PNG file, read from its bytes. */
struct PngChunks
{
    explicit PngChunks (const juce::MemoryBlock& file)
    {
        // The standard eight-byte PNG signature that every file must start with.
        static const unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
        const auto* bytes = static_cast<const unsigned char*> (file.getData());
        valid = file.getSize() >= 8 && std::memcmp (bytes, signature, 8) == 0;

        // Each chunk has a 4-byte big-endian length, a 4-byte type, the data and a 4-byte CRC,
        // hence 12 bytes beyond the data. The CRC is not checked. A tail shorter than 12 bytes
        // ends the loop without making the file invalid.
        for (size_t pos = 8; valid && pos + 12 <= file.getSize();)
        {
            const auto length = (size_t) juce::ByteOrder::bigEndianInt (bytes + pos);
            const auto type = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + pos + 4), 4);

            // A chunk whose declared length runs past the end of the file makes the whole file
            // invalid.
            if (pos + 12 + length > file.getSize())
            {
                valid = false;
                break;
            }

            // Chunks of the same type are appended in file order. Several IDAT chunks thus join
            // into the single zlib stream that `inflatedImageData` needs.
            chunks[type].append (bytes + pos + 8, length);
            order.add (type);
            pos += 12 + length;
        }

        // A valid file must have at least one chunk, with IHDR first and IEND last. This also
        // guarantees that `header` finds IHDR.
        valid = valid && order.size() > 0 && order[0] == "IHDR" && order[order.size() - 1] == "IEND";
    }

    // Reads either a 4-byte big-endian integer or a single byte from the IHDR data. `at` throws if
    // there is no IHDR, so it is only meaningful on a valid file.
    int header (int offset, int bytes) const
    {
        const auto& ihdr = chunks.at ("IHDR");
        const auto* p = static_cast<const unsigned char*> (ihdr.getData()) + offset;
        return bytes == 4 ? (int) juce::ByteOrder::bigEndianInt (p) : (int) *p;
    }

    // The offsets follow the IHDR layout: width at 0, height at 4, bit depth at 8, colour type at
    // 9, compression and filter at 10 and 11, interlace at 12.
    int width() const
    {
        return header (0, 4);
    }
    int height() const
    {
        return header (4, 4);
    }
    int bitDepth() const
    {
        return header (8, 1);
    }
    int colourType() const
    {
        return header (9, 1);
    }
    int interlace() const
    {
        return header (12, 1);
    }

    // Inflates the joined IDAT data into the filtered scanlines: each row is one filter byte
    // followed by the row's pixel bytes. `at` throws if the file has no IDAT.
    juce::MemoryBlock inflatedImageData() const
    {
        juce::MemoryBlock result;
        // The memory stream reads the block in place without owning it, and the decompressor takes
        // ownership of the stream and deletes it.
        juce::GZIPDecompressorInputStream in (new juce::MemoryInputStream (chunks.at ("IDAT"), false), true,
                                              juce::GZIPDecompressorInputStream::zlibFormat);
        in.readIntoMemoryBlock (result);
        return result;
    }

    bool valid = false;
    std::map<juce::String, juce::MemoryBlock> chunks;
    // Every chunk type in file order, with repeats, used for the first and last checks.
    juce::StringArray order;
};
} // namespace

//==============================================================================
TEST (ImageSet, HoldsExactlyTheEditorsImages)
{
    // Sets make the comparison ignore order.
    std::set<juce::String> listed, expected;

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        listed.insert (BinaryData::namedResourceList[i]);

    for (const auto& image : imageSet)
        expected.insert (image.name);

    EXPECT_EQ (listed, expected);
    // Together with the set comparison, the count of 42 means the table names each resource
    // exactly once.
    EXPECT_EQ (BinaryData::namedResourceListSize, 42);
}

TEST (ImageSet, EveryImageDecodesToItsSizeColourTypeAndFrames)
{
    for (const auto& e : imageSet)
    {
        SCOPED_TRACE (e.name);
        const auto file = embedded (e.name);
        // A non-empty block shows that the resource name exists.
        ASSERT_GT (file.getSize(), 0u);

        const PngChunks png (file);
        ASSERT_TRUE (png.valid);
        EXPECT_EQ (png.width(), e.width);
        EXPECT_EQ (png.height(), e.height);
        EXPECT_EQ (png.bitDepth(), 8);
        EXPECT_EQ (png.colourType(), e.colourType);
        EXPECT_EQ (png.interlace(), 0);
        // For example, digits is 341 high in 11 frames of 31 each, and the level strip is 210 high
        // in 10 frames of 21 each.
        EXPECT_EQ (png.height() % e.frames, 0) << "frames must stack without a remainder";

        const auto image = decoded (e.name);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), e.width);
        EXPECT_EQ (image.getHeight(), e.height);
        // Only the truecolour image decodes without alpha. The palette image gets alpha from its
        // transparency chunk.
        EXPECT_EQ (image.hasAlphaChannel(), e.colourType != rgb);
    }
}

TEST (ImageSet, PixelIsOneFullyTransparentPaletteEntry)
{
    const PngChunks png (embedded ("pixel_png"));
    ASSERT_TRUE (png.valid);
    ASSERT_EQ (png.colourType(), palette);

    // One row: the filter byte, then the pixel's palette index 255.
    const auto rows = png.inflatedImageData();
    // A 1-by-1 image with 8-bit palette indices has one row of two bytes: the filter byte and the
    // index.
    ASSERT_EQ (rows.getSize(), 2u);
    EXPECT_EQ ((unsigned char) rows[1], 255);

    const auto& transparency = png.chunks.at ("tRNS");
    // A full 256-entry transparency table is needed so that index 255 has an entry at all; that
    // entry is zero, fully transparent.
    ASSERT_EQ (transparency.getSize(), 256u);
    EXPECT_EQ ((unsigned char) transparency[255], 0);

    const auto image = decoded ("pixel_png");
    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 1, 1));
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}

TEST (ImageSet, DecibelUnitIsOpaque)
{
    const auto image = decoded ("dbUnit_png");
    ASSERT_TRUE (image.isValid());
    // The truecolour image must decode to JUCE's RGB format with every pixel fully opaque.
    EXPECT_EQ (image.getFormat(), juce::Image::RGB);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 255) << x << ", " << y;
}

// `loadFrom` decodes the bytes afresh, bypassing the cache that the image macro goes through, so
// the two paths can be compared.
TEST (ImageSet, EditorFetchesEachImageByItsNameDecodedOnce)
{
    // What the editor draws with is the named file's picture, and every paint shares one decoding.
    const struct
    {
        const char* name;
        juce::Image first, second;
    } fetched[] = {
        { "panel_png", QUORVEL_IMAGE (panel), QUORVEL_IMAGE (panel) },
        { "digits_png", QUORVEL_IMAGE (digits), QUORVEL_IMAGE (digits) },
        { "pixel_png", QUORVEL_IMAGE (pixel), QUORVEL_IMAGE (pixel) },
    };

    for (const auto& f : fetched)
    {
        SCOPED_TRACE (f.name);
        const auto bytes = embedded (f.name);
        const auto fresh = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());

        ASSERT_TRUE (f.first.isValid());
        // The same pixel data for both fetches shows that the decoding is shared, not repeated.
        EXPECT_EQ (f.first.getPixelData(), f.second.getPixelData());
        ASSERT_EQ (f.first.getBounds(), fresh.getBounds());

        for (int y = 0; y < fresh.getHeight(); ++y)
            for (int x = 0; x < fresh.getWidth(); ++x)
                ASSERT_EQ (f.first.getPixelAt (x, y).getARGB(), fresh.getPixelAt (x, y).getARGB()) << x << ", " << y;
    }
}

//==============================================================================
TEST (ImageSet, EmbeddedBytesAreTheCommittedFiles)
{
    // The folder the embedded images are built from.
    const juce::File folder (QUORVEL_IMAGE_SOURCE_DIR);

    for (const auto& e : imageSet)
    {
        SCOPED_TRACE (e.name);
        juce::MemoryBlock onDisk;
        ASSERT_TRUE (folder.getChildFile (fileNameOf (e.name)).loadFileAsData (onDisk));
        // The embedded bytes must match the file on disk byte for byte.
        EXPECT_TRUE (onDisk == embedded (e.name));
    }
}

TEST (ImageSet, CommittedFilesAreWhatTheGeneratorDrawsNow)
{
    // Pixel for pixel and with the same PNG header: the compressed bytes may differ only
    // if the compression library changes.
    const juce::File committed (QUORVEL_IMAGE_SOURCE_DIR);
    const auto generated = juce::File (QUORVEL_IMAGE_BUILD_DIR).getChildFile ("png");

    for (const auto& e : imageSet)
    {
        SCOPED_TRACE (e.name);
        juce::MemoryBlock a, b;
        ASSERT_TRUE (committed.getChildFile (fileNameOf (e.name)).loadFileAsData (a));
        ASSERT_TRUE (generated.getChildFile (fileNameOf (e.name)).loadFileAsData (b));

        // Identical files need no parsing.
        if (a == b)
            continue;

        const PngChunks pa (a), pb (b);
        ASSERT_TRUE (pa.valid && pb.valid);
        // Equal IHDR data means the same size, bit depth, colour type and interlace.
        EXPECT_TRUE (pa.chunks.at ("IHDR") == pb.chunks.at ("IHDR"));
        // The comparison includes each row's filter byte, so a different filter choice fails just
        // like different pixels would.
        EXPECT_TRUE (pa.inflatedImageData() == pb.inflatedImageData())
            << "regenerate: tools/images/generate_images.py --out source/editor/images";
    }
}

TEST (ImageSet, ContactSheetIsBuilt)
{
    const auto sheet = juce::ImageFileFormat::loadFrom (juce::File (QUORVEL_IMAGE_BUILD_DIR).getChildFile ("contact_sheet.png"));
    ASSERT_TRUE (sheet.isValid());
    // The contact sheet must exist in the build folder and have more than three times the area of
    // a 350 by 600 panel.
    EXPECT_GT (sheet.getWidth() * sheet.getHeight(), 350 * 600 * 3);
}

//==============================================================================
// The artwork lines up with the places where the editor draws it.

TEST (ImageSetArtwork, FaderRingIsOpenWhereTheBallShowsThrough)
{
    // faderSpin is three 70-pixel-square frames. The thumb is sampled at the ball's centre (167,
    // 102), where it must be almost clear; 32 pixels to the right (199, 102), where the ring must
    // be nearly opaque; and high above at (167, 10), where it must be fully clear.
    const auto thumb = decoded ("fader_png");
    const auto ball = decoded ("faderSpin_png");

    // The ball is drawn 67 pixels below the thumb's top at x 132, 70 pixels square.
    EXPECT_LT (thumb.getPixelAt (132 + 35, 67 + 35).getAlpha(), 80);
    EXPECT_GT (thumb.getPixelAt (132 + 35 + 32, 67 + 35).getAlpha(), 200);
    EXPECT_EQ (thumb.getPixelAt (132 + 35, 10).getAlpha(), 0);

    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ (ball.getPixelAt (35, frame * 70 + 35).getAlpha(), 255);

    // Only the first two frames are compared; `||` skips the pixel reads once a difference is
    // found.
    bool framesDiffer = false;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 70; ++x)
            framesDiffer = framesDiffer || ball.getPixelAt (x, y) != ball.getPixelAt (x, y + 70);
    EXPECT_TRUE (framesDiffer);
}

TEST (ImageSetArtwork, BackdropShowsOnlyThroughTheWindow)
{
    const auto panel = decoded ("panel_png");
    const auto overlay = decoded ("overlay_png");
    const auto background = decoded ("background_png");

    // Points near the left, right and bottom edges must be solid in both the panel and the
    // overlay.
    for (const auto& p : { juce::Point<int> (3, 3), juce::Point<int> (346, 300), juce::Point<int> (60, 560) })
    {
        EXPECT_EQ (panel.getPixelAt (p.x, p.y).getAlpha(), 255);
        EXPECT_EQ (overlay.getPixelAt (p.x, p.y).getAlpha(), 255);
    }

    // The sky in the window: open in the panel and in the skyline overlay.
    EXPECT_EQ (panel.getPixelAt (120, 220).getAlpha(), 0);
    EXPECT_EQ (overlay.getPixelAt (120, 220).getAlpha(), 0);

    // A 7-pixel grid samples the background, and every sampled pixel must be fully opaque.
    for (int y = 0; y < background.getHeight(); y += 7)
        for (int x = 0; x < background.getWidth(); x += 7)
            ASSERT_EQ (background.getPixelAt (x, y).getAlpha(), 255);
}

TEST (ImageSetArtwork, DecibelUnitBlendsIntoThePanelBehindIt)
{
    // It covers the panel's percent sign at (154, 18); its edges match the read-out box.
    const auto unit = decoded ("dbUnit_png");
    const auto panel = decoded ("panel_png");

    // The four corners of the 18 by 34 unit image are compared with the panel at an offset of
    // (154, 18), allowing 2 per colour channel.
    for (const auto& p : { juce::Point<int> (0, 0), juce::Point<int> (17, 0), juce::Point<int> (0, 33), juce::Point<int> (17, 33) })
    {
        const auto a = unit.getPixelAt (p.x, p.y);
        const auto b = panel.getPixelAt (154 + p.x, 18 + p.y);
        EXPECT_NEAR (a.getRed(), b.getRed(), 2);
        EXPECT_NEAR (a.getGreen(), b.getGreen(), 2);
        EXPECT_NEAR (a.getBlue(), b.getBlue(), 2);
    }
}

TEST (ImageSetArtwork, EveryGlyphRowHoldsADistinctGlyph)
{
    const auto digits = decoded ("digits_png");
    std::set<juce::String> seen;

    // Rows of 31 pixels match the digit glyph height; in the read-outs, row 10 is the minus sign.
    for (int row = 0; row < 11; ++row)
    {
        juce::String alpha;
        int ink = 0;

        for (int y = 0; y < 31; ++y)
            for (int x = 0; x < 18; ++x)
            {
                const auto a = digits.getPixelAt (x, row * 31 + y).getAlpha();
                ink += a > 128 ? 1 : 0;
                // Each row becomes a 558-character mask, so identical glyphs give identical
                // strings.
                alpha << (a > 128 ? "#" : ".");
            }

        // At least 16 pixels must be above half opacity, so no row is blank.
        EXPECT_GT (ink, 15) << "row " << row;
        seen.insert (alpha);
    }

    EXPECT_EQ (seen.size(), 11u);
}
