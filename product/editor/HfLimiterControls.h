#pragma once

#include "gui/widgets/BetterSlider.h"
#include "gui/widgets/ComboSlider.h"
#include "gui/widgets/RotaryVUSlider.h"
#include "product/editor/PanelWidgets.h"

/** The HF limiter panel's controls. The threshold and the range sliders share their places: the
    limiter's type shows one set of them. */
struct HfLimiterControls
{
    juce::ToggleButton hfLimOnButton;
    StereoModeButton hfLimMSOn;
    RotaryVUSlider hfLimThresholdSlider;
    BetterSlider hfLimThresholdMSlider { {} }, hfLimThresholdSSlider { {} };
    RotaryVUSlider hfLimRangeSlider;
    BetterSlider hfLimRangeMSlider { {} }, hfLimRangeSSlider { {} },
                 hfLimFreqSlider { {} };
    juce::ToggleButton hfLimSoloButton;
    ComboSlider hfLimTypeCombo;
    BetterSlider hfLimDryWetSlider { {} }, hfLimDryMixSlider { {} };
};
