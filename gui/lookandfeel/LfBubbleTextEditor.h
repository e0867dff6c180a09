#pragma once

#include "gui/lookandfeel/LookAndFeelOverlay.h"

/** The overlay look for the help bubble's text: a white field without a frame. */
class LfBubbleTextEditor : public LookAndFeelOverlay
{
public:
    LfBubbleTextEditor();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfBubbleTextEditor)
};
