#pragma once

#include "gui/widgets/SharedFonts.h"

#include <juce_graphics/juce_graphics.h>

/**
    Small drawing rules shared by the meters, their scales and their backgrounds.
*/
namespace meterdrawing
{
    /** A size given for scale 1.0 at the component's scale, as whole pixels. */
    inline int px (float size, float scale) noexcept
    {
        return (int) (size * scale + 0.5f);
    }

    /** The colour with its brightness multiplied (limited to 1). */
    inline juce::Colour dim (juce::Colour c, float factor)
    {
        return c.withMultipliedBrightness (factor);
    }

    /** A horizontal line of a thickness whose top edge lies at y, cut off at the top of the axis
        (it never reaches above `top`). Empty when nothing of it lies below `top`. */
    inline juce::Rectangle<float> lineBelow (float x, float width, float y, float thickness, float top)
    {
        const auto y0 = juce::jmax (top, y);
        const auto height = y + thickness - y0;
        return height > 0.0f ? juce::Rectangle<float> (x, y0, width, height) : juce::Rectangle<float> (x, y0, width, 0.0f);
    }

    /** The smallest integer rectangle holding both areas, an empty one on either side left out. */
    inline juce::Rectangle<int> unionOfAreas (juce::Rectangle<int> a, juce::Rectangle<int> b)
    {
        if (a.isEmpty())
            return b;
        if (b.isEmpty())
            return a;
        return a.getUnion (b);
    }

    /** A value's text with one decimal, and "0.0" where rounding leaves a negative zero. */
    inline juce::String oneDecimal (double value)
    {
        auto text = juce::String (value, 1);
        return text == "-0.0" ? juce::String ("0.0") : text;
    }

    /** A numeric readout in the current colour: the value centred in the top band, the unit
        centred in a line near the bottom of the box. */
    inline void drawReadout (juce::Graphics& g, const juce::String& value, const juce::String& unit,
                             int width, int height, float scale)
    {
        g.setFont (getSemiBoldFont ((float) px (24.0f, scale)));
        g.drawText (value, juce::Rectangle<int> (0, 0, width, juce::jmax (0, px (24.0f, scale))),
                    juce::Justification::centred, false);

        g.setFont (getSemiBoldFont ((float) px (13.0f, scale)));
        g.drawText (unit, juce::Rectangle<int> (0, height - px (31.0f, scale), width, juce::jmax (0, px (16.0f, scale))),
                    juce::Justification::centredTop, false);
    }
}
