// The knob's centre cap and texture, the plain tile, the mouse outline and the maker's logo.
#include "tools/vantel-artwork/Artwork.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace artwork
{
    namespace
    {
        constexpr float pi = juce::MathConstants<float>::pi;

        void fillPixels (juce::Image& image, const std::function<juce::Colour (int, int)>& colourAt)
        {
            juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    pixels.setPixelColour (x, y, colourAt (x, y));
        }

        juce::uint8 level (float v)
        {
            return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (v));
        }

        /** Points round a rounded, slightly squared oval (a superellipse), clockwise on screen
            from its top centre. */
        std::vector<juce::Point<float>> roundedOval (juce::Point<float> centre, float rx, float ry, int count)
        {
            const float exponent = 2.0f / 2.6f;
            std::vector<juce::Point<float>> points;

            for (int i = 0; i < count; ++i)
            {
                const auto t = -0.5f * pi + 2.0f * pi * (float) i / (float) count;
                const auto c = std::cos (t), s = std::sin (t);
                points.push_back ({ centre.x + rx * std::copysign (std::pow (std::abs (c), exponent), c),
                                    centre.y + ry * std::copysign (std::pow (std::abs (s), exponent), s) });
            }

            return points;
        }

        /** Adds the points as a closed sub-path, forwards or (for a hole) backwards. */
        void addLoop (juce::Path& path, std::vector<juce::Point<float>> points, bool hole)
        {
            if (hole)
                std::reverse (points.begin(), points.end());

            path.startNewSubPath (points.front());

            for (size_t i = 1; i < points.size(); ++i)
                path.lineTo (points[i]);

            path.closeSubPath();
        }

        std::vector<juce::Point<float>> clamped (std::vector<juce::Point<float>> points, juce::Rectangle<float> box)
        {
            for (auto& p : points)
                p = { juce::jlimit (box.getX(), box.getRight(), p.x), juce::jlimit (box.getY(), box.getBottom(), p.y) };

            // Clamping leaves runs of equal points along the box's edges; one of each is enough.
            points.erase (std::unique (points.begin(), points.end()), points.end());
            return points;
        }
    }

    juce::Image knobCap (float, int width, int height)
    {
        // Spun metal: fine concentric rings under a broad sheen that turns with the angle, the
        // look of a machined aluminium cap under a light from the upper left.
        juce::Random random (31);
        std::vector<float> rings (512);
        float wander = 0.0f;

        for (auto& ring : rings)
        {
            wander = 0.5f * wander + 0.5f * (random.nextFloat() * 2.0f - 1.0f);
            ring = wander;
        }

        auto image = newImage (width, height);
        const auto cx = (float) width * 0.5f, cy = (float) height * 0.5f;

        fillPixels (image, [&] (int x, int y)
        {
            const auto dx = (float) x + 0.5f - cx, dy = (float) y + 0.5f - cy;
            const auto r = std::sqrt (dx * dx + dy * dy);
            const auto angle = std::atan2 (dy, dx);
            const auto sheen = 0.55f * std::cos (2.0f * (angle + 0.25f * pi)) + 0.2f * std::cos (4.0f * angle + 0.3f);
            const auto ring = rings[(size_t) juce::jlimit (0, 511, (int) (r * 2.5f))];
            const auto grain = random.nextFloat() * 2.0f - 1.0f;
            const auto centreDimple = r < 1.5f ? -12.0f : 0.0f;   // where the lathe's centre was
            const auto v = 112.0f + 26.0f * sheen + 7.0f * ring + 1.5f * grain + centreDimple;
            return juce::Colour (level (v - 2.0f), level (v), level (v + 4.0f));
        });

        return image;
    }

    juce::Image knobTexture (float, int width, int height)
    {
        // Laid over the whole knob at low opacity and turned with it: grain with faint brushed
        // streaks, so that the knob's surface visibly rotates.
        auto image = newImage (width, height);
        fillPixels (image, [] (int, int) { return juce::Colour (0xff646464); });
        addGrain (image, image.getBounds(), 26.0f, 9.0f, 41);
        return image;
    }

    juce::Image blackTile (float, int width, int height)
    {
        auto image = newImage (width, height);
        image.clear (image.getBounds(), juce::Colours::black);
        return image;
    }

    juce::Path mouseOutline()
    {
        // Units: the body spans 254 wide from y = 105 to 475; the cable rises to y = 0.
        const juce::Point<float> centre { 127.0f, 290.0f };
        auto body = roundedOval (centre, 127.0f, 185.0f, 64);

        // The cable leaves the top centre and wanders up: its left edge up, its right edge down.
        std::vector<juce::Point<float>> cableLeft, cableRight;

        for (int i = 0; i <= 16; ++i)
        {
            const auto y = 105.0f - 105.0f * (float) i / 16.0f;
            const auto x = 127.0f + 16.0f * std::sin ((105.0f - y) / 105.0f * 1.5f * pi);
            cableLeft.push_back ({ x - 5.0f, y });
            cableRight.insert (cableRight.begin(), { x + 5.0f, y });
        }

        body.insert (body.end(), cableLeft.begin(), cableLeft.end());
        body.insert (body.end(), cableRight.begin(), cableRight.end());

        const auto inner = roundedOval (centre, 111.0f, 169.0f, 64);
        const juce::Rectangle<float> everywhere (0.0f, 0.0f, 254.0f, 475.0f);

        juce::Path path;
        path.setUsingNonZeroWinding (true);
        addLoop (path, body, false);

        std::vector<juce::Point<float>> wheel;

        for (int i = 0; i < 24; ++i)
        {
            const auto t = 2.0f * pi * (float) i / 24.0f;
            const auto half = std::sin (t) < 0.0f ? 149.0f : 191.0f;   // a capsule: two half circles
            wheel.push_back ({ 127.0f + 6.0f * std::cos (t), half + 6.0f * std::sin (t) });
        }

        addLoop (path, wheel, true);
        addLoop (path, clamped (inner, everywhere.withRight (115.0f).withBottom (250.0f)), true);
        addLoop (path, clamped (inner, everywhere.withTop (266.0f)), true);
        addLoop (path, clamped (inner, everywhere.withLeft (139.0f).withBottom (250.0f)), true);
        return path;
    }

    juce::Path makerLogo()
    {
        // Units: 200 × 200. A ring, and through it a wave that flattens towards its right end:
        // a signal whose peaks are held down.
        const juce::Point<float> centre { 100.0f, 100.0f };
        auto outer = roundedOval (centre, 100.0f, 100.0f, 72);
        auto inner = roundedOval (centre, 78.0f, 78.0f, 72);

        juce::Path path;
        path.setUsingNonZeroWinding (true);
        addLoop (path, outer, false);
        addLoop (path, inner, true);

        juce::Path wave;
        constexpr int steps = 48;

        for (int i = 0; i <= steps; ++i)
        {
            const auto t = (float) i / (float) steps;
            const auto x = 34.0f + 132.0f * t;
            const auto amplitude = 34.0f * (1.0f - 0.7f * t);
            const auto y = 100.0f - amplitude * std::sin (t * 4.0f * pi);

            if (i == 0)
                wave.startNewSubPath (x, y);
            else
                wave.lineTo (x, y);
        }

        juce::Path stroke;
        juce::PathStrokeType (12.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (stroke, wave);
        path.addPath (stroke);
        return path;
    }
}
