// The HF limiter panel: its controls, bound to their parameters, and their refresh.
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"

#include "framework/params/Parameter.h"
#include "product/processor/VantelParamIndex.h"

// Creates each HF limiter control on its panel, then binds parameters to controls with bindRows.
// The threshold and range parameters each drive two controls, a VU knob and a value slider.
// Whichever of the pair is shown therefore carries the same value.
void OrvaneVantelAudioProcessorEditor::buildHfLimiter()
{
    auto& panel = modulePanels[hfLimiterModule];
    setUpButton (hfLimiter.hfLimOnButton, &blueLookAndFeel, {}, "HF LIM", true, true, panel, hfLimiterEnabled);
    // The visibility toggle sits on the module visibility overlay rather than the panel and gets
    // -1 here. Its hfLimiterVisible binding comes from the second bindRows call.
    setUpButton (hfLimVisibleButton, &blueLookAndFeel, {}, "HF LIM", true, true, moduleVisibilityOverlay, -1);
    // The stereo mode button gets no bindRows row. refreshHfLimiter sets its look from
    // hfLimiterMSEnabled.
    setUpButton (hfLimiter.hfLimMSOn, nullptr, {}, {}, false, true, panel, hfLimiterMSEnabled);
    setUpVuKnob (hfLimiter.hfLimThresholdSlider, "THRESHOLD", hfLimiterThreshold, panel);
    setUpValueSlider (hfLimiter.hfLimThresholdMSlider, "THRESHOLD", hfLimiterThreshold, panel);
    // The S sliders carry the separate width parameters. The M sliders share the main threshold
    // and range parameters with the VU knobs.
    setUpValueSlider (hfLimiter.hfLimThresholdSSlider, "WIDTH THRES", hfLimiterWidthThreshold, panel);
    setUpVuKnob (hfLimiter.hfLimRangeSlider, "RANGE", hfLimiterRange, panel);
    setUpValueSlider (hfLimiter.hfLimRangeMSlider, "RANGE", hfLimiterRange, panel);
    setUpValueSlider (hfLimiter.hfLimRangeSSlider, "WIDTH RANGE", hfLimiterWidthRange, panel);
    setUpValueSlider (hfLimiter.hfLimFreqSlider, "FREQ", hfLimiterFrequency, panel);
    setUpButton (hfLimiter.hfLimSoloButton, &blueLookAndFeel, {}, "S", false, true, panel, hfLimiterSolo);
    setUpSelector (hfLimiter.hfLimTypeCombo, "TYPE", hfLimiterType, 0, panel, true);
    setUpValueSlider (hfLimiter.hfLimDryWetSlider, "DRY AMT", hfLimiterDryWet, panel);
    setUpValueSlider (hfLimiter.hfLimDryMixSlider, "DRY MIX", hfLimiterDryMix, panel);

    const auto slider = Shown::sliderValue;
    const auto toggle = Shown::toggleState;
    const auto item = Shown::itemIndex;
    bindRows ({ { hfLimiterEnabled, toggle, &hfLimiter.hfLimOnButton },
                { hfLimiterSolo, toggle, &hfLimiter.hfLimSoloButton },
                { hfLimiterThreshold, slider, &hfLimiter.hfLimThresholdSlider, &hfLimiter.hfLimThresholdMSlider },
                { hfLimiterWidthThreshold, slider, &hfLimiter.hfLimThresholdSSlider },
                { hfLimiterRange, slider, &hfLimiter.hfLimRangeSlider, &hfLimiter.hfLimRangeMSlider },
                { hfLimiterWidthRange, slider, &hfLimiter.hfLimRangeSSlider },
                { hfLimiterFrequency, slider, &hfLimiter.hfLimFreqSlider },
                { hfLimiterDryMix, slider, &hfLimiter.hfLimDryMixSlider },
                { hfLimiterDryWet, slider, &hfLimiter.hfLimDryWetSlider } });
    // The type and visibility rows go through a second call that passes true, which the first call
    // does not.
    bindRows ({ { hfLimiterType, item, &hfLimiter.hfLimTypeCombo }, { hfLimiterVisible, toggle, &hfLimVisibleButton } },
              true);
}

void OrvaneVantelAudioProcessorEditor::refreshHfLimiter()
{
    // The HF limiter's stereo mode and its type together choose one of four sets of sliders.
    if (changed (hfLimiterMSEnabled) || changed (hfLimiterType))
    {
        // A true type selects the range sliders and a false one the threshold sliders. With
        // mid/side off, only the VU knob of that kind is shown; with it on, the M and S pair is
        // shown. For example, type false with mid/side on shows only the threshold M and S
        // sliders.
        const bool relative = param (hfLimiterType).getBoolValue();
        const bool midSide = param (hfLimiterMSEnabled).getBoolValue();

        // Mid/side on maps to stereo mode 2 and off maps to 0. The button repaints only when that
        // value actually changes.
        if (hfLimiter.hfLimMSOn.stereoMode != (midSide ? 2 : 0))
        {
            hfLimiter.hfLimMSOn.stereoMode = midSide ? 2 : 0;
            hfLimiter.hfLimMSOn.repaint();
        }

        showControl (hfLimiter.hfLimThresholdSlider, ! relative && ! midSide);
        showControl (hfLimiter.hfLimThresholdMSlider, ! relative && midSide);
        showControl (hfLimiter.hfLimThresholdSSlider, ! relative && midSide);
        showControl (hfLimiter.hfLimRangeSlider, relative && ! midSide);
        showControl (hfLimiter.hfLimRangeMSlider, relative && midSide);
        showControl (hfLimiter.hfLimRangeSSlider, relative && midSide);

        // Captions follow their controls' new visibility, so each of the six is synced after all
        // of them have been shown or hidden.
        for (auto* c : std::initializer_list<juce::Component*>{
                 &hfLimiter.hfLimThresholdSlider, &hfLimiter.hfLimThresholdMSlider, &hfLimiter.hfLimThresholdSSlider,
                 &hfLimiter.hfLimRangeSlider, &hfLimiter.hfLimRangeMSlider, &hfLimiter.hfLimRangeSSlider })
            syncLabel (*c);

        // The combo is set without notification, so this refresh fires none of the combo's change
        // callbacks.
        hfLimiter.hfLimTypeCombo.setSelectedItemIndex (relative ? 1 : 0, juce::dontSendNotification);
    }

    // The dry mix mode is checked on its own and passes the dry mix and dry amount sliders to
    // refreshDryMixMode, apart from the slider set chosen above.
    if (changed (hfLimiterDryMixMode))
        refreshDryMixMode (hfLimiterDryMixMode, hfLimiter.hfLimDryMixSlider, hfLimiter.hfLimDryWetSlider);
}
