/*
 * Declares the icon-glyph look. It keeps everything from the overlay look except how push and
 * toggle buttons draw their text.
 */
#pragma once

#include "gui/lookandfeel/LookAndFeelOverlay.h"

/** The overlay look for buttons that show one icon glyph. */
class LookAndFeelOverlaySymbol : public LookAndFeelOverlay
{
public:
    LookAndFeelOverlaySymbol();

    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelOverlaySymbol)
};
