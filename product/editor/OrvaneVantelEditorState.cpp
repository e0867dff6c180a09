// The product editor's processing-state display (which controls have an effect now) and the
// meters as controls (range and mode choices, resets, the loudness reference, wider ranges).
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"

#include "framework/params/Parameter.h"
#include "product/processor/OrvaneVantelAudioProcessor.h"
#include "product/processor/VantelDataId.h"
#include "product/processor/VantelParamIndex.h"

namespace
{
    /** The opacity of a control that has no effect now: 77/255. */
    constexpr float dimmedAlpha = 77.0f / 255.0f;

    // An active control is fully opaque; one with no effect now is at about 30 percent.
    float alphaFor (bool active) { return active ? 1.0f : dimmedAlpha; }

    /** A control's own opacity. A panel's image is dimmed apart from its controls, through the
        panel's image alpha: an alpha on the panel would compound with its controls' own. */
    void setActive (juce::Component& c, bool active)
    {
        const float alpha = alphaFor (active);

        // setAlpha is called only when the alpha differs, so a frame with no state change touches
        // no control.
        if (c.getAlpha() != alpha)
            c.setAlpha (alpha);
    }

    void setActive (std::initializer_list<juce::Component*> components, bool active)
    {
        for (auto* c : components)
            setActive (*c, active);
    }

    /** The five gain-reduction scale parameters, by group. */
    constexpr int meterScaleParameters[] = { compMeterScale, peakLimiterMeterScale, hfLimiterMeterScale,
                                             clipperMeterScale, outputMeterScale };
}

// Recomputes every dimming from current state. Bypass dims all processing controls, each module's
// on button gates that module's controls, mono dims the mid-side and side controls, and low
// latency dims true peak.
void OrvaneVantelAudioProcessorEditor::refreshProcessingState()
{
    auto& data = static_cast<DataInterface&> (vantelProcessor);
    // Either the editor's bypass button or the host's bypass counts as bypassed.
    const bool bypassed
        = outputSection.bypassButton.getToggleState() || (bool) data.getValue (VantelDataId::hostBypass);
    const bool mono = (bool) data.getValue (VantelDataId::monoProcessing);
    const bool monoInput = (bool) data.getValue (VantelDataId::monoBus);
    // engineLowLatency dims the true peak button and also removes true peak from the limiting test
    // further down.
    const bool tpUnavailable = (bool) data.getValue (VantelDataId::engineLowLatency);

    setActive ({ &compressor.compOnButton, &peakLimiter.peakLimOnButton, &hfLimiter.hfLimOnButton,
                 &clipper.clipperOnButton, &meterSection.meterOnButton, &outputSection.outputDriveSlider,
                 &outputSection.pcmButton },
               ! bypassed);
    setActive (outputSection.truePeakButton, ! bypassed && ! tpUnavailable);

    // The meter controls also need the meter on button lit. That button is in the first list, so
    // only bypass dims it.
    setActive ({ &meterSection.meterConfigOnButton, &meterSection.peakMeterRangeCombo, &meterSection.ebuRangeCombo,
                 &meterSection.ebuScaleCombo, &meterSection.peakLabel, &meterSection.loudnessLabel,
                 &meterSection.levelMeter, &meterSection.levelMeterScale, &meterSection.loudnessHistogram,
                 &meterSection.loudnessMeter, &meterSection.loudnessMeterScale, &meterSection.peakValueBoxBackground,
                 &meterSection.peakValueBox, &meterSection.loudnessValueBoxBackground, &meterSection.loudnessValueBox,
                 &meterSection.ebuZeroSlider },
               ! bypassed && meterSection.meterOnButton.getToggleState());

    // Dims one gain-reduction group. Its meter and scale get an alpha, while its background gets
    // its own active flag, which is repainted only when that flag flips.
    auto gainGroup = [this] (int group, bool active)
    {
        setActive ({ &gainReduction.grMeters[(size_t) group], &gainReduction.grMeterScales[(size_t) group] }, active);
        auto& background = gainReduction.grMeterBackgrounds[(size_t) group];

        if (background.active != active)
        {
            background.active = active;
            background.repaint();
        }
    };

    const bool compressorOn = ! bypassed && compressor.compOnButton.getToggleState();
    gainGroup (compressorModule, compressorOn);
    // Mono processing dims the mid-side button and the side sliders even while the compressor is
    // on.
    setActive ({ &compressor.compMSOn, &compressor.compGainSSlider, &compressor.compThresSSlider },
               compressorOn && ! mono);
    setActive ({ &compressor.compModeCombo, &compressor.compGainSlider, &compressor.compGainMSlider,
                 &compressor.compThresSlider, &compressor.compThresMSlider, &compressor.compRatioSlider,
                 &compressor.compAttackSlider, &compressor.compReleaseSlider, &compressor.compDryWetSlider,
                 &compressor.compDryMixSlider },
               compressorOn);

    const bool peakLimiterOn = ! bypassed && peakLimiter.peakLimOnButton.getToggleState();
    gainGroup (peakLimiterModule, peakLimiterOn);
    setActive ({ &peakLimiter.peakLimMSOn, &peakLimiter.peakLimGainSSlider, &peakLimiter.peakLimThresholdSSlider },
               peakLimiterOn && ! mono);
    setActive ({ &peakLimiter.peakLimGainSlider, &peakLimiter.peakLimGainMSlider, &peakLimiter.peakLimThresholdSlider,
                 &peakLimiter.peakLimThresholdMSlider, &peakLimiter.peakLimReleaseSlider,
                 &peakLimiter.peakLimDryWetSlider, &peakLimiter.peakLimDryMixSlider,
                 &peakLimiter.peakLimBrickwallButton, &peakLimiter.peakLimiterMultibandButton },
               peakLimiterOn);
    // Only the peak limiter and clipper panels get an image alpha here.
    modulePanels[peakLimiterModule].setImageAlpha (alphaFor (peakLimiterOn));
    // Focus is active only while the limiter is on and multiband is lit.
    setActive (peakLimiter.peakLimEmphasisSlider,
               peakLimiterOn && peakLimiter.peakLimiterMultibandButton.getToggleState());
    // The lookahead window shapes the gains with brickwall on, and at the fastest recovery also
    // with it off (the release paths are then left out and the window is all there is). In every
    // quality: in Low Latency the window keeps its shortest length, but the setting still sets
    // how fast the window's gain recovers.
    setActive (peakLimiter.peakLimLookahead,
               peakLimiterOn
                   && (peakLimiter.peakLimBrickwallButton.getToggleState() || param (peakLimiterRelease).isAtMin()));

    const bool hfLimiterOn = ! bypassed && hfLimiter.hfLimOnButton.getToggleState();
    // With solo lit, the threshold, range, type and mix controls and the HF gain-reduction group
    // dim, while frequency and solo stay active.
    const bool detecting = hfLimiterOn && ! hfLimiter.hfLimSoloButton.getToggleState();
    setActive (hfLimiter.hfLimMSOn, hfLimiterOn && ! mono);
    setActive ({ &hfLimiter.hfLimFreqSlider, &hfLimiter.hfLimSoloButton }, hfLimiterOn);
    gainGroup (hfLimiterModule, detecting);
    setActive ({ &hfLimiter.hfLimThresholdSSlider, &hfLimiter.hfLimRangeSSlider }, detecting && ! mono);
    setActive ({ &hfLimiter.hfLimThresholdSlider, &hfLimiter.hfLimThresholdMSlider, &hfLimiter.hfLimRangeSlider,
                 &hfLimiter.hfLimRangeMSlider, &hfLimiter.hfLimTypeCombo, &hfLimiter.hfLimDryWetSlider,
                 &hfLimiter.hfLimDryMixSlider },
               detecting);

    const bool clipperOn = ! bypassed && clipper.clipperOnButton.getToggleState();
    gainGroup (clipperModule, clipperOn);
    setActive ({ &clipper.clipperMSOn, &clipper.clipperGainSSlider, &clipper.clipperThresholdSSlider },
               clipperOn && ! mono);
    setActive ({ &clipper.clipperGainSlider, &clipper.clipperGainMSlider, &clipper.clipperThresholdSlider,
                 &clipper.clipperThresholdMSlider, &clipper.clipperKneeSlider, &clipper.clipperSeparationSlider,
                 &clipper.clipperMode1, &clipper.clipperMode2, &clipper.clipperMode3, &clipper.clipperDryWetSlider,
                 &clipper.clipperDryMixSlider },
               clipperOn);
    modulePanels[clipperModule].setImageAlpha (alphaFor (clipperOn));

    // The over lamp dims on bypass alone, whatever ceiling is chosen.
    setActive ({ &outputSection.overLED, &outputSection.overLabel }, ! bypassed);
    // Limiting is active when PCM is lit, or when true peak is lit and available. With low latency
    // and true peak chosen, both ceiling sliders and the output gain-reduction group dim.
    const bool limiting = ! bypassed
                          && (outputSection.pcmButton.getToggleState()
                              || (outputSection.truePeakButton.getToggleState() && ! tpUnavailable));
    setActive ({ &outputSection.outputCeilingTPSlider, &outputSection.outputCeilingPCMSlider }, limiting);
    // The output's gain-reduction group is the last one.
    gainGroup (numGainGroups - 1, limiting);

    // The channel choice dims when the input bus is mono.
    setActive (toolbarRow.channelCombo, ! monoInput);

    // Labels are synced last so they copy the alpha and visibility just set on their controls.
    for (auto* label : controlLabels)
        syncLabelTo (*label);
}

void OrvaneVantelAudioProcessorEditor::syncLabelTo (ControlLabel& label)
{
    // labelledControl must be set. The label copies the control's alpha, only on change, and its
    // visibility.
    auto& control = *label.labelledControl;

    if (label.getAlpha() != control.getAlpha())
        label.setAlpha (control.getAlpha());

    showControl (label, control.isVisible());
}

//==================================================================================================
// The meters as controls

bool OrvaneVantelAudioProcessorEditor::mouseIsOver (juce::Component& c) const
{
    // Both sides are in screen coordinates, so where c sits in the component tree does not matter.
    return c.getScreenBounds().contains (mousePosition());
}

// Routes a background's chosen index to a parameter. Gain-reduction backgrounds write their scale,
// the level and loudness backgrounds write their ranges, and the two value boxes either reset or
// change mode.
void OrvaneVantelAudioProcessorEditor::meterModeChanged (MeterBackground* background)
{
    const int index = background->currentIndex;

    for (int k = 0; k < numGainGroups; ++k)
    {
        if (background != &gainReduction.grMeterBackgrounds[(size_t) k])
            continue;

        // With shift held, the chosen index goes to all five scale parameters at once.
        if (juce::ModifierKeys::currentModifiers.isShiftDown())
        {
            for (int parameter : meterScaleParameters)
                writeParameterInt (parameter, index);
        }
        else
        {
            // k indexes meterScaleParameters, so the gain groups follow that array's order.
            writeParameterInt (meterScaleParameters[k], index);
        }

        // Once a gain-reduction background matches, return skips the meter section tests.
        return;
    }

    if (background == &meterSection.levelMeterBackground)
    {
        writeParameterInt (meterPeakRange, index);
    }
    else if (background == &meterSection.loudnessMeterBackground)
    {
        writeParameterInt (meterEbuRange, index);
    }
    else if (background == &meterSection.peakValueBoxBackground)
    {
        // Only a click on the number resets; a wheel step or a menu choice over it changes the mode.
        if (meterSection.peakValueBoxBackground.isNumberBandClick())
            sendProcessorRequest (vantelProcessor, resetPeaks, {});
        else
            writeParameterInt (meterPeakBoxMode, index);
    }
    else if (background == &meterSection.loudnessValueBoxBackground)
    {
        if (meterSection.loudnessValueBoxBackground.isNumberBandClick())
        {
            sendProcessorRequest (vantelProcessor, resetLoudness, {});
            // The histogram is repainted right after the reset request.
            meterSection.loudnessHistogram.repaint();
        }
        else
        {
            writeParameterInt (meterLoudnessBoxMode, index);
        }
    }
}

// Alt-click on the loudness readout sets meterEbuZero to the value of the readout's current mode,
// fetched from the processor.
void OrvaneVantelAudioProcessorEditor::meterAltClicked (MeterBackground* background)
{
    if (background != &meterSection.loudnessValueBoxBackground)
        return;

    const int mode = param (meterLoudnessBoxMode).getIntValue();

    // Only modes 0 to 4 map to a data id; any other mode does nothing.
    if (mode < 0 || mode > 4)
        return;

    // The id is momentaryLoudness plus the mode, the same mapping feedMeters uses for the readout.
    const int id = VantelDataId::momentaryLoudness + mode;
    auto& data = static_cast<DataInterface&> (vantelProcessor);
    data.requestValue (id);
    // Replies are taken in right after the request, before getValue reads the value.
    receiveProcessorReplies (data);

    auto& zero = param (meterEbuZero);
    // The reading is normalised through meterEbuZero's own range before it is written.
    writeParameter (meterEbuZero, zero.toNormalised ((double) data.getValue (id)));
}

// An overloaded meter widens its own group's scale one step and stops at the parameter's maximum.
// For example, a scale at 1 with maximum 3 goes to 2, and at 3 it stays.
void OrvaneVantelAudioProcessorEditor::grMeterOverloaded (GRMeter* meter)
{
    for (int k = 0; k < numGainGroups; ++k)
    {
        if (meter != &gainReduction.grMeters[(size_t) k])
            continue;

        auto& p = param (meterScaleParameters[k]);

        if (p.getIntValue() < p.getIntMax())
            writeParameterInt (meterScaleParameters[k], p.getIntValue() + 1);

        return;
    }
}

// Each scale is tested before its meter, so a click over a scale never resets, even where it also
// lies within the meter's bounds.
void OrvaneVantelAudioProcessorEditor::meterFaceClicked()
{
    if (mouseIsOver (meterSection.loudnessMeterScale))
        return;

    if (mouseIsOver (meterSection.loudnessMeter))
    {
        sendProcessorRequest (vantelProcessor, resetLoudness, {});
        meterSection.loudnessHistogram.repaint();
        return;
    }

    if (mouseIsOver (meterSection.levelMeterScale))
        return;

    if (mouseIsOver (meterSection.levelMeter))
        sendProcessorRequest (vantelProcessor, resetPeaks, {});
}

void OrvaneVantelAudioProcessorEditor::sliderDragEnded (juce::Slider* slider)
{
    // The base class handles the drag end first; the peak reset follows.
    OrvaneEditor::sliderDragEnded (slider);

    // A new ceiling starts the peak holds afresh.
    if (slider == &outputSection.outputCeilingTPSlider || slider == &outputSection.outputCeilingPCMSlider)
        sendProcessorRequest (vantelProcessor, resetPeaks, {});
}
