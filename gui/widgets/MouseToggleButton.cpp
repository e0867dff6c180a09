/*
 * Draws the switch's face: the two drag-mode labels engraved either side of a centred mouse
 * outline. The toggle state decides which label stands on the left.
 */
#include "gui/widgets/MouseToggleButton.h"

#include "gui/widgets/SharedFonts.h"

#include "BinaryData.h"

MouseToggleButton::MouseToggleButton()
{
    setRepaintsOnMouseActivity (true);
    iconPath.loadPathFromData (BinaryData::mouseOutline_path, (size_t) BinaryData::mouseOutline_pathSize);
}

void MouseToggleButton::paintButton (juce::Graphics& g, bool, bool)
{
    const int w = getWidth(), h = getHeight();
    // The baseline sits at a third of the height and the font is a quarter of it: at h 40 the
    // baseline is 13 and the font 10 pixels.
    const int baseline = h / 3;
    const bool on = getToggleState();
    const juce::String left = on ? "Continuous" : "Stepped";
    const juce::String right = on ? "Stepped" : "Continuous";

    g.setFont (getRegularFont ((float) (h / 4)));

    // Engraved: a white copy one pixel above the black text.
    const std::pair<juce::Colour, int> passes[] = { { juce::Colour (0xffffffff), baseline - 1 },
                                                    { juce::Colour (0xff000000), baseline } };

    for (const auto& [colour, y] : passes)
    {
        g.setColour (colour);
        // The left label ends at 30 % of the width and the right one starts at 70 %, leaving the
        // middle for the icon.
        g.drawSingleLineText (left, (int) (0.3 * w), y, juce::Justification::right);
        g.drawSingleLineText (right, (int) (0.7 * w), y, juce::Justification::left);
    }

    const juce::Rectangle<float> iconArea ((float) (int) (0.2 * w), 0.0f, (float) (int) (0.6 * w), (float) h);
    g.setColour (juce::Colour (0xff202020));
    // The outline is scaled to fit the middle 60 % of the width at full height, keeping its
    // proportions.
    g.fillPath (iconPath, iconPath.getTransformToScaleToFit (iconArea, true));
}
