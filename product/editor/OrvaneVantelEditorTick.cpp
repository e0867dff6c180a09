// The product editor's frame: controls follow their parameters (the table of rows here, each panel's
// own rows in its file) and meters follow the processor's data values.
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"

#include "framework/params/Parameter.h"
#include "framework/params/StateController.h"
#include "product/processor/OrvaneVantelAudioProcessor.h"
#include "product/processor/ModuleOrderTable.h"
#include "product/processor/VantelDataId.h"
#include "product/processor/VantelParamIndex.h"

namespace
{
    // Eight level bars are read from consecutive ids, starting at samplePeakLeft.
    constexpr int numLevelBars = 8;
    // The gain-reduction array holds ten values, two per group. Any index past the last is clamped
    // to it.
    constexpr int numGainValues = 10;
    // Four detector levels, used by index: 0 compressor, 1 peak limiter, 2 HF limiter, 3 clipper.
    constexpr int numRingLevels = 4;
    // How long the invalid module order banner stays, in milliseconds.
    constexpr int invalidOrderBannerMs = 3000;

    // Returns 0.0 when v is not an array or i is past its end, so a short or missing array feeds
    // zeros.
    double entry (const juce::var& v, int i)
    {
        return v.isArray() && i < v.size() ? (double) v[i] : 0.0;
    }
}

// Checking also clears the editor's change flag, so only the first check of a parameter in a frame
// sees the change.
bool OrvaneVantelAudioProcessorEditor::changed (int index) const
{
    return param (index).testAndClearChangeFlag (Parameter::editorChange);
}

// Replies come in first, so the control refresh and the meter feed read what arrived. New requests
// go out after feeding.
void OrvaneVantelAudioProcessorEditor::tick()
{
    receiveProcessorReplies (vantelProcessor);

    bool relayout = false;
    refreshControls (relayout);
    feedMeters();

    // Calling setScale with the current scale redoes the layout.
    if (relayout)
        setScale (scale);

    requestMeterValues();
    OrvaneEditor::tick();
}

//==================================================================================================
// Control refresh

void OrvaneVantelAudioProcessorEditor::refreshSlider (BetterSlider& slider, int parameter)
{
    // The value is snapped as when not dragging and set without notification, so slider listeners
    // are not called when a parameter is only shown.
    const double v = slider.snapValue (param (parameter).getNormalisedValue(), juce::Slider::notDragging);
    slider.setValue (v, juce::dontSendNotification);
}

void OrvaneVantelAudioProcessorEditor::showControl (juce::Component& control, bool visible)
{
    // Visibility is changed only when it differs.
    if (control.isVisible() != visible)
        control.setVisible (visible);
}

void OrvaneVantelAudioProcessorEditor::syncLabel (juce::Component& control)
{
    // Searches linearly for the first label of this control. A control with no label is left
    // alone.
    for (auto* label : controlLabels)
    {
        if (label->labelledControl == &control)
        {
            syncLabelTo (*label);
            return;
        }
    }
}

// Mode 2 is mid-side: the single controls hide, the pair show, and labels follow once visibility
// is set. Only the compressor and peak limiter set the button's toggle; other modules only store
// stereoMode.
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

    // stereoMode is stored and repainted only when the mode differs.
    if (button.stereoMode != mode)
    {
        button.stereoMode = mode;
        button.repaint();
    }
}

void OrvaneVantelAudioProcessorEditor::setPanelShown (int module, bool shown, bool& relayout)
{
    // module indexes both modulePanels and toggles, so the module constants run in the toggles'
    // order, compressor to meter.
    auto& panel = modulePanels[(size_t) module];
    panel.isShown = shown;
    panel.setVisible (shown);
    juce::Button* toggles[] = { &compVisibleButton, &peakLimVisibleButton, &hfLimVisibleButton, &clipperVisibleButton,
                                &meterVisibleButton };
    toggles[module]->setToggleState (shown, juce::dontSendNotification);
    // Every call asks for a relayout, even if shown did not change.
    relayout = true;
}

void OrvaneVantelAudioProcessorEditor::refreshDryMixMode (int parameter, juce::Component& dryMix, juce::Component& dryWet)
{
    // True shows the dry/wet control; false shows the dry mix.
    const bool b = param (parameter).getBoolValue();
    showControl (dryMix, ! b);
    showControl (dryWet, b);
    syncLabel (dryMix);
    syncLabel (dryWet);
}

void OrvaneVantelAudioProcessorEditor::showValue (const ControlRow& row)
{
    auto& p = param (row.parameter);

    // Each kind casts row.control to the type it stands for. sliderValue also refreshes the
    // optional second control.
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
            // Combo item ids start at 1, so a parameter value of 0 selects id 1.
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

        // An out-of-range order still sets relayout; the banner is the only sign of it.
        if (param (moduleOrder).getIntValue() >= numModuleOrders)
            showInfoBanner (juce::Colours::orangered, "Invalid module order specified, ignoring the parameter.", {},
                            invalidOrderBannerMs, false);
    }

    // A shown or hidden panel changes the layout.
    const int panelShown[] = { compVisible, peakLimiterVisible, hfLimiterVisible, clippervisible, meterVisible };

    // module indexes panelShown, so compressorModule to meterModule must run in that list's order.
    for (int module = compressorModule; module <= meterModule; ++module)
        if (changed (panelShown[module]))
            setPanelShown (module, param (panelShown[module]).getBoolValue(), relayout);

    // Each panel's controls that show more than their own parameter, in panel order.
    refreshCompressor();
    // Each panel refresh runs every frame and acts only on its own change flags.
    refreshPeakLimiter();
    refreshHfLimiter();
    refreshClipper();
    refreshToolbarRow();
    refreshOutputSection();
    refreshMeterSection();
    refreshGainReductionScales();
}

//==================================================================================================
// Meter feed and requests

void OrvaneVantelAudioProcessorEditor::feedMeters()
{
    auto& data = static_cast<DataInterface&> (vantelProcessor);
    auto fresh = [&data] (int id) { return data.isValueUpdated (id); };
    auto value = [&data] (int id) { return data.getValue (id); };

    // The over lamp is fully on or off, and it is repainted only when the data flips it.
    const float led = (bool) value (VantelDataId::outputOver) ? 1.0f : 0.0f;

    if (outputSection.overLED.level != led)
    {
        outputSection.overLED.level = led;
        outputSection.overLED.repaint();
    }

    juce::String message;

    // The big display's priority is bypass with pad, then bypass, then pad, then delta. With none
    // of them lit it hides.
    if (outputSection.bypassButton.getToggleState() && outputSection.padButton.getToggleState())
        message = "EL BYPASS";
    else if (outputSection.bypassButton.getToggleState())
        message = "BYPASS";
    else if (outputSection.padButton.getToggleState())
        message = "AUTO PAD";
    else if (outputSection.deltaButton.getToggleState())
        message = "DELTA";

    if (message.isNotEmpty())
    {
        if (meterSection.bigDisplayMessage.messageText != message)
        {
            meterSection.bigDisplayMessage.messageText = message;
            meterSection.bigDisplayMessage.repaint();
        }

        showControl (meterSection.bigDisplayMessage, true);
    }
    else
    {
        showControl (meterSection.bigDisplayMessage, false);
    }

    const bool mono = (bool) value (VantelDataId::monoProcessing);
    const auto reductions = value (VantelDataId::gainReduction);

    if (fresh (VantelDataId::gainReduction) && reductions.isArray())
    {
        for (int k = 0; k < numGainGroups; ++k)
        {
            auto& meter = gainReduction.grMeters[(size_t) k];
            // Group k reads entries 2k and 2k+1, clamped to the last; for example, group 2 reads
            // entries 4 and 5.
            meter.setValue (0, (float) entry (reductions, juce::jmin (2 * k, numGainValues - 1)));
            meter.setValue (1, (float) entry (reductions, juce::jmin (2 * k + 1, numGainValues - 1)));
            // The compressor group shows two needles only when its mid-side parameter is nonzero
            // and processing is not mono. Every other group needs only no mono.
            const bool twoNeedles = k == 0 ? (param (compMSEnabled).getIntValue() != 0 && ! mono) : ! mono;

            if (meter.stereo != twoNeedles)
            {
                meter.stereo = twoNeedles;
                meter.valuesChanged();
            }

            // Peak holds advance only on fresh gain-reduction data.
            meter.updatePeakHold();
        }
    }

    if (fresh (VantelDataId::loudnessRange))
    {
        const auto lra = value (VantelDataId::loudnessRange);
        // Loudness range fills elements 2 and 3, while elements 0 and 1 are the bars fed below.
        meterSection.loudnessMeter.setValue (2, (float) entry (lra, 0));
        meterSection.loudnessMeter.setValue (3, (float) entry (lra, 1));
    }

    const int boxMode = param (meterLoudnessBoxMode).getIntValue();
    auto feedBar = [&] (int element, int id)
    {
        if (fresh (id))
            meterSection.loudnessMeter.setValue (element, (float) (double) value (id));
    };

    // Box modes 0 and 1 feed momentary values, 2 and 3 short-term, and 4 integrated on both bars.
    // The histogram shows only in modes 0 and 1 with meterConfigOnButton unlit.
    if (boxMode == 0 || boxMode == 1)
    {
        feedBar (0, VantelDataId::momentaryLoudness);
        feedBar (1, VantelDataId::momentaryLoudnessMax);
        showControl (meterSection.loudnessHistogram, ! meterSection.meterConfigOnButton.getToggleState());
    }
    else if (boxMode == 2 || boxMode == 3)
    {
        feedBar (0, VantelDataId::shortTermLoudness);
        feedBar (1, VantelDataId::shortTermLoudnessMax);
        showControl (meterSection.loudnessHistogram, false);
    }
    else if (boxMode == 4)
    {
        feedBar (0, VantelDataId::integratedLoudness);
        feedBar (1, VantelDataId::integratedLoudness);
        showControl (meterSection.loudnessHistogram, false);
    }

    // Bins are fed only while the histogram shows; requestMeterValues asks for them under the same
    // test.
    if (meterSection.loudnessHistogram.isVisible())
    {
        const auto bins = value (VantelDataId::loudnessHistogram);

        if (fresh (VantelDataId::loudnessHistogram) && bins.isArray())
        {
            for (int i = 0; i < Histogram::numBins; ++i)
                meterSection.loudnessHistogram.bins[(size_t) i] = entry (bins, i);

            meterSection.loudnessHistogram.valuesChanged();
        }
    }

    // The loudness meter is told of new values every frame, whether or not any element was fed.
    meterSection.loudnessMeter.valuesChanged();

    // The level bars are read every frame, fresh or not.
    for (int i = 0; i < numLevelBars; ++i)
        meterSection.levelMeter.setValue (i, (float) (double) value (VantelDataId::samplePeakLeft + i));

    meterSection.levelMeter.valuesChanged();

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
                    // The level is mapped into the threshold parameter's range. With min -30, max
                    // 0 and level -12, r is 0.6. Levels outside the range clamp to 0 or 1, and a
                    // disabled module gives 0.
                    r = (float) juce::jlimit (0.0, 1.0, (l - p.getMin()) / (p.getMax() - p.getMin()));
                }

                // The ring's paths are rebuilt only when its end changes or its start is not 0.
                if (slider.ringStart != 0.0f || slider.ringEnd != r)
                {
                    slider.ringStart = 0.0f;
                    slider.ringEnd = r;
                    slider.updateVuPaths();
                }
            };

            ring (compressor.compThresSlider, 0, compEnabled, compThresh);

            // The HF ring goes to the threshold slider when it is visible, otherwise to the range
            // slider.
            if (hfLimiter.hfLimThresholdSlider.isVisible())
                ring (hfLimiter.hfLimThresholdSlider, 2, hfLimiterEnabled, hfLimiterThreshold);
            else
                ring (hfLimiter.hfLimRangeSlider, 2, hfLimiterEnabled, hfLimiterRange);

            ring (peakLimiter.peakLimThresholdSlider, 1, peakLimiterEnabled, peakLimiterThreshold);
            ring (clipper.clipperThresholdSlider, 3, clipperEnabled, clipperThreshold);
        }
    }

    // The two value boxes update every second frame.
    if (++frameCounter >= 2)
    {
        frameCounter = 0;
        const int peakMode = param (meterPeakBoxMode).getIntValue();

        if (peakMode >= 0 && peakMode <= 3)
        {
            // Peak modes 0 to 3 each pick a pair of ids, two apart per mode from samplePeakLeft,
            // and show the larger value. For example, mode 1 reads samplePeakLeft+2 and +3.
            const int id = VantelDataId::samplePeakLeft + 2 * peakMode;
            meterSection.peakValueBox.setValue (0, (float) juce::jmax ((double) value (id), (double) value (id + 1)));
        }

        // The loudness box reads momentaryLoudness plus the mode, the same mapping meterAltClicked
        // uses.
        if (boxMode >= 0 && boxMode <= 4)
            meterSection.loudnessValueBox.setValue (0,
                                                    (float) (double) value (VantelDataId::momentaryLoudness + boxMode));
    }
}

// Requests the values that feedMeters and refreshProcessingState read. The loudness ids follow the
// box mode, and the histogram id follows the histogram's visibility.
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
        // Integrated mode requests a single id, which feedMeters puts on both bars.
        data.requestValue (VantelDataId::integratedLoudness);
    }

    if (meterSection.loudnessHistogram.isVisible())
        data.requestValue (VantelDataId::loudnessHistogram);

    for (int i = 0; i < numLevelBars; ++i)
        data.requestValue (VantelDataId::samplePeakLeft + i);

    data.requestValue (VantelDataId::outputOver);
    data.requestValue (VantelDataId::moduleDetectorLevels);
}
