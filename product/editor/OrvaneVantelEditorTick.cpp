// The product editor's frame: controls follow their parameters, meters follow the processor's
// data values, and the handlers that turn control actions into parameter writes.
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"

#include "framework/params/Parameter.h"
#include "framework/params/StateController.h"
#include "product/processor/OrvaneVantelAudioProcessor.h"
#include "product/processor/ModuleOrderTable.h"
#include "product/processor/VantelDataId.h"
#include "product/processor/VantelParamIndex.h"

namespace
{
    constexpr int numLevelBars = 8;
    constexpr int numGainValues = 10;
    constexpr int numRingLevels = 4;
    constexpr int invalidOrderBannerMs = 3000;
    constexpr juce::uint32 loudnessBlue = 0xff50bfef;

    double entry (const juce::var& v, int i)
    {
        return v.isArray() && i < v.size() ? (double) v[i] : 0.0;
    }
}

bool OrvaneVantelAudioProcessorEditor::changed (int index) const
{
    return param (index).testAndClearChangeFlag (Parameter::editorChange);
}

void OrvaneVantelAudioProcessorEditor::tick()
{
    receiveProcessorReplies (vantelProcessor);

    bool relayout = false;
    refreshControls (relayout);
    feedMeters();

    if (relayout)
        setScale (scale);

    requestMeterValues();
    OrvaneEditor::tick();
}

//==================================================================================================
// Control refresh

void OrvaneVantelAudioProcessorEditor::refreshSlider (BetterSlider& slider, int parameter)
{
    const double v = slider.snapValue (param (parameter).getNormalisedValue(), juce::Slider::notDragging);
    slider.setValue (v, juce::dontSendNotification);
}

void OrvaneVantelAudioProcessorEditor::showControl (juce::Component& control, bool visible)
{
    if (control.isVisible() != visible)
        control.setVisible (visible);
}

void OrvaneVantelAudioProcessorEditor::syncLabel (juce::Component& control)
{
    for (auto* label : controlLabels)
    {
        if (label->labelledControl == &control)
        {
            syncLabelTo (*label);
            return;
        }
    }
}

void OrvaneVantelAudioProcessorEditor::refreshStereoMode (int msParameter, StereoModeButton& button, int mode,
                                                          std::initializer_list<juce::Component*> single,
                                                          std::initializer_list<juce::Component*> pair)
{
    const bool midSide = mode == 2;

    if (msParameter == compMSEnabled || msParameter == peakLimiterMSEnabled)
        button.setToggleState (midSide, juce::dontSendNotification);

    for (auto* c : single)
        showControl (*c, ! midSide);

    for (auto* c : pair)
        showControl (*c, midSide);

    for (auto* c : single)
        syncLabel (*c);

    for (auto* c : pair)
        syncLabel (*c);

    if (button.stereoMode != mode)
    {
        button.stereoMode = mode;
        button.repaint();
    }
}

void OrvaneVantelAudioProcessorEditor::setPanelShown (int module, bool shown, bool& relayout)
{
    auto& panel = modulePanels[(size_t) module];
    panel.isShown = shown;
    panel.setVisible (shown);
    juce::Button* toggles[] = { &compVisibleButton, &peakLimVisibleButton, &hfLimVisibleButton, &clipperVisibleButton,
                                &meterVisibleButton };
    toggles[module]->setToggleState (shown, juce::dontSendNotification);
    relayout = true;
}

void OrvaneVantelAudioProcessorEditor::refreshDryMixMode (int parameter, juce::Component& dryMix, juce::Component& dryWet)
{
    const bool b = param (parameter).getBoolValue();
    showControl (dryMix, ! b);
    showControl (dryWet, b);
    syncLabel (dryMix);
    syncLabel (dryWet);
}

void OrvaneVantelAudioProcessorEditor::showValue (const ControlRow& row)
{
    auto& p = param (row.parameter);

    switch (row.shown)
    {
        case Shown::sliderValue:
            for (auto* c : { row.control, row.second })
                if (c != nullptr)
                    refreshSlider (static_cast<BetterSlider&> (*c), row.parameter);
            break;
        case Shown::toggleState:
            static_cast<juce::Button*> (row.control)->setToggleState (p.getBoolValue(), juce::dontSendNotification);
            break;
        case Shown::itemIndex:
            static_cast<juce::ComboBox*> (row.control)->setSelectedItemIndex (p.getIntValue(),
                                                                              juce::dontSendNotification);
            break;
        case Shown::itemId:
            static_cast<juce::ComboBox*> (row.control)->setSelectedId (p.getIntValue() + 1,
                                                                       juce::dontSendNotification);
            break;
    }
}

void OrvaneVantelAudioProcessorEditor::refreshControls (bool& relayout)
{
    // Every control that shows its own parameter and nothing else.
    for (const auto& row : controlRows)
        if (! row.refreshedApart && changed (row.parameter))
            showValue (row);

    // The order of the modules is drawn by the layout.
    if (changed (moduleOrder))
    {
        relayout = true;

        if (param (moduleOrder).getIntValue() >= numModuleOrders)
            showInfoBanner (juce::Colours::orangered, "Invalid module order specified, ignoring the parameter.", {},
                            invalidOrderBannerMs, false);
    }

    // A shown or hidden panel changes the layout.
    const int panelShown[] = { compVisible, peakLimiterVisible, hfLimiterVisible, clippervisible, meterVisible };

    for (int module = compressorModule; module <= meterModule; ++module)
        if (changed (panelShown[module]))
            setPanelShown (module, param (panelShown[module]).getBoolValue(), relayout);

    // The stereo mode chooses which of the level sliders are shown. A module's switch and its mode
    // are refreshed together; a mode change met in the same frame as a switch change is taken in
    // the next frame.
    if (changed (compEnabled) || changed (compMSEnabled))
    {
        compOnButton.setToggleState (param (compEnabled).getBoolValue(), juce::dontSendNotification);
        refreshStereoMode (compMSEnabled, compMSOn, param (compMSEnabled).getIntValue(),
                           { &compGainSlider, &compThresSlider },
                           { &compGainMSlider, &compGainSSlider, &compThresMSlider, &compThresSSlider });
    }

    if (changed (peakLimiterEnabled) || changed (peakLimiterMSEnabled))
    {
        peakLimOnButton.setToggleState (param (peakLimiterEnabled).getBoolValue(), juce::dontSendNotification);
        refreshStereoMode (peakLimiterMSEnabled, peakLimMSOn, param (peakLimiterMSEnabled).getIntValue(),
                           { &peakLimGainSlider, &peakLimThresholdSlider },
                           { &peakLimGainMSlider, &peakLimGainSSlider, &peakLimThresholdMSlider, &peakLimThresholdSSlider });
    }

    if (changed (clipperMSEnabled))
        refreshStereoMode (clipperMSEnabled, clipperMSOn, param (clipperMSEnabled).getBoolValue() ? 2 : 0,
                           { &clipperGainSlider, &clipperThresholdSlider },
                           { &clipperGainMSlider, &clipperGainSSlider, &clipperThresholdMSlider, &clipperThresholdSSlider });

    // The HF limiter's stereo mode and its type together choose one of four sets of sliders.
    if (changed (hfLimiterMSEnabled) || changed (hfLimiterType))
    {
        const bool relative = param (hfLimiterType).getBoolValue();
        const bool midSide = param (hfLimiterMSEnabled).getBoolValue();

        if (hfLimMSOn.stereoMode != (midSide ? 2 : 0))
        {
            hfLimMSOn.stereoMode = midSide ? 2 : 0;
            hfLimMSOn.repaint();
        }

        showControl (hfLimThresholdSlider, ! relative && ! midSide);
        showControl (hfLimThresholdMSlider, ! relative && midSide);
        showControl (hfLimThresholdSSlider, ! relative && midSide);
        showControl (hfLimRangeSlider, relative && ! midSide);
        showControl (hfLimRangeMSlider, relative && midSide);
        showControl (hfLimRangeSSlider, relative && midSide);

        for (auto* c : std::initializer_list<juce::Component*> { &hfLimThresholdSlider, &hfLimThresholdMSlider,
                                                                 &hfLimThresholdSSlider, &hfLimRangeSlider,
                                                                 &hfLimRangeMSlider, &hfLimRangeSSlider })
            syncLabel (*c);

        hfLimTypeCombo.setSelectedItemIndex (relative ? 1 : 0, juce::dontSendNotification);
    }

    // A dry mode shows one of its module's two dry sliders.
    if (changed (compDryMixMode))
        refreshDryMixMode (compDryMixMode, compDryMixSlider, compDryWetSlider);

    if (changed (peakLimiterDryMixMode))
        refreshDryMixMode (peakLimiterDryMixMode, peakLimDryMixSlider, peakLimDryWetSlider);

    if (changed (hfLimiterDryMixMode))
        refreshDryMixMode (hfLimiterDryMixMode, hfLimDryMixSlider, hfLimDryWetSlider);

    if (changed (clipperDryMixMode))
        refreshDryMixMode (clipperDryMixMode, clipperDryMixSlider, clipperDryWetSlider);

    // One value lights one of three buttons.
    if (changed (clipperMode))
    {
        const int v = param (clipperMode).getIntValue();
        clipperMode1.setToggleState (v == 0, juce::dontSendNotification);
        clipperMode2.setToggleState (v == 1, juce::dontSendNotification);
        clipperMode3.setToggleState (v == 2, juce::dontSendNotification);
    }

    // The quality is shown as the text of a menu button.
    if (changed (quality))
    {
        const auto text = param (quality).getText();

        if (qualityCombo.getButtonText() != text)
            qualityCombo.setButtonText (text);

        qualityCombo.setToggleState (false, juce::dontSendNotification);
    }

    // The pad also names the bypass button.
    if (changed (autoPad))
    {
        const bool on = param (autoPad).getBoolValue();
        padButton.setToggleState (on, juce::dontSendNotification);
        const juce::String text = on ? "EL BYPASS" : "BYPASS";

        if (bypassButton.getButtonText() != text)
            bypassButton.setButtonText (text);
    }

    // The ceiling kind lights its button and shows its slider, or the over lamp when there is none.
    if (changed (outputLimit))
    {
        const int v = param (outputLimit).getIntValue();
        pcmButton.setToggleState (v == 0, juce::dontSendNotification);
        truePeakButton.setToggleState (v == 1, juce::dontSendNotification);
        showControl (outputCeilingPCMSlider, v == 0);
        showControl (outputCeilingTPSlider, v == 1);
        showControl (overLED, v == 2);
        showControl (overLabel, v == 2);
    }

    // The meters draw the ceilings too.
    if (changed (outputCeilingTP))
    {
        refreshSlider (outputCeilingTPSlider, outputCeilingTP);
        refreshCeilings();
    }

    if (changed (outputCeilingPCM))
    {
        refreshSlider (outputCeilingPCMSlider, outputCeilingPCM);
        refreshCeilings();
    }

    // The meter section's settings each change the scales or readouts they set.
    if (changed (meterConfigEnabled))
        refreshConfigurationView();

    if (changed (meterPeakRange))
    {
        peakMeterRangeCombo.setSelectedItemIndex (param (meterPeakRange).getIntValue(), juce::dontSendNotification);
        refreshLevelMeterRange();
    }

    if (changed (meterEbuRange))
    {
        ebuRangeCombo.setSelectedItemIndex (param (meterEbuRange).getIntValue(), juce::dontSendNotification);
        refreshLoudnessScale();
        loudnessValueBoxBackground.setCurrentIndex (param (meterLoudnessBoxMode).getIntValue());
        loudnessMeter.repaint();
    }

    if (changed (meterEbuScale) || changed (meterLoudnessBoxMode))
        refreshLoudnessBox();

    if (changed (meterEbuZero))
    {
        refreshSlider (ebuZeroSlider, meterEbuZero);
        refreshLoudnessScale();
        loudnessMeter.repaint();
    }

    const int meterScales[numGainGroups] = { compMeterScale, peakLimiterMeterScale, hfLimiterMeterScale,
                                             clipperMeterScale, outputMeterScale };

    for (int k = 0; k < numGainGroups; ++k)
        if (changed (meterScales[k]))
            refreshGainReductionScale (k, meterScales[k]);

    if (changed (meterPeakBoxMode))
        refreshPeakBox();
}

void OrvaneVantelAudioProcessorEditor::refreshConfigurationView()
{
    const bool b = param (meterConfigEnabled).getBoolValue();
    meterConfigOnButton.setToggleState (b, juce::dontSendNotification);

    for (auto* c : std::initializer_list<juce::Component*> { &meterFaceButton, &levelMeter, &levelMeterScale,
                                                             &loudnessMeter, &loudnessMeterScale, &loudnessHistogram,
                                                             &peakValueBoxBackground, &peakValueBox,
                                                             &loudnessValueBoxBackground, &loudnessValueBox })
        showControl (*c, ! b);

    for (auto* c : std::initializer_list<juce::Component*> { &peakLabel, &loudnessLabel, &peakMeterRangeCombo,
                                                             &ebuRangeCombo, &ebuScaleCombo, &ebuZeroSlider })
        showControl (*c, b);

    for (auto* c : { &peakMeterRangeCombo, &ebuRangeCombo, &ebuScaleCombo })
        syncLabel (*c);

    syncLabel (ebuZeroSlider);
}

void OrvaneVantelAudioProcessorEditor::refreshCeilings()
{
    const double pcm = param (outputCeilingPCM).getPlainValue();
    const double truePeak = param (outputCeilingTP).getPlainValue();
    // The readout measures its over suppression with its own clock, so the change is stamped by it.
    const auto now = peakValueBox.clock();

    for (auto* meter : { static_cast<LevelMeterComponent*> (&levelMeter), static_cast<LevelMeterComponent*> (&peakValueBox) })
    {
        meter->pcmCeiling = pcm;
        meter->truePeakCeiling = truePeak;
        meter->ceilingChangeTime = now;
        meter->repaint();
    }

    levelMeter.repaint();
}

void OrvaneVantelAudioProcessorEditor::refreshLevelMeterRange()
{
    const int v = param (meterPeakRange).getIntValue();
    const auto steps = (float) (v + 1);

    for (auto* view : { static_cast<ScalableView*> (&levelMeter), static_cast<ScalableView*> (&levelMeterScale) })
    {
        view->minDb = -10.0f * steps;
        view->maxDb = 2.0f * steps;
        view->range = 12.0f * steps;
        view->resized();
        view->repaint();
    }
}

void OrvaneVantelAudioProcessorEditor::refreshLoudnessScale()
{
    const int mode = param (meterEbuRange).getIntValue();
    const int relative = param (meterEbuScale).getIntValue();
    const double target = param (meterEbuZero).getPlainValue();

    for (auto* meter : { static_cast<LoudnessMeter*> (&loudnessMeter), static_cast<LoudnessMeter*> (&loudnessMeterScale),
                         static_cast<LoudnessMeter*> (&loudnessHistogram), static_cast<LoudnessMeter*> (&loudnessValueBox) })
        meter->setScaleMode (mode, relative, target);
}

void OrvaneVantelAudioProcessorEditor::refreshLoudnessBox()
{
    const int relative = param (meterEbuScale).getIntValue();
    const int mode = param (meterLoudnessBoxMode).getIntValue();

    ebuScaleCombo.setSelectedItemIndex (relative, juce::dontSendNotification);
    refreshLoudnessScale();

    loudnessValueBoxBackground.setCurrentIndex (mode);
    const auto caption = valueText (meterLoudnessBoxMode, mode).replace (" max", {});

    if (loudnessValueBoxBackground.unitText != caption)
    {
        loudnessValueBoxBackground.unitText = caption;
        loudnessValueBoxBackground.repaint();
    }

    loudnessValueBox.textColour = palette.integrated;
    loudnessMeter.lraColour = (mode == 0 || mode == 1) ? juce::Colours::transparentBlack : juce::Colour (loudnessBlue);

    const juce::String unit = juce::String (relative == 0 ? "LUFS" : "LU") + ((mode == 1 || mode == 3) ? " max" : "");

    if (loudnessValueBox.unit != unit)
    {
        loudnessValueBox.unit = unit;
        loudnessValueBox.repaint();
    }

    loudnessMeter.repaint();
}

void OrvaneVantelAudioProcessorEditor::refreshGainReductionScale (int group, int parameter)
{
    const int v = param (parameter).getIntValue();
    grMeterBackgrounds[(size_t) group].setCurrentIndex (v);
    const auto range = (float) valueText (parameter, v).getIntValue();

    for (ScalableView* view : { static_cast<ScalableView*> (&grMeters[(size_t) group]),
                                static_cast<ScalableView*> (&grMeterScales[(size_t) group]) })
    {
        view->minDb = -range;
        view->maxDb = 0.0f;
        view->range = range;
        view->resized();
        view->repaint();
    }
}

void OrvaneVantelAudioProcessorEditor::refreshPeakBox()
{
    const int m = param (meterPeakBoxMode).getIntValue();

    if (m < 0 || m > 3)
        return;

    static const char* const units[] = { "dB FS", "dB FS max", "dB TP", "dB TP max" };
    const bool truePeak = m >= 2;
    const juce::String caption = truePeak ? "TRUE PEAK" : "PCM PEAK";

    if (peakValueBox.unit != units[m])
    {
        peakValueBox.unit = units[m];
        peakValueBox.repaint();
    }

    if (peakValueBoxBackground.unitText != caption)
    {
        peakValueBoxBackground.unitText = caption;
        peakValueBoxBackground.repaint();
    }

    const auto green = juce::Colour (0xff83d034).withMultipliedSaturation (0.9f);
    const auto darkGreen = green.withMultipliedBrightness (0.6f);
    const auto red = juce::Colour (0xffff004d);
    const auto darkRed = red.withMultipliedBrightness (0.6f);

    peakValueBox.truePeakMode = truePeak ? 1 : 0;
    peakValueBox.overCeiling = truePeak ? 1 : 0;
    peakValueBox.textColour = green;
    peakValueBox.truePeakOverColour = red;
    peakValueBox.pcmOverColour = red;
    peakValueBoxBackground.colour = green;

    levelMeter.truePeakMode = truePeak ? 1 : 0;
    levelMeter.truePeakColour = truePeak ? green : darkGreen;
    levelMeter.pcmColour = truePeak ? darkGreen : green;
    levelMeter.truePeakOverColour = truePeak ? red : darkRed;
    levelMeter.pcmOverColour = truePeak ? darkRed : red;

    peakValueBoxBackground.setCurrentIndex (m);
    levelMeter.repaint();
}

//==================================================================================================
// Meter feed and requests

void OrvaneVantelAudioProcessorEditor::feedMeters()
{
    auto& data = static_cast<DataInterface&> (vantelProcessor);
    auto fresh = [&data] (int id) { return data.isValueUpdated (id); };
    auto value = [&data] (int id) { return data.getValue (id); };

    const float led = (bool) value (VantelDataId::outputOver) ? 1.0f : 0.0f;

    if (overLED.level != led)
    {
        overLED.level = led;
        overLED.repaint();
    }

    juce::String message;

    if (bypassButton.getToggleState() && padButton.getToggleState())
        message = "EL BYPASS";
    else if (bypassButton.getToggleState())
        message = "BYPASS";
    else if (padButton.getToggleState())
        message = "AUTO PAD";
    else if (deltaButton.getToggleState())
        message = "DELTA";

    if (message.isNotEmpty())
    {
        if (bigDisplayMessage.messageText != message)
        {
            bigDisplayMessage.messageText = message;
            bigDisplayMessage.repaint();
        }

        showControl (bigDisplayMessage, true);
    }
    else
    {
        showControl (bigDisplayMessage, false);
    }

    const bool mono = (bool) value (VantelDataId::monoProcessing);
    const auto reductions = value (VantelDataId::gainReduction);

    if (fresh (VantelDataId::gainReduction) && reductions.isArray())
    {
        for (int k = 0; k < numGainGroups; ++k)
        {
            auto& meter = grMeters[(size_t) k];
            meter.setValue (0, (float) entry (reductions, juce::jmin (2 * k, numGainValues - 1)));
            meter.setValue (1, (float) entry (reductions, juce::jmin (2 * k + 1, numGainValues - 1)));
            const bool twoNeedles = k == 0 ? (param (compMSEnabled).getIntValue() != 0 && ! mono) : ! mono;

            if (meter.stereo != twoNeedles)
            {
                meter.stereo = twoNeedles;
                meter.valuesChanged();
            }

            meter.updatePeakHold();
        }
    }

    if (fresh (VantelDataId::loudnessRange))
    {
        const auto lra = value (VantelDataId::loudnessRange);
        loudnessMeter.setValue (2, (float) entry (lra, 0));
        loudnessMeter.setValue (3, (float) entry (lra, 1));
    }

    const int boxMode = param (meterLoudnessBoxMode).getIntValue();
    auto feedBar = [&] (int element, int id)
    {
        if (fresh (id))
            loudnessMeter.setValue (element, (float) (double) value (id));
    };

    if (boxMode == 0 || boxMode == 1)
    {
        feedBar (0, VantelDataId::momentaryLoudness);
        feedBar (1, VantelDataId::momentaryLoudnessMax);
        showControl (loudnessHistogram, ! meterConfigOnButton.getToggleState());
    }
    else if (boxMode == 2 || boxMode == 3)
    {
        feedBar (0, VantelDataId::shortTermLoudness);
        feedBar (1, VantelDataId::shortTermLoudnessMax);
        showControl (loudnessHistogram, false);
    }
    else if (boxMode == 4)
    {
        feedBar (0, VantelDataId::integratedLoudness);
        feedBar (1, VantelDataId::integratedLoudness);
        showControl (loudnessHistogram, false);
    }

    if (loudnessHistogram.isVisible())
    {
        const auto bins = value (VantelDataId::loudnessHistogram);

        if (fresh (VantelDataId::loudnessHistogram) && bins.isArray())
        {
            for (int i = 0; i < Histogram::numBins; ++i)
                loudnessHistogram.bins[(size_t) i] = entry (bins, i);

            loudnessHistogram.valuesChanged();
        }
    }

    loudnessMeter.valuesChanged();

    for (int i = 0; i < numLevelBars; ++i)
        levelMeter.setValue (i, (float) (double) value (VantelDataId::samplePeakLeft + i));

    levelMeter.valuesChanged();

    if (fresh (VantelDataId::moduleDetectorLevels))
    {
        const auto levels = value (VantelDataId::moduleDetectorLevels);

        if (levels.isArray() && levels.size() == numRingLevels)
        {
            auto ring = [&] (RotaryVUSlider& slider, int level, int enabled, int parameter)
            {
                if (! slider.isVisible())
                    return;

                float r = 0.0f;

                if (param (enabled).getBoolValue())
                {
                    auto& p = param (parameter);
                    const double l = entry (levels, level);
                    r = (float) juce::jlimit (0.0, 1.0, (l - p.getMin()) / (p.getMax() - p.getMin()));
                }

                if (slider.ringStart != 0.0f || slider.ringEnd != r)
                {
                    slider.ringStart = 0.0f;
                    slider.ringEnd = r;
                    slider.updateVuPaths();
                }
            };

            ring (compThresSlider, 0, compEnabled, compThresh);

            if (hfLimThresholdSlider.isVisible())
                ring (hfLimThresholdSlider, 2, hfLimiterEnabled, hfLimiterThreshold);
            else
                ring (hfLimRangeSlider, 2, hfLimiterEnabled, hfLimiterRange);

            ring (peakLimThresholdSlider, 1, peakLimiterEnabled, peakLimiterThreshold);
            ring (clipperThresholdSlider, 3, clipperEnabled, clipperThreshold);
        }
    }

    if (++frameCounter >= 2)
    {
        frameCounter = 0;
        const int peakMode = param (meterPeakBoxMode).getIntValue();

        if (peakMode >= 0 && peakMode <= 3)
        {
            const int id = VantelDataId::samplePeakLeft + 2 * peakMode;
            peakValueBox.setValue (0, (float) juce::jmax ((double) value (id), (double) value (id + 1)));
        }

        if (boxMode >= 0 && boxMode <= 4)
            loudnessValueBox.setValue (0, (float) (double) value (VantelDataId::momentaryLoudness + boxMode));
    }
}

void OrvaneVantelAudioProcessorEditor::requestMeterValues()
{
    auto& data = static_cast<DataInterface&> (vantelProcessor);

    for (int id : { VantelDataId::monoProcessing, VantelDataId::monoBus, VantelDataId::hostBypass,
                    VantelDataId::engineLowLatency, VantelDataId::gainReduction, VantelDataId::loudnessRange })
        data.requestValue (id);

    const int boxMode = param (meterLoudnessBoxMode).getIntValue();

    if (boxMode == 0 || boxMode == 1)
    {
        data.requestValue (VantelDataId::momentaryLoudness);
        data.requestValue (VantelDataId::momentaryLoudnessMax);
    }
    else if (boxMode == 2 || boxMode == 3)
    {
        data.requestValue (VantelDataId::shortTermLoudness);
        data.requestValue (VantelDataId::shortTermLoudnessMax);
    }
    else if (boxMode == 4)
    {
        data.requestValue (VantelDataId::integratedLoudness);
    }

    if (loudnessHistogram.isVisible())
        data.requestValue (VantelDataId::loudnessHistogram);

    for (int i = 0; i < numLevelBars; ++i)
        data.requestValue (VantelDataId::samplePeakLeft + i);

    data.requestValue (VantelDataId::outputOver);
    data.requestValue (VantelDataId::moduleDetectorLevels);
}
