#pragma once

#include "gui/widgets/BetterSlider.h"
#include "gui/widgets/ComboSlider.h"
#include "gui/widgets/RotaryVUSlider.h"
#include "product/editor/PanelWidgets.h"

/** The compressor panel's controls. The M and S sliders stand in for the plain ones in the
    mid-side view; the dry-mix and dry-amount sliders share one place, one shown at a time. */
struct CompressorControls
{
    juce::ToggleButton compOnButton;
    StereoModeButton compMSOn;
    BetterSlider compGainSlider { {} }, compGainMSlider { {} },
                 compGainSSlider { {} };
    RotaryVUSlider compThresSlider;
    BetterSlider compThresMSlider { {} }, compThresSSlider { {} },
                 compRatioSlider { {} }, compAttackSlider { {} },
                 compReleaseSlider { {} }, compDryWetSlider { {} },
                 compDryMixSlider { {} };
    ComboSlider compModeCombo;
};
