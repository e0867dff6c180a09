// Button faces, the value-label field and the LED strip.
#include "tools/vantel-artwork/Artwork.h"

#include <cmath>

namespace artwork
{
    namespace
    {
        /** The colours of one button face: a bar with a highlight rim at the top and left, a line
            under the top rim, a darker right rim, a body, and a dark then a light line along the
            bottom. A coloured face runs lighter towards the middle of its width; the neutral one
            runs darker towards its bottom. */
        struct FaceColours
        {
            // rimEnds and rimCentre colour the top row as a gradient that reaches rimCentre at
            // mid-width. rimEnds also fills the left column. underTop colours the second row, and
            // rightRim colours the right column.
            juce::Colour rimEnds, rimCentre, underTop, rightRim;
            // These are read only when horizontal is false. They form a vertical gradient with
            // bodyMiddle halfway down.
            juce::Colour bodyTop, bodyMiddle, bodyBottom;   // neutral face: top to bottom
            // These are read only when horizontal is true. They form a gradient that runs ends,
            // centre, ends across the width.
            juce::Colour bodyEnds, bodyCentre;              // coloured face: ends to middle
            // bottomDark fills the bar's second-last row and bottomLight its last row.
            juce::Colour bottomDark, bottomLight;
            // Picks which body set buttonFace reads; the other set is left default-constructed.
            bool horizontal;
        };

        // Neutral face: the body fades top to bottom. Its two coloured-body entries are empty
        // because horizontal is false.
        const FaceColours darkFace {
            juce::Colour (0xff5e5e5e), juce::Colour (0xff6a6a6a), juce::Colour (0xff3e3e3e), juce::Colour (0xff454545),
            juce::Colour (0xff2f2f2f), juce::Colour (0xff282828), juce::Colour (0xff222222), {}, {},
            juce::Colour (0xff1e1e1e), juce::Colour (0xff404040), false
        };

        // The blue face depends on the scale: from 150 % upwards, its body ends and centre take a
        // different pair of colours. The rims stay the same at every scale.
        FaceColours blueFace (float scale)
        {
            const bool large = scale >= 1.5f;
            return { juce::Colour (0xff6393b1), juce::Colour (0xff5d8fae), juce::Colour (0xff3a6987), juce::Colour (0xff2a5a78),
                     {}, {}, {},
                     juce::Colour (large ? 0xff305871 : 0xff275b7b), juce::Colour (large ? 0xff386784 : 0xff2d6a8f),
                     juce::Colour (0xff255776), juce::Colour (0xff4b7d9c), true };
        }

        const FaceColours redFace {
            juce::Colour (0xffba5666), juce::Colour (0xffb85263), juce::Colour (0xff882d3c), juce::Colour (0xff6f1626),
            {}, {}, {},
            juce::Colour (0xff7d192a), juce::Colour (0xff9b1f34),
            juce::Colour (0xff781828), juce::Colour (0xffa64152), true
        };

        // A linear gradient with the same colour at x0 and x1 and the centre colour at 0.5, so the
        // shade peaks at the middle of the span.
        juce::ColourGradient acrossWidth (juce::Colour ends, juce::Colour centre, float x0, float x1, float y)
        {
            juce::ColourGradient gradient (ends, x0, y, ends, x1, y, false);
            gradient.addColour (0.5, centre);
            return gradient;
        }

        /** The soft black shadow round a face's bar: faint above and at the sides, strongest in
            the rows under the bar, its corners fading out. */
        void drawFaceShadow (juce::Graphics& g, juce::Rectangle<int> bar, int rowsBelow, float radius)
        {
            // The faint pass: the bar widened one pixel each side and stretched up to row 0.
            // Because the bar starts at row 1, this leaves one shadow row above it as well as the
            // side columns.
            g.setColour (juce::Colours::black.withAlpha (0.15f));
            g.fillRoundedRectangle (bar.toFloat().expanded (1.0f, 0.0f).withTop (0.0f), radius + 1.0f);

            // Three entries: buttonFace passes rowsBelow as 2 or 3, so k never indexes past the
            // end.
            const float alphas[] = { 0.5f, 0.3f, 0.15f };

            for (int k = 0; k < rowsBelow; ++k)
            {
                // Each lower row is inset further, so the shadow narrows and its corners fade. At
                // scale 1 (radius 2), row 0 is inset 1.2 and row 1 is inset 1.7.
                const auto inset = 0.5f * (float) (k + 1) + radius * 0.35f;
                g.setColour (juce::Colours::black.withAlpha (alphas[k]));
                g.fillRect (juce::Rectangle<float> ((float) bar.getX() + inset, (float) (bar.getBottom() + k),
                                                    (float) bar.getWidth() - 2.0f * inset, 1.0f));
            }
        }

        // The shadow is painted on the result image. The face is painted on its own layer, masked
        // to the rounded bar, then composited on top, so the mask trims the rims' corners without
        // cutting into the shadow.
        juce::Image buttonFace (const FaceColours& c, float scale, int width, int height)
        {
            // 100 % leaves two shadow rows under the bar; the larger scales leave three.
            const int rowsBelow = scale == 1.0f ? 2 : 3;
            // The bar is inset two pixels from each side and one from the top, with rowsBelow rows
            // left free. At 1.25 and 28 × 29, the bar is (2, 1, 24, 25), its bottom is 26, and
            // shadow rows 26 to 28 follow.
            const juce::Rectangle<int> bar (2, 1, width - 4, height - 1 - rowsBelow);
            // 2, 2.5 and 3 pixels at the three scales.
            const float radius = 2.0f * scale;
            auto image = newImage (width, height);

            {
                // The block ends this context before composite later draws into the same image.
                juce::Graphics g (image);
                drawFaceShadow (g, bar, rowsBelow, radius);
            }

            auto face = newImage (width, height);
            {
                juce::Graphics g (face);
                const auto x0 = (float) bar.getX(), x1 = (float) bar.getRight();
                const auto y0 = (float) bar.getY(), y1 = (float) bar.getBottom();

                // Coloured faces are shaded mainly across their width.
                if (c.horizontal)
                {
                    g.setGradientFill (acrossWidth (c.bodyEnds, c.bodyCentre, x0, x1, y0));
                    g.fillRect (bar);
                    // Almost no vertical change: a whisper of shade towards the bottom.
                    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, 0.0f, y0,
                                                             juce::Colours::black.withAlpha (0.08f), 0.0f, y1, false));
                    // The second fill lays a light vertical darkening over the horizontal body.
                    g.fillRect (bar);
                }
                else
                {
                    // The stops sit two rows in from each end. Outside them the gradient holds its
                    // end colour, and the rim lines drawn next cover those rows anyway.
                    juce::ColourGradient body (c.bodyTop, 0.0f, y0 + 2.0f, c.bodyBottom, 0.0f, y1 - 2.0f, false);
                    body.addColour (0.5, c.bodyMiddle);
                    g.setGradientFill (body);
                    g.fillRect (bar);
                }

                // The rims and lines are drawn after the body so they overwrite its edge rows and
                // columns.
                g.setGradientFill (acrossWidth (c.rimEnds, c.rimCentre, x0, x1, y0));
                g.fillRect (bar.withHeight (1));
                g.setColour (c.underTop);
                // Second row, from the second column. The left rim column drawn next covers the
                // first column.
                g.fillRect (bar.withY (bar.getY() + 1).withHeight (1).withTrimmedLeft (1));
                g.setColour (c.rimEnds);
                // The left column stops two rows short of the bottom, so the two bottom lines run
                // the full width.
                g.fillRect (bar.withWidth (1).withTrimmedBottom (2));
                g.setColour (c.rightRim);
                // The right column starts under the top rim row and stops above the two bottom
                // lines.
                g.fillRect (bar.withX (bar.getRight() - 1).withWidth (1).withTrimmedTop (1).withTrimmedBottom (2));
                g.setColour (c.bottomDark);
                // The dark line sits on the bar's second-last row, and the light line on its last
                // row.
                g.fillRect (bar.withY (bar.getBottom() - 2).withHeight (1));
                g.setColour (c.bottomLight);
                g.fillRect (bar.withY (bar.getBottom() - 1).withHeight (1));
            }

            juce::Path shape;
            // maskWith multiplies the layer's alpha by this shape, rounding off the face's
            // corners.
            shape.addRoundedRectangle (bar.toFloat(), radius);
            maskWith (face, shape);
            composite (image, face);
            return image;
        }
    }

    juce::Image toggleFaceDark (float scale, int width, int height) { return buttonFace (darkFace, scale, width, height); }
    // blueFace is rebuilt for each call because its colours vary with the scale.
    juce::Image toggleFaceBlue (float scale, int width, int height) { return buttonFace (blueFace (scale), scale, width, height); }
    juce::Image toggleFaceRed (float scale, int width, int height) { return buttonFace (redFace, scale, width, height); }

    juce::Image labelFace (float scale, int width, int height)
    {
        auto image = newImage (width, height);
        juce::Graphics g (image);
        const auto w = (float) width, h = (float) height;
        // The split row: at h = 21, middle is 10. The upper gradient then fills rows 1–9 and the
        // lower one fills rows 10–19.
        const auto middle = std::floor (h * 0.5f);

        // A recessed glass field: lighter upper half, a dark step at the middle, rising again
        // towards the bottom.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff222222), 0.0f, 1.0f,
                                                 juce::Colour (0xff1e1e1e), 0.0f, middle, false));
        g.fillRect (juce::Rectangle<float> (1.0f, 1.0f, w - 2.0f, middle - 1.0f));
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0a0a0a), 0.0f, middle,
                                                 juce::Colour (0xff161616), 0.0f, h - 2.0f, false));
        g.fillRect (juce::Rectangle<float> (1.0f, middle, w - 2.0f, h - 1.0f - middle));

        g.setColour (juce::Colour (0xff2d2d2d));
        // A highlight line inside the top: px gives row 2 at 100 % and row 3 at 125 % and 150 %.
        // It is inset two pixels from each side.
        g.fillRect (juce::Rectangle<float> (2.0f, (float) px (2.0f, scale), w - 4.0f, 1.0f));

        g.setColour (juce::Colour (0xff0c0c0c));
        // A dark left column and a dark row at h − 2 form the recess's inner shadow, drawn over
        // the lower gradient's last row.
        g.fillRect (juce::Rectangle<float> (1.0f, 1.0f, 1.0f, h - 2.0f));
        g.fillRect (juce::Rectangle<float> (1.0f, h - 2.0f, w - 2.0f, 1.0f));

        g.setColour (juce::Colour (0xff414141).withAlpha (0.4f));
        // A faint outer border over rows 0 to h − 2, then a slightly lighter last row where the
        // field's lower edge catches light.
        g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h - 1.0f), 1.0f);
        g.setColour (juce::Colour (0xff5a5a5a).withAlpha (0.35f));
        g.fillRect (juce::Rectangle<float> (0.0f, h - 1.0f, w, 1.0f));
        return image;
    }

    // The scale is unused: every size comes from width. The strip stacks square frames of side
    // width, and frame 0 is unlit. At 26 × 156 that gives six frames.
    juce::Image ledStrip (float, int width, int height)
    {
        const juce::Colour lit[] = { juce::Colour (0xff3aa2ff), juce::Colour (0xffff3030), juce::Colour (0xff3ee05a),
                                     juce::Colour (0xffffa024), juce::Colour (0xfff2f4f8) };
        const int n = width;
        auto image = newImage (width, height);
        juce::Graphics g (image);

        // frame < 6 keeps lit[frame − 1] inside its five colours. Rows past the sixth frame stay
        // transparent, and a last frame that does not fit is cut short.
        for (int frame = 0; frame * n < height && frame < 6; ++frame)
        {
            // Restores the clip after each frame. reduceClipRegion only narrows, so without the
            // restore, the second frame's clip would meet the first's and be empty.
            juce::Graphics::ScopedSaveState state (g);
            // The clip keeps the glow and rings inside this frame's square.
            g.reduceClipRegion (0, frame * n, n, n);

            const auto size = (float) n;
            const auto cx = size * 0.5f, cy = (float) (frame * n) + size * 0.5f;
            const auto circle = [cx, cy] (float r) { return juce::Rectangle<float> (cx - r, cy - r, 2.0f * r, 2.0f * r); };
            const bool isLit = frame > 0;
            const auto colour = isLit ? lit[frame - 1] : juce::Colour();

            if (isLit)
            {
                // The radial glow fills the whole frame circle, fading from 0.55 alpha at the
                // centre through 0.22 at 55 % of the radius to 0 at the edge.
                juce::ColourGradient glow (colour.withAlpha (0.55f), cx, cy, colour.withAlpha (0.0f), cx + 0.5f * size, cy, true);
                glow.addColour (0.55, colour.withAlpha (0.22f));
                g.setGradientFill (glow);
                g.fillEllipse (circle (0.5f * size));
            }

            // The socket: a dark recess whose lower edge catches the light, then a metal ring.
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0c0c0c), cx, cy - 0.40f * size,
                                                     juce::Colour (0xff3c3c3c), cx, cy + 0.40f * size, false));
            // The dark recess has radius 0.40 of the frame. The metal ring that follows, radius
            // 0.345, shades the opposite way, light at the top.
            g.fillEllipse (circle (0.40f * size));
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff707070), cx, cy - 0.34f * size,
                                                     juce::Colour (0xff1c1c1c), cx, cy + 0.34f * size, false));
            g.fillEllipse (circle (0.345f * size));

            // The dome, radius 0.29, covers the ring's middle and leaves it visible as a band.
            const auto dome = circle (0.29f * size);

            if (isLit)
            {
                // The hot spot sits up and left of the centre, turns to the lit colour halfway out
                // and darkens at the dome's rim.
                juce::ColourGradient light (colour.interpolatedWith (juce::Colours::white, 0.8f), cx - 0.05f * size, cy - 0.07f * size,
                                            colour.darker (0.6f), cx + 0.29f * size, cy, true);
                light.addColour (0.5, colour);
                g.setGradientFill (light);
                g.fillEllipse (dome);
                g.setColour (colour.withAlpha (0.35f));
                // A translucent coloured line over the metal band tints the ring with the lit
                // colour.
                g.drawEllipse (circle (0.32f * size), 0.06f * size);
            }
            else
            {
                juce::ColourGradient glass (juce::Colour (0xff3a3c3e), cx - 0.06f * size, cy - 0.08f * size,
                                            juce::Colour (0xff121314), cx + 0.29f * size, cy, true);
                g.setGradientFill (glass);
                g.fillEllipse (dome);
            }

            // The glass's reflection, upper left.
            const auto spot = juce::Rectangle<float> (cx - 0.19f * size, cy - 0.22f * size, 0.24f * size, 0.15f * size);
            // The reflection is brighter on a lit LED than on a dark one.
            g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (isLit ? 0.7f : 0.35f), spot.getCentreX(), spot.getY(),
                                                     juce::Colours::white.withAlpha (0.0f), spot.getCentreX(), spot.getBottom(), false));
            g.fillEllipse (spot);
        }

        return image;
    }
}
