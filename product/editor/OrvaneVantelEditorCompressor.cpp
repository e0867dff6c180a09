// The compressor panel: its controls, bound to their parameters, and their refresh.
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"

#include "framework/params/Parameter.h"
#include "product/processor/VantelParamIndex.h"

void OrvaneVantelAudioProcessorEditor::buildCompressor()
{
    // Every compressor control goes onto the compressor's module panel, except the visibility
    // button, which lives on the module visibility overlay.
    auto& panel = modulePanels[compressorModule];
    setUpButton (compressor.compOnButton, &blueLookAndFeel, {}, "COMPRESSOR", true, true, panel, compEnabled);
    setUpButton (compVisibleButton, &blueLookAndFeel, {}, "COMPRESSOR", true, true, moduleVisibilityOverlay, -1);
    // The mid/side button is left out of bindRows, so its click reaches the mid/side branch of
    // buttonClicked. That branch steps through the compressor's three stereo modes instead of
    // writing a plain toggle.
    setUpButton (compressor.compMSOn, nullptr, {}, {}, false, true, panel, compMSEnabled);
    // Drive and threshold each get a knob and a mid slider tied to the same parameter.
    // refreshCompressor shows either the knob alone or the mid/width slider pairs.
    setUpKnob (compressor.compGainSlider, "DRIVE", compGain, panel, true);
    setUpValueSlider (compressor.compGainMSlider, "DRIVE", compGain, panel);
    setUpValueSlider (compressor.compGainSSlider, "WIDTH DRIVE", compWidthGain, panel);
    setUpVuKnob (compressor.compThresSlider, "THRESHOLD", compThresh, panel);
    setUpValueSlider (compressor.compThresMSlider, "THRESHOLD", compThresh, panel);
    setUpValueSlider (compressor.compThresSSlider, "WIDTH THRES", compWidthThresh, panel);
    setUpKnob (compressor.compRatioSlider, "RATIO", compRatio, panel, false);
    setUpKnob (compressor.compAttackSlider, "ATTACK", compAttack, panel, false);
    setUpKnob (compressor.compReleaseSlider, "RELEASE", compRelease, panel, false);
    setUpValueSlider (compressor.compDryWetSlider, "DRY AMT", compDryWet, panel);
    setUpValueSlider (compressor.compDryMixSlider, "DRY MIX", compDryMix, panel);
    setUpSelector (compressor.compModeCombo, "MODE", compMode, -1, panel, true);

    const auto slider = Shown::sliderValue;
    const auto toggle = Shown::toggleState;
    // Each row names a parameter, how its controls show it and the controls that follow it, so a
    // parameter listed with two controls keeps both in step. The mode selector is shown by item
    // ID, which comboBoxChanged writes back as ID − 1.
    bindRows ({ { compGain, slider, &compressor.compGainSlider, &compressor.compGainMSlider },
                { compWidthGain, slider, &compressor.compGainSSlider },
                { compThresh, slider, &compressor.compThresSlider, &compressor.compThresMSlider },
                { compWidthThresh, slider, &compressor.compThresSSlider },
                { compRatio, slider, &compressor.compRatioSlider },
                { compAttack, slider, &compressor.compAttackSlider },
                { compRelease, slider, &compressor.compReleaseSlider },
                { compDryMix, slider, &compressor.compDryMixSlider },
                { compDryWet, slider, &compressor.compDryWetSlider },
                { compMode, Shown::itemId, &compressor.compModeCombo } });
    // The on and visibility toggles are bound in a second call with its flag set. buttonClicked
    // writes any bound toggle row as 0 or 1.
    bindRows ({ { compEnabled, toggle, &compressor.compOnButton }, { compVisible, toggle, &compVisibleButton } }, true);
}

void OrvaneVantelAudioProcessorEditor::refreshCompressor()
{
    // A change to either parameter redoes both the on button and the stereo layout. The first list
    // holds the single controls, the second the mid/width pairs.
    if (changed (compEnabled) || changed (compMSEnabled))
    {
        compressor.compOnButton.setToggleState (param (compEnabled).getBoolValue(), juce::dontSendNotification);
        refreshStereoMode (compMSEnabled, compressor.compMSOn, param (compMSEnabled).getIntValue(),
                           { &compressor.compGainSlider, &compressor.compThresSlider },
                           { &compressor.compGainMSlider, &compressor.compGainSSlider, &compressor.compThresMSlider,
                             &compressor.compThresSSlider });
    }

    // The dry-mix mode decides which of the dry mix and dry amount sliders is shown.
    if (changed (compDryMixMode))
        refreshDryMixMode (compDryMixMode, compressor.compDryMixSlider, compressor.compDryWetSlider);
}
