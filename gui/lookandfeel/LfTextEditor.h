#pragma once

#include "gui/lookandfeel/LookAndFeelOverlay.h"

/** The overlay look for the settings and sharing dialogs' text fields: a flat light-grey field. */
class LfTextEditor : public LookAndFeelOverlay
{
public:
    LfTextEditor();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfTextEditor)
};
