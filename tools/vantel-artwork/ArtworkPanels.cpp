// The module panels and the glass display faces.
#include "tools/vantel-artwork/Artwork.h"

#include <cmath>

namespace artwork
{
    namespace
    {
        using Rect = juce::Rectangle<float>;

        /** A rectangle given at 100 %, at the scale in whole pixels. */
        juce::Rectangle<int> scaled (Rect r, float scale)
        {
            const auto x = px (r.getX(), scale), y = px (r.getY(), scale);
            return { x, y, px (r.getRight(), scale) - x, px (r.getBottom(), scale) - y };
        }

        /** A groove across the panel: a dark line with a faint light line under it. */
        void drawGroove (juce::Graphics& g, int y, int x0, int x1)
        {
            g.setColour (juce::Colours::black.withAlpha (0.55f));
            g.fillRect (x0, y, x1 - x0, 1);
            g.setColour (juce::Colours::white.withAlpha (0.07f));
            g.fillRect (x0, y + 1, x1 - x0, 1);
        }

        /** A shallow recess behind a group of controls: darker floor, shade under its top edge,
            a faint lit lower lip. */
        void drawWell (juce::Graphics& g, juce::Rectangle<int> area, float scale)
        {
            const auto r = area.toFloat();
            const auto radius = 4.0f * scale;

            g.setColour (juce::Colours::black.withAlpha (0.20f));
            g.fillRoundedRectangle (r, radius);

            juce::Graphics::ScopedSaveState state (g);
            juce::Path shape;
            shape.addRoundedRectangle (r, radius);
            g.reduceClipRegion (shape);
            g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.35f), 0.0f, r.getY(),
                                                     juce::Colours::transparentBlack, 0.0f, r.getY() + 7.0f * scale, false));
            g.fillRect (r);
            g.setColour (juce::Colours::black.withAlpha (0.4f));
            g.drawRoundedRectangle (r.reduced (0.5f), radius, 1.0f);
            g.setColour (juce::Colours::white.withAlpha (0.06f));
            g.fillRect (r.withTop (r.getBottom() - 1.0f).reduced (radius, 0.0f));
        }

        /** A small countersunk screw holding the plate, its slot turned by the angle. */
        void drawScrew (juce::Graphics& g, juce::Point<float> centre, float scale, float angle)
        {
            const auto r = 2.6f * scale;
            const auto head = juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (centre);
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            g.fillEllipse (head.expanded (0.8f));
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6a6a6c), head.getX(), head.getY(),
                                                     juce::Colour (0xff262628), head.getRight(), head.getBottom(), false));
            g.fillEllipse (head);

            // A cross-head: two slots at right angles.
            const juce::Line<float> slot (centre.translated (-0.8f * r, 0.0f), centre.translated (0.8f * r, 0.0f));
            juce::Path cross;

            for (const auto turn : { angle, angle + juce::MathConstants<float>::halfPi })
            {
                juce::Path one;
                one.addLineSegment (slot, 0.9f * scale);
                cross.addPath (one, juce::AffineTransform::rotation (turn, centre.x, centre.y));
            }

            g.setColour (juce::Colour (0xff141415));
            g.fillPath (cross);
        }

        struct PanelLayout
        {
            std::vector<Rect> wells;   // at 100 %
            bool grabBand;             // the dynamics modules carry the drag band at their bottom
            bool headerGroove;
        };

        juce::Image panelFace (const PanelLayout& layout, float scale, int width, int height, int seed)
        {
            auto image = newImage (width, height);
            const auto w = (float) width, h = (float) height;

            {
                juce::Graphics g (image);
                juce::ColourGradient base (juce::Colour (0xff2b2b2e), 0.0f, 0.0f, juce::Colour (0xff1b1b1d), 0.0f, h, false);
                base.addColour (0.45, juce::Colour (0xff242426));
                g.setGradientFill (base);
                g.fillAll();

                // A soft vignette towards the sides keeps the eye in the middle of each panel.
                juce::ColourGradient sides (juce::Colours::black.withAlpha (0.16f), 0.0f, 0.0f,
                                            juce::Colours::black.withAlpha (0.16f), w, 0.0f, false);
                sides.addColour (0.2, juce::Colours::transparentBlack);
                sides.addColour (0.8, juce::Colours::transparentBlack);
                g.setGradientFill (sides);
                g.fillAll();

                // Light falls from above: a broad glow over the upper third.
                g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.035f), w * 0.5f, 0.0f,
                                                         juce::Colours::transparentWhite, w * 0.5f, h * 0.4f, true));
                g.fillAll();
            }

            addGrain (image, image.getBounds(), 2.0f, 1.2f, seed);

            juce::Graphics g (image);

            if (layout.headerGroove)
                drawGroove (g, px (44.0f, scale), px (6.0f, scale), width - px (6.0f, scale));

            for (const auto& well : layout.wells)
                drawWell (g, scaled (well, scale), scale);

            if (layout.grabBand)
            {
                const auto bandTop = height - px (40.0f, scale);
                g.setGradientFill (juce::ColourGradient (juce::Colour (0xff161618), 0.0f, (float) bandTop,
                                                         juce::Colour (0xff1d1d1f), 0.0f, h, false));
                g.fillRect (0, bandTop, width, height - bandTop);
                drawGroove (g, bandTop, 0, width);
                g.setColour (juce::Colours::white.withAlpha (0.03f));
                g.fillRect (0, bandTop + 2, width, 1);
            }

            const auto inset = 6.5f * scale;
            const float corners[][3] = { { inset, inset, 0.3f }, { w - inset, inset, 1.1f },
                                         { inset, h - inset, 0.8f }, { w - inset, h - inset, 0.1f } };

            for (const auto& c : corners)
                drawScrew (g, { c[0], c[1] }, scale, c[2]);

            // The panel's edges: lit at the top and left, in shade at the right and bottom, so
            // that neighbouring panels read as separate plates.
            g.setColour (juce::Colours::white.withAlpha (0.10f));
            g.fillRect (0, 0, width, 1);
            g.setColour (juce::Colours::white.withAlpha (0.06f));
            g.fillRect (0, 1, 1, height - 1);
            g.setColour (juce::Colours::black.withAlpha (0.55f));
            g.fillRect (width - 1, 0, 1, height);
            g.fillRect (0, height - 1, width - 1, 1);
            return image;
        }

        struct GlassColours
        {
            juce::Colour top, bottom;
            /** The panel's well round the display. The editor draws these faces on opaque
                components, which JUCE does not paint beneath, so the rounded corners carry the
                well's colour instead of leaving pixels nothing paints. */
            juce::Colour backdrop;
        };

        /** A dark glass display behind needles or bars: a bevelled metal rim round a deep glass
            with shade under its upper edge and a faint reflection over its upper part. */
        juce::Image glassFace (GlassColours colours, float scale, int width, int height, float rimAt100, int seed)
        {
            auto image = newImage (width, height);
            const auto bounds = image.getBounds().toFloat();
            const auto radius = 4.0f * scale;
            const auto rim = (float) px (rimAt100, scale);
            const auto glass = bounds.reduced (rim);

            {
                juce::Graphics g (image);
                g.fillAll (colours.backdrop);
                g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3c3c3f), 0.0f, 0.0f,
                                                         juce::Colour (0xff161617), 0.0f, bounds.getBottom(), false));
                g.fillRoundedRectangle (bounds, radius);
                g.setColour (juce::Colour (0xff0a0a0a));
                g.drawRoundedRectangle (bounds.reduced (0.5f), radius, 1.0f);

                g.setGradientFill (juce::ColourGradient (colours.top, 0.0f, glass.getY(), colours.bottom, 0.0f, glass.getBottom(), false));
                g.fillRoundedRectangle (glass, radius * 0.6f);
            }

            addGrain (image, glass.toNearestInt(), 1.2f, 0.0f, seed);

            juce::Graphics g (image);
            juce::Path glassShape;
            glassShape.addRoundedRectangle (glass, radius * 0.6f);
            g.reduceClipRegion (glassShape);

            g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.55f), 0.0f, glass.getY(),
                                                     juce::Colours::transparentBlack, 0.0f, glass.getY() + 9.0f * scale, false));
            g.fillRect (glass);
            g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.35f), glass.getX(), 0.0f,
                                                     juce::Colours::transparentBlack, glass.getX() + 5.0f * scale, 0.0f, false));
            g.fillRect (glass);

            // The reflection: a wide, soft ellipse over the upper part of the glass.
            const auto sheen = Rect (glass.getX() - glass.getWidth() * 0.3f, glass.getY() - glass.getHeight() * 0.25f,
                                     glass.getWidth() * 1.6f, glass.getHeight() * 0.55f);
            g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.065f), sheen.getCentreX(), sheen.getY() + sheen.getHeight() * 0.3f,
                                                     juce::Colours::white.withAlpha (0.0f), sheen.getCentreX(), sheen.getBottom(), false));
            g.fillEllipse (sheen);

            g.setColour (juce::Colours::white.withAlpha (0.09f));
            g.fillRect (glass.withTop (glass.getBottom() - 1.0f).reduced (radius, 0.0f));
            return image;
        }

        const std::vector<Rect> wideWellsTop { { 8, 50, 176, 134 } };
        const Rect wideBottomWell { 8, 401, 176, 54 };
    }

    juce::Image panelCompressor (float scale, int width, int height)
    {
        auto wells = wideWellsTop;
        wells.push_back ({ 8, 192, 176, 204 });
        wells.push_back (wideBottomWell);
        return panelFace ({ wells, true, true }, scale, width, height, 11);
    }

    juce::Image panelPeakLimiter (float scale, int width, int height)
    {
        // Shared by the peak limiter and the clipper, whose middle rows hold two columns.
        auto wells = wideWellsTop;
        wells.push_back ({ 8, 192, 86, 204 });
        wells.push_back ({ 98, 192, 86, 204 });
        wells.push_back (wideBottomWell);
        return panelFace ({ wells, true, true }, scale, width, height, 12);
    }

    juce::Image panelMeters (float scale, int width, int height)
    {
        // The glass face sits at (17, 58); its seat is a deeper recess round it.
        return panelFace ({ { { 12, 53, 167, 441 } }, false, true }, scale, width, height, 13);
    }

    juce::Image panelHfLimiter (float scale, int width, int height)
    {
        return panelFace ({ { { 6, 50, 92, 134 }, { 6, 192, 92, 204 }, { 6, 401, 92, 54 } }, true, true },
                          scale, width, height, 14);
    }

    juce::Image panelOutput (float scale, int width, int height)
    {
        return panelFace ({ { { 6, 50, 92, 134 }, { 6, 192, 92, 124 }, { 6, 320, 92, 138 }, { 6, 461, 92, 32 } }, false, true },
                          scale, width, height, 15);
    }

    juce::Image grMeterFaceA (float scale, int width, int height)
    {
        return glassFace ({ juce::Colour (0xff1c1d1f), juce::Colour (0xff0c0c0d), juce::Colour (0xff242425) }, scale, width, height, 3.0f, 21);
    }

    juce::Image grMeterFaceB (float scale, int width, int height)
    {
        return glassFace ({ juce::Colour (0xff1a1d22), juce::Colour (0xff0a0c0f), juce::Colour (0xff242425) }, scale, width, height, 3.0f, 22);
    }

    juce::Image meterGlassFace (float scale, int width, int height)
    {
        return glassFace ({ juce::Colour (0xff1a1b1d), juce::Colour (0xff09090a), juce::Colour (0xff1c1c1e) }, scale, width, height, 4.0f, 23);
    }
}
