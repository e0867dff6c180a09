#pragma once

#include "gui/lookandfeel/ScalableLookAndFeel.h"

/** The settings dialog's section buttons and headings: engraved SemiBold text, no faces. */
class LookAndFeelOverlayButton : public juce::ScalableLookAndFeel
{
public:
    LookAndFeelOverlayButton();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelOverlayButton)
};
