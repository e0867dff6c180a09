// The peak limiter panel: its controls, bound to their parameters, and their refresh.
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"

#include "framework/params/Parameter.h"
#include "product/processor/VantelParamIndex.h"

// Drive and threshold each get a knob and a value slider on one parameter. refreshPeakLimiter
// later shows the knobs outside mid-side and the M and S value sliders in mid-side.
void OrvaneVantelAudioProcessorEditor::buildPeakLimiter()
{
    auto& panel = modulePanels[peakLimiterModule];
    setUpButton (peakLimiter.peakLimOnButton, &blueLookAndFeel, {}, "PEAK LIMITER", true, true, panel,
                 peakLimiterEnabled);
    // The visibility toggle is a child of the module visibility overlay, not of the panel, so
    // hiding the panel does not hide it.
    setUpButton (peakLimVisibleButton, &blueLookAndFeel, {}, "PEAK LIMITER", true, true, moduleVisibilityOverlay, -1);
    // The mid-side button has no bound row. refreshPeakLimiter sets it through refreshStereoMode.
    setUpButton (peakLimiter.peakLimMSOn, nullptr, {}, {}, false, true, panel, peakLimiterMSEnabled);
    setUpKnob (peakLimiter.peakLimGainSlider, "DRIVE", peakLimiterGain, panel, true);
    setUpValueSlider (peakLimiter.peakLimGainMSlider, "DRIVE", peakLimiterGain, panel);
    setUpValueSlider (peakLimiter.peakLimGainSSlider, "WIDTH DRIVE", peakLimiterWidthGain, panel);
    setUpVuKnob (peakLimiter.peakLimThresholdSlider, "THRESHOLD", peakLimiterThreshold, panel);
    setUpValueSlider (peakLimiter.peakLimThresholdMSlider, "THRESHOLD", peakLimiterThreshold, panel);
    setUpValueSlider (peakLimiter.peakLimThresholdSSlider, "WIDTH THRES", peakLimiterWidthThreshold, panel);
    setUpKnob (peakLimiter.peakLimEmphasisSlider, "FOCUS", peakLimiterFocus, panel, false);
    setUpKnob (peakLimiter.peakLimReleaseSlider, "RECOVERY", peakLimiterRelease, panel, false);
    setUpValueSlider (peakLimiter.peakLimDryWetSlider, "DRY AMT", peakLimiterDryWet, panel);
    setUpValueSlider (peakLimiter.peakLimDryMixSlider, "DRY MIX", peakLimiterDryMix, panel);
    setUpButton (peakLimiter.peakLimBrickwallButton, &blueLookAndFeel, "LIMIT", "B. WALL", false, true, panel,
                 peakLimiterBrickwall);
    setUpButton (peakLimiter.peakLimiterMultibandButton, &blueLookAndFeel, "TYPE", "MULTI B.", false, true, panel,
                 peakLimiterMultiband);
    setUpSelector (peakLimiter.peakLimLookahead, "AHEAD", peakLimiterLookahead, 0, panel, true);

    const auto slider = Shown::sliderValue;
    const auto toggle = Shown::toggleState;
    const auto item = Shown::itemIndex;
    // A row with two controls refreshes both from one parameter, so the knob and its value slider
    // stay in step whichever of them is shown.
    bindRows (
        { { peakLimiterGain, slider, &peakLimiter.peakLimGainSlider, &peakLimiter.peakLimGainMSlider },
          { peakLimiterWidthGain, slider, &peakLimiter.peakLimGainSSlider },
          { peakLimiterThreshold, slider, &peakLimiter.peakLimThresholdSlider, &peakLimiter.peakLimThresholdMSlider },
          { peakLimiterWidthThreshold, slider, &peakLimiter.peakLimThresholdSSlider },
          { peakLimiterFocus, slider, &peakLimiter.peakLimEmphasisSlider },
          { peakLimiterRelease, slider, &peakLimiter.peakLimReleaseSlider },
          { peakLimiterDryMix, slider, &peakLimiter.peakLimDryMixSlider },
          { peakLimiterDryWet, slider, &peakLimiter.peakLimDryWetSlider },
          { peakLimiterBrickwall, toggle, &peakLimiter.peakLimBrickwallButton },
          { peakLimiterMultiband, toggle, &peakLimiter.peakLimiterMultibandButton },
          { peakLimiterLookahead, item, &peakLimiter.peakLimLookahead } });
    // These rows are passed with true and refreshed elsewhere: the enable button by
    // refreshPeakLimiter, and the visibility toggle by setPanelShown from refreshControls.
    bindRows ({ { peakLimiterEnabled, toggle, &peakLimiter.peakLimOnButton },
                { peakLimiterVisible, toggle, &peakLimVisibleButton } }, true);
}

void OrvaneVantelAudioProcessorEditor::refreshPeakLimiter()
{
    // With ||, the mid-side flag is tested and cleared only when the enable flag was unset. If
    // both change in one frame, the mid-side flag stays set and this refresh runs again on the
    // next frame.
    if (changed (peakLimiterEnabled) || changed (peakLimiterMSEnabled))
    {
        peakLimiter.peakLimOnButton.setToggleState (param (peakLimiterEnabled).getBoolValue(),
                                                    juce::dontSendNotification);
        // Mode 2 is mid-side. In that mode the two knobs hide, the four M and S sliders show, and
        // the mid-side button lights.
        refreshStereoMode (peakLimiterMSEnabled, peakLimiter.peakLimMSOn, param (peakLimiterMSEnabled).getIntValue(),
                           { &peakLimiter.peakLimGainSlider, &peakLimiter.peakLimThresholdSlider },
                           { &peakLimiter.peakLimGainMSlider, &peakLimiter.peakLimGainSSlider,
                             &peakLimiter.peakLimThresholdMSlider, &peakLimiter.peakLimThresholdSSlider });
    }

    // The dry mix mode has no control of its own. When true it shows the dry amount slider; when
    // false it shows the dry mix slider.
    if (changed (peakLimiterDryMixMode))
        refreshDryMixMode (peakLimiterDryMixMode, peakLimiter.peakLimDryMixSlider, peakLimiter.peakLimDryWetSlider);
}
