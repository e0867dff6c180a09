#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/**
    The artwork generator's drawing: every embedded image of the editor, drawn with JUCE's
    Graphics at its exact pixel size for each interface scale, and the mouse outline path.

    Each picture is drawn from geometry given at 100 % and multiplied by the scale, with edges
    snapped to whole pixels so that every size is crisp. Textures come from seeded random
    numbers, so the generator writes the same files on every run.
*/
namespace artwork
{
    /** One embedded image: its resource name (the file is <name>_<percent>.png, or <name>.png for
        an image with one size), how it is drawn and its pixel size at each scale. */
    struct ImageSpec
    {
        const char* name;
        juce::Image (*paint) (float scale, int width, int height);
        std::vector<juce::Point<int>> sizes;   // at 1.0, 1.25, 1.5; one entry: one size only
    };

    /** Every embedded image, in the order of the contact sheet. */
    const std::vector<ImageSpec>& images();

    /** The scales of the three sizes and the percentages in the file names. */
    constexpr float scales[] = { 1.0f, 1.25f, 1.5f };
    constexpr int percents[] = { 100, 125, 150 };

    // Button and field faces.
    juce::Image toggleFaceDark (float scale, int width, int height);
    juce::Image toggleFaceBlue (float scale, int width, int height);
    juce::Image toggleFaceRed (float scale, int width, int height);
    juce::Image labelFace (float scale, int width, int height);
    juce::Image ledStrip (float scale, int width, int height);

    // Panels and display faces.
    juce::Image panelCompressor (float scale, int width, int height);
    juce::Image panelPeakLimiter (float scale, int width, int height);
    juce::Image panelMeters (float scale, int width, int height);
    juce::Image panelHfLimiter (float scale, int width, int height);
    juce::Image panelOutput (float scale, int width, int height);
    juce::Image grMeterFaceA (float scale, int width, int height);
    juce::Image grMeterFaceB (float scale, int width, int height);
    juce::Image meterGlassFace (float scale, int width, int height);

    // The knob's pictures and the plain tile.
    juce::Image knobCap (float scale, int width, int height);
    juce::Image knobTexture (float scale, int width, int height);
    juce::Image blackTile (float scale, int width, int height);

    /** The computer-mouse outline of the settings dialog's switch: five closed sub-paths (the
        body with its cable, the wheel, the left button, the lower body, the right button),
        non-zero winding, about 254 × 475 units. */
    juce::Path mouseOutline();

    /** The maker's logo of the settings dialog's About page: a ring with a wave through it,
        non-zero winding, 200 × 200 units. */
    juce::Path makerLogo();

    //==============================================================================
    // Pixel helpers shared by the painters.

    /** A new transparent ARGB software image. */
    juce::Image newImage (int width, int height);

    /** Multiplies the image's alpha by the coverage of the path (antialiased). */
    void maskWith (juce::Image& image, const juce::Path& shape);

    /** Adds seeded grain of the given strength (in 8-bit levels) to the colour of every pixel
        inside the area; horizontal streaks of the second strength follow the rows. */
    void addGrain (juce::Image& image, juce::Rectangle<int> area, float grain, float streaks, int seed);

    /** Draws the layer over the image at the origin. */
    void composite (juce::Image& image, const juce::Image& layer, float opacity = 1.0f);

    /** A size given at 100 %, at the scale, in whole pixels (floor(n × scale + 0.5)). */
    int px (float n, float scale);
}
