#pragma once

#include "gui/widgets/ComboSlider.h"

/** The product's own controls in the toolbar row: the quality menu, the channel selector and the
    button that opens the panel visibility band. */
struct ToolbarRowControls
{
    juce::ToggleButton qualityCombo;
    ComboSlider channelCombo;
    juce::ToggleButton modulesButton;
};
