#pragma once

#include "gui/lookandfeel/LookAndFeelOverlay.h"

/** The overlay look for buttons that show one icon glyph. */
class LookAndFeelOverlaySymbol : public LookAndFeelOverlay
{
public:
    LookAndFeelOverlaySymbol();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelOverlaySymbol)
};
