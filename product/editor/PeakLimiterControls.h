/*
 * Holds the peak limiter panel's controls as plain members with no behaviour of their own: the on
 * and stereo-mode buttons, gain and threshold sliders with their M and S variants, emphasis,
 * release and mix sliders, two switches and the lookahead ComboSlider.
 */
#pragma once

#include "gui/widgets/BetterSlider.h"
#include "gui/widgets/ComboSlider.h"
#include "gui/widgets/RotaryVUSlider.h"
#include "product/editor/PanelWidgets.h"

/** The peak limiter panel's controls. */
struct PeakLimiterControls
{
    juce::ToggleButton peakLimOnButton;
    StereoModeButton peakLimMSOn;
    BetterSlider peakLimGainSlider { {} }, peakLimGainMSlider { {} },
                 peakLimGainSSlider { {} };
    RotaryVUSlider peakLimThresholdSlider;
    BetterSlider peakLimThresholdMSlider { {} },
                 peakLimThresholdSSlider { {} },
                 peakLimEmphasisSlider { {} }, peakLimReleaseSlider { {} },
                 peakLimDryWetSlider { {} }, peakLimDryMixSlider { {} };
    juce::ToggleButton peakLimBrickwallButton, peakLimiterMultibandButton;
    ComboSlider peakLimLookahead;
};
