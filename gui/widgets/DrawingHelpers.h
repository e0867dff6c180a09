#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Painters shared by the widgets, the look-and-feels and the editors: icon glyphs, faces
    stretched to a width with fixed end caps, the complete rotary knob and the pointer over rotary
    sliders.

    Sizes are component pixels; a scale argument is the user-interface scale (1.0, 1.25 or 1.5).
    Angles run clockwise from 12 o'clock; rotary controls sweep 264°, from −132° to +132°.
*/

/** The process-wide icon typeface from the embedded icon font, held with the shared text faces
    (and let go with them when the last plug-in instance goes). */
juce::Typeface::Ptr getIconTypeface();

/** Draws one glyph of the icon font, at the font height, centred in the area, in the context's
    current colour. The icon font stays set on the context. */
void drawIconGlyph (juce::Graphics& g, juce::juce_wchar codePoint, float fontHeight, juce::Rectangle<float> area);

/** Draws an embedded PNG at the origin, at its own height, stretched to the width: the left and
    right end caps (in image pixels) keep their size and only the middle is stretched. An image
    that does not decode draws nothing. */
void drawHorizontallyStretchedImage (juce::Graphics& g, const void* pngData, int dataSize,
                                     int width, int leftCap, int rightCap);

/** Paints the complete rotary knob of the slider into the box at the scale: shadow, body, the
    ridge ring and value mark that turn with the value, the star cap, the metal centre and the
    texture. The angle comes from the slider's value and range (linear in the value; a range of
    zero width counts as its minimum). */
void drawKnob (juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider, float scale);

/** The knob's size class, 0 to 3, for a box width at a scale: below 67, 77 and 88 times the scale
    give 0, 1 and 2, anything wider 3. Larger classes have finer ridges and more star points. */
int knobSizeClass (int width, float scale);

/** Paints the pointer of a rotary control whose value sits at the proportion (0..1) of its
    range: a white radial bar over the outer 13.4 % of the radius, with a faint shadow moved by
    the offset. Below a size where the bar would be thinner than 1.2 px it keeps that width. */
void drawRotaryPointer (juce::Graphics& g, int width, int height, float proportion, float shadowOffset);

