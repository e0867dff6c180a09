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

    float alphaFor (bool active) { return active ? 1.0f : dimmedAlpha; }

    /** A control's own opacity. A panel's image is dimmed apart from its controls, through the
        panel's image alpha: an alpha on the panel would compound with its controls' own. */
    void setActive (juce::Component& c, bool active)
    {
        const float alpha = alphaFor (active);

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

void OrvaneVantelAudioProcessorEditor::refreshProcessingState()
{
    auto& data = static_cast<DataInterface&> (vantelProcessor);
    const bool bypassed = bypassButton.getToggleState() || (bool) data.getValue (VantelDataId::hostBypass);
    const bool mono = (bool) data.getValue (VantelDataId::monoProcessing);
    const bool monoInput = (bool) data.getValue (VantelDataId::monoBus);
    const bool tpUnavailable = (bool) data.getValue (VantelDataId::engineLowLatency);

    setActive ({ &compOnButton, &peakLimOnButton, &hfLimOnButton, &clipperOnButton, &meterOnButton, &outputDriveSlider,
                 &pcmButton }, ! bypassed);
    setActive (truePeakButton, ! bypassed && ! tpUnavailable);

    setActive ({ &meterConfigOnButton, &peakMeterRangeCombo, &ebuRangeCombo, &ebuScaleCombo, &peakLabel, &loudnessLabel,
                 &levelMeter, &levelMeterScale, &loudnessHistogram, &loudnessMeter, &loudnessMeterScale,
                 &peakValueBoxBackground, &peakValueBox, &loudnessValueBoxBackground, &loudnessValueBox, &ebuZeroSlider },
               ! bypassed && meterOnButton.getToggleState());

    auto gainGroup = [this] (int group, bool active)
    {
        setActive ({ &grMeters[(size_t) group], &grMeterScales[(size_t) group] }, active);
        auto& background = grMeterBackgrounds[(size_t) group];

        if (background.active != active)
        {
            background.active = active;
            background.repaint();
        }
    };

    const bool compressor = ! bypassed && compOnButton.getToggleState();
    gainGroup (compressorModule, compressor);
    setActive ({ &compMSOn, &compGainSSlider, &compThresSSlider }, compressor && ! mono);
    setActive ({ &compModeCombo, &compGainSlider, &compGainMSlider, &compThresSlider, &compThresMSlider, &compRatioSlider,
                 &compAttackSlider, &compReleaseSlider, &compDryWetSlider, &compDryMixSlider }, compressor);

    const bool peakLimiter = ! bypassed && peakLimOnButton.getToggleState();
    gainGroup (peakLimiterModule, peakLimiter);
    setActive ({ &peakLimMSOn, &peakLimGainSSlider, &peakLimThresholdSSlider }, peakLimiter && ! mono);
    setActive ({ &peakLimGainSlider, &peakLimGainMSlider, &peakLimThresholdSlider, &peakLimThresholdMSlider,
                 &peakLimReleaseSlider, &peakLimDryWetSlider, &peakLimDryMixSlider, &peakLimBrickwallButton,
                 &peakLimiterMultibandButton }, peakLimiter);
    modulePanels[peakLimiterModule].setImageAlpha (alphaFor (peakLimiter));
    setActive (peakLimEmphasisSlider, peakLimiter && peakLimiterMultibandButton.getToggleState());
    // The lookahead window shapes the gains with brickwall on, and at the fastest recovery also
    // with it off (the release paths are then left out and the window is all there is).
    setActive (peakLimLookahead, peakLimiter && param (quality).getIntValue() != 3
                                     && (peakLimBrickwallButton.getToggleState() || param (peakLimiterRelease).isAtMin()));

    const bool hfLimiter = ! bypassed && hfLimOnButton.getToggleState();
    const bool detecting = hfLimiter && ! hfLimSoloButton.getToggleState();
    setActive (hfLimMSOn, hfLimiter && ! mono);
    setActive ({ &hfLimFreqSlider, &hfLimSoloButton }, hfLimiter);
    gainGroup (hfLimiterModule, detecting);
    setActive ({ &hfLimThresholdSSlider, &hfLimRangeSSlider }, detecting && ! mono);
    setActive ({ &hfLimThresholdSlider, &hfLimThresholdMSlider, &hfLimRangeSlider, &hfLimRangeMSlider, &hfLimTypeCombo,
                 &hfLimDryWetSlider, &hfLimDryMixSlider }, detecting);

    const bool clipper = ! bypassed && clipperOnButton.getToggleState();
    gainGroup (clipperModule, clipper);
    setActive ({ &clipperMSOn, &clipperGainSSlider, &clipperThresholdSSlider }, clipper && ! mono);
    setActive ({ &clipperGainSlider, &clipperGainMSlider, &clipperThresholdSlider, &clipperThresholdMSlider,
                 &clipperKneeSlider, &clipperSeparationSlider, &clipperMode1, &clipperMode2, &clipperMode3,
                 &clipperDryWetSlider, &clipperDryMixSlider }, clipper);
    modulePanels[clipperModule].setImageAlpha (alphaFor (clipper));

    setActive ({ &overLED, &overLabel }, ! bypassed);
    const bool limiting = ! bypassed && (pcmButton.getToggleState() || (truePeakButton.getToggleState() && ! tpUnavailable));
    setActive ({ &outputCeilingTPSlider, &outputCeilingPCMSlider }, limiting);
    gainGroup (numGainGroups - 1, limiting);

    setActive (channelCombo, ! monoInput);

    for (auto* label : controlLabels)
        syncLabelTo (*label);
}

void OrvaneVantelAudioProcessorEditor::syncLabelTo (ControlLabel& label)
{
    auto& control = *label.labelledControl;

    if (label.getAlpha() != control.getAlpha())
        label.setAlpha (control.getAlpha());

    showControl (label, control.isVisible());
}

//==================================================================================================
// The meters as controls

bool OrvaneVantelAudioProcessorEditor::mouseIsOver (juce::Component& c) const
{
    return c.getScreenBounds().contains (mousePosition());
}

void OrvaneVantelAudioProcessorEditor::meterModeChanged (MeterBackground* background)
{
    const int index = background->currentIndex;

    for (int k = 0; k < numGainGroups; ++k)
    {
        if (background != &grMeterBackgrounds[(size_t) k])
            continue;

        if (juce::ModifierKeys::currentModifiers.isShiftDown())
        {
            for (int parameter : meterScaleParameters)
                writeParameterInt (parameter, index);
        }
        else
        {
            writeParameterInt (meterScaleParameters[k], index);
        }

        return;
    }

    if (background == &levelMeterBackground)
    {
        writeParameterInt (meterPeakRange, index);
    }
    else if (background == &loudnessMeterBackground)
    {
        writeParameterInt (meterEbuRange, index);
    }
    else if (background == &peakValueBoxBackground)
    {
        // Only a click on the number resets; a wheel step or a menu choice over it changes the mode.
        if (peakValueBoxBackground.isNumberBandClick())
            sendProcessorRequest (vantelProcessor, resetPeaks, {});
        else
            writeParameterInt (meterPeakBoxMode, index);
    }
    else if (background == &loudnessValueBoxBackground)
    {
        if (loudnessValueBoxBackground.isNumberBandClick())
        {
            sendProcessorRequest (vantelProcessor, resetLoudness, {});
            loudnessHistogram.repaint();
        }
        else
        {
            writeParameterInt (meterLoudnessBoxMode, index);
        }
    }
}

void OrvaneVantelAudioProcessorEditor::meterAltClicked (MeterBackground* background)
{
    if (background != &loudnessValueBoxBackground)
        return;

    const int mode = param (meterLoudnessBoxMode).getIntValue();

    if (mode < 0 || mode > 4)
        return;

    const int id = VantelDataId::momentaryLoudness + mode;
    auto& data = static_cast<DataInterface&> (vantelProcessor);
    data.requestValue (id);
    receiveProcessorReplies (data);

    auto& zero = param (meterEbuZero);
    writeParameter (meterEbuZero, zero.toNormalised ((double) data.getValue (id)));
}

void OrvaneVantelAudioProcessorEditor::grMeterOverloaded (GRMeter* meter)
{
    for (int k = 0; k < numGainGroups; ++k)
    {
        if (meter != &grMeters[(size_t) k])
            continue;

        auto& p = param (meterScaleParameters[k]);

        if (p.getIntValue() < p.getIntMax())
            writeParameterInt (meterScaleParameters[k], p.getIntValue() + 1);

        return;
    }
}

void OrvaneVantelAudioProcessorEditor::meterFaceClicked()
{
    if (mouseIsOver (loudnessMeterScale))
        return;

    if (mouseIsOver (loudnessMeter))
    {
        sendProcessorRequest (vantelProcessor, resetLoudness, {});
        loudnessHistogram.repaint();
        return;
    }

    if (mouseIsOver (levelMeterScale))
        return;

    if (mouseIsOver (levelMeter))
        sendProcessorRequest (vantelProcessor, resetPeaks, {});
}

void OrvaneVantelAudioProcessorEditor::sliderDragEnded (juce::Slider* slider)
{
    OrvaneEditor::sliderDragEnded (slider);

    // A new ceiling starts the peak holds afresh.
    if (slider == &outputCeilingTPSlider || slider == &outputCeilingPCMSlider)
        sendProcessorRequest (vantelProcessor, resetPeaks, {});
}
