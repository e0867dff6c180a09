// The clipper panel: its controls, bound to their parameters, and their refresh.
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"

#include "framework/params/Parameter.h"
#include "product/processor/VantelParamIndex.h"

// The clipper's visibility toggle goes onto the overlay with no table entry, while every other
// control goes onto the clipper panel.
void OrvaneVantelAudioProcessorEditor::buildClipper()
{
    auto& panel = modulePanels[clipperModule];
    setUpButton (clipper.clipperOnButton, &blueLookAndFeel, {}, "CLIPPER", true, true, panel, clipperEnabled);
    setUpButton (clipperVisibleButton, &blueLookAndFeel, {}, "CLIPPER", true, true, moduleVisibilityOverlay, -1);
    setUpButton (clipper.clipperMSOn, nullptr, {}, {}, false, true, panel, clipperMSEnabled);
    setUpKnob (clipper.clipperGainSlider, "DRIVE", clipperGain, panel, true);
    // This M slider carries the same parameter as the large drive knob, so the mid-side view still
    // drives clipperGain. Only the S slider has a parameter of its own, the width drive.
    setUpValueSlider (clipper.clipperGainMSlider, "DRIVE", clipperGain, panel);
    setUpValueSlider (clipper.clipperGainSSlider, "WIDTH DRIVE", clipperWidthGain, panel);
    setUpVuKnob (clipper.clipperThresholdSlider, "THRESHOLD", clipperThreshold, panel);
    setUpValueSlider (clipper.clipperThresholdMSlider, "THRESHOLD", clipperThreshold, panel);
    setUpValueSlider (clipper.clipperThresholdSSlider, "WIDTH THRES", clipperWidthThreshold, panel);
    setUpKnob (clipper.clipperKneeSlider, "KNEE", clipperKnee, panel, false);
    setUpKnob (clipper.clipperSeparationSlider, "SEPARATION", clipperSeparation, panel, false);
    setUpValueSlider (clipper.clipperDryWetSlider, "DRY AMT", clipperDryWet, panel);
    setUpValueSlider (clipper.clipperDryMixSlider, "DRY MIX", clipperDryMix, panel);
    // Only the first mode button has a name, so buildCaptions gives the group a single MODE
    // caption. All three buttons write clipperMode and enter the table with it.
    setUpButton (clipper.clipperMode1, &blueLookAndFeel, "MODE", "B. WALL", false, true, panel, clipperMode);
    setUpButton (clipper.clipperMode2, &blueLookAndFeel, {}, "OPEN", false, true, panel, clipperMode);
    setUpButton (clipper.clipperMode3, &blueLookAndFeel, {}, "LF CLIP.", false, true, panel, clipperMode);

    const auto slider = Shown::sliderValue;
    const auto toggle = Shown::toggleState;
    // Each M slider rides as the second control in the row of the knob it stands in for. The
    // stereo button, the mode buttons and the dry mode have no rows here; refreshClipper shows
    // them.
    bindRows ({ { clipperEnabled, toggle, &clipper.clipperOnButton },
                { clipperGain, slider, &clipper.clipperGainSlider, &clipper.clipperGainMSlider },
                { clipperWidthGain, slider, &clipper.clipperGainSSlider },
                { clipperThreshold, slider, &clipper.clipperThresholdSlider, &clipper.clipperThresholdMSlider },
                { clipperWidthThreshold, slider, &clipper.clipperThresholdSSlider },
                { clipperKnee, slider, &clipper.clipperKneeSlider },
                { clipperSeparation, slider, &clipper.clipperSeparationSlider },
                { clipperDryMix, slider, &clipper.clipperDryMixSlider },
                { clipperDryWet, slider, &clipper.clipperDryWetSlider } });
    bindRows ({ { clippervisible, toggle, &clipperVisibleButton } }, true);
}

void OrvaneVantelAudioProcessorEditor::refreshClipper()
{
    // The stereo mode is passed as 2 when mid-side is on and 0 when it is off. The two rotaries
    // form the single set and the four value sliders form the pair.
    if (changed (clipperMSEnabled))
        refreshStereoMode (clipperMSEnabled, clipper.clipperMSOn, param (clipperMSEnabled).getBoolValue() ? 2 : 0,
                           { &clipper.clipperGainSlider, &clipper.clipperThresholdSlider },
                           { &clipper.clipperGainMSlider, &clipper.clipperGainSSlider, &clipper.clipperThresholdMSlider,
                             &clipper.clipperThresholdSSlider });

    if (changed (clipperDryMixMode))
        refreshDryMixMode (clipperDryMixMode, clipper.clipperDryMixSlider, clipper.clipperDryWetSlider);

    // One value lights one of three buttons.
    if (changed (clipperMode))
    {
        // Values 0, 1 and 2 light mode buttons 1, 2 and 3, and any other value leaves all three
        // off. No notification is sent, so buttonClicked does not run from the refresh.
        const int v = param (clipperMode).getIntValue();
        clipper.clipperMode1.setToggleState (v == 0, juce::dontSendNotification);
        clipper.clipperMode2.setToggleState (v == 1, juce::dontSendNotification);
        clipper.clipperMode3.setToggleState (v == 2, juce::dontSendNotification);
    }
}
