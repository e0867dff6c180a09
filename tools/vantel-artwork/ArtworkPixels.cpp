/*
 * Pixel-level helpers that the artwork drawing builds on: blank software ARGB canvases, rounding
 * of 100 % measures to whole pixels, alpha masking by a path, seeded grain with brushed streaks,
 * and layering at an opacity. maskWith and addGrain edit the premultiplied pixels in place through
 * BitmapData, so they expect images made by newImage.
 */
#include "tools/vantel-artwork/Artwork.h"

#include <algorithm>
#include <cmath>

namespace artwork
{
    juce::Image newImage (int width, int height)
    {
        // The true clears the canvas to transparent, and addGrain skips pixels whose alpha is 0,
        // so areas nothing paints stay clear.
        return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    }

    int px (float n, float scale)
    {
        // Rounds half up: px (44, 1.5) is floor (66.5) = 66, and px (2.5, 1) is floor (3.0) = 3.
        return (int) std::floor (n * scale + 0.5f);
    }

    void maskWith (juce::Image& image, const juce::Path& shape)
    {
        // Zero means no coverage; filling in white gives 255 inside the shape and partial values
        // on its antialiased edge.
        auto mask = juce::Image (juce::Image::SingleChannel, image.getWidth(), image.getHeight(), true,
                                 juce::SoftwareImageType());
        {
            juce::Graphics g (mask);
            g.setColour (juce::Colours::white);
            g.fillPath (shape);
        }

        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
        juce::Image::BitmapData coverage (mask, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                auto* p = reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y));
                // Coverage 0 outside the shape makes the pixel fully transparent, and 255 leaves
                // it as it was.
                p->multiplyAlpha ((int) *coverage.getPixelPointer (x, y));
            }
    }

    void addGrain (juce::Image& image, juce::Rectangle<int> area, float grain, float streaks, int seed)
    {
        // The same seed gives the same grain on every run.
        juce::Random random (seed);
        area = area.getIntersection (image.getBounds());
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

        // Streaks: a slowly wandering offset per row, so the surface reads as finely brushed.
        std::vector<float> rowOffset ((size_t) image.getHeight());
        float wander = 0.0f;

        for (auto& offset : rowOffset)
        {
            // One-pole smoothing keeps each offset within ±1 before it is scaled by streaks.
            wander = 0.6f * wander + 0.4f * (random.nextFloat() * 2.0f - 1.0f);
            offset = wander * streaks;
        }

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            float run = 0.0f;

            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                auto* p = reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y));
                const auto alpha = p->getAlpha();

                // Transparent pixels draw no random numbers, so the sequence depends on which
                // pixels are opaque.
                if (alpha == 0)
                    continue;

                run = 0.85f * run + 0.15f * (random.nextFloat() * 2.0f - 1.0f);
                const float delta = (random.nextFloat() * 2.0f - 1.0f) * grain + rowOffset[(size_t) y] + run * streaks;
                // The pixels are premultiplied: scale the change by the alpha.
                const auto change = (int) std::lround (delta * (float) alpha / 255.0f);
                const auto shift = [alpha, change] (juce::uint8 c)
                {
                    // The result is clamped to alpha, so that no colour exceeds alpha as
                    // premultiplied pixels require.
                    return (juce::uint8) juce::jlimit (0, (int) alpha, (int) c + change);
                };

                p->setARGB (alpha, shift (p->getRed()), shift (p->getGreen()), shift (p->getBlue()));
            }
        }
    }

    void composite (juce::Image& image, const juce::Image& layer, float opacity)
    {
        juce::Graphics g (image);
        g.setOpacity (opacity);
        g.drawImageAt (layer, 0, 0);
    }
}
