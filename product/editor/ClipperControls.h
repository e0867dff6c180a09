/*
 * Holds the clipper panel's widgets as plain members. The editor's clipper build step styles them,
 * binds them to parameters and adds them to the panel, and its refresh shows or hides the mid-side
 * ones.
 */
#pragma once

#include "gui/widgets/BetterSlider.h"
#include "gui/widgets/RotaryVUSlider.h"
#include "product/editor/PanelWidgets.h"

/** The clipper panel's controls; the three mode buttons show one parameter. */
struct ClipperControls
{
    juce::ToggleButton clipperOnButton;
    StereoModeButton clipperMSOn;
    BetterSlider clipperGainSlider { {} }, clipperGainMSlider { {} },
                 clipperGainSSlider { {} };
    RotaryVUSlider clipperThresholdSlider;
    BetterSlider clipperThresholdMSlider { {} },
                 clipperThresholdSSlider { {} }, clipperKneeSlider { {} },
                 clipperSeparationSlider { {} }, clipperDryWetSlider { {} },
                 clipperDryMixSlider { {} };
    /* refreshClipper lights these from clipperMode: value 0 lights mode 1, value 1 lights mode 2,
       value 2 lights mode 3. */
    juce::ToggleButton clipperMode1, clipperMode2, clipperMode3;
};
