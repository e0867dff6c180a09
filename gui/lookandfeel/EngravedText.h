#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvane
{
    /** Text drawn twice with `drawFittedText`: first `under` into `area` moved by `offset`, then
        `over` into `area` itself. The looks use it for shadows (a dark copy one pixel right of and
        below the text) and engraving (a white copy one pixel below). */
    inline void drawTextOverCopy (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                                  juce::Point<int> offset, juce::Colour under, juce::Colour over,
                                  juce::Justification justification, int maxLines, float minimumHorizontalScale = 0.0f)
    {
        g.setColour (under);
        g.drawFittedText (text, area + offset, justification, maxLines, minimumHorizontalScale);
        g.setColour (over);
        g.drawFittedText (text, area, justification, maxLines, minimumHorizontalScale);
    }

    /** A label's engraved text: the text into (left border, top border, W, H) over a white copy
        one pixel lower; its background first, nothing more while it is being edited. */
    inline void drawEngravedLabel (juce::Graphics& g, juce::Label& label, const juce::Font& font, juce::Colour colour)
    {
        g.fillAll (label.findColour (juce::Label::backgroundColourId));
        if (label.isBeingEdited())
            return;

        const auto border = label.getBorderSize();
        g.setFont (font);
        drawTextOverCopy (g, label.getText(),
                          { border.getLeft(), border.getTop(), label.getWidth(), label.getHeight() },
                          { 0, 1 }, juce::Colours::white, colour, label.getJustificationType(), 1, 1.0f);
    }
}
