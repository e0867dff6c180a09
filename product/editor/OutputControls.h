#pragma once

#include "gui/widgets/BetterSlider.h"
#include "gui/widgets/LEDComponent.h"

/** The output section's controls: drive, the ceiling kind and its slider (or the over lamp), and
    the switches that change what is heard. */
struct OutputControls
{
    BetterSlider outputDriveSlider { {} }, outputCeilingTPSlider { {} },
                 outputCeilingPCMSlider { {} };
    juce::Label overLabel;
    LEDComponent overLED;
    juce::ToggleButton pcmButton, truePeakButton, deltaButton, padButton, bypassButton;
    juce::Label outputLabel;
};
