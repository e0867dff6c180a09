/*
 * Picks and draws the pre-rendered face images for a look's scale. choose() maps the scale to one
 * of three images and an end-cap width, and drawStretched draws that image stretched across the
 * width. The FaceSet getters build their embedded-image sets once on first call.
 */
#include "gui/lookandfeel/FaceImages.h"

#include "gui/widgets/DrawingHelpers.h"

#include "BinaryData.h"

namespace orvane::faces
{
    Choice choose (float scale) noexcept
    {
        // Only exact matches pick the larger images; 1.5f and 1.25f are exactly representable.
        if (scale == 1.5f)
            return { 2, 15 };
        if (scale == 1.25f)
            return { 1, 13 };
        // The cap width is truncated: 1.0 gives 10 and 2.0 gives 21.
        return { 0, (int) (10.5f * scale) };
    }

    void drawStretched (juce::Graphics& g, const FaceSet& faces, float scale, int width)
    {
        const auto choice = choose (scale);
        const auto& png = faces[(size_t) choice.index];
        drawHorizontallyStretchedImage (g, png.data, png.size, width, choice.capWidth, choice.capWidth);
    }

   // Token pasting joins the name with _100_png, _125_png and _150_png and their sizes, in the
   // index order that choose() returns.
   #define ORVANE_FACE_SET(name) \
        FaceSet { EmbeddedPng { BinaryData::name##_100_png, BinaryData::name##_100_pngSize }, \
                  EmbeddedPng { BinaryData::name##_125_png, BinaryData::name##_125_pngSize }, \
                  EmbeddedPng { BinaryData::name##_150_png, BinaryData::name##_150_pngSize } }

    // Each set is a function-local static, built on the first call and returned by reference
    // afterwards.
    const FaceSet& toggleDark()  { static const auto set = ORVANE_FACE_SET (toggleFaceDark); return set; }
    const FaceSet& toggleBlue()  { static const auto set = ORVANE_FACE_SET (toggleFaceBlue); return set; }
    const FaceSet& toggleRed()   { static const auto set = ORVANE_FACE_SET (toggleFaceRed);  return set; }
    const FaceSet& label()       { static const auto set = ORVANE_FACE_SET (labelFace);      return set; }

   #undef ORVANE_FACE_SET
}
