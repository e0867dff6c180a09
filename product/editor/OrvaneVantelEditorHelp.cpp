// The product editor's part of the dynamic help: its document and the regions of its controls.
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"

#include "BinaryData.h"
#include "framework/params/Parameter.h"
#include "product/processor/VantelParamIndex.h"

namespace
{
    /** One control the help explains, under its name in the help document. */
    struct ControlRegion
    {
        const juce::Component* control;
        const char* id;
        int placement;
    };

    /** Adds the regions of controls that lie on one panel: their bounds are relative to the panel,
        the overlay's are the editor's. */
    void addPanelRegions (DynamicHelpOverlay& overlay, const juce::Component& panel,
                          std::initializer_list<ControlRegion> controls)
    {
        for (const auto& c : controls)
            overlay.addRegion (c.control->getBounds() + panel.getPosition(), c.id, c.placement);
    }

    /** Adds the controls a module shows for its stereo mode: single ones, or mid/width pairs. */
    void addStereoSet (DynamicHelpOverlay& overlay, const juce::Component& panel, bool midSide,
                       std::initializer_list<ControlRegion> single, std::initializer_list<ControlRegion> pairs)
    {
        addPanelRegions (overlay, panel, midSide ? pairs : single);
    }
}

juce::String OrvaneVantelAudioProcessorEditor::getProductHelpDocument() const
{
    return juce::String::fromUTF8 (BinaryData::help_xml, BinaryData::help_xmlSize);
}

void OrvaneVantelAudioProcessorEditor::registerHelpRegions (DynamicHelpOverlay& overlay)
{
    OrvaneEditor::registerHelpRegions (overlay);

    constexpr int automatic = HelpTipPlacement::automatic;
    constexpr int below = HelpTipPlacement::below;
    constexpr int left = HelpTipPlacement::left;
    constexpr int above = HelpTipPlacement::above;

    // Which of a module's alternative controls is shown is decided from the parameters, which the
    // refresh has just made the controls follow: a toggle state is not kept for every such choice
    // (the clipper's and the HF limiter's stereo buttons only draw their mode).
    const auto on = [this] (int index) { return param (index).getBoolValue(); };
    const auto grabStrip = [this, &overlay] (int module)
    {
        const auto& panel = modulePanels[(size_t) module];
        overlay.addRegion ({ panel.getX(), getHeight() - u (40), panel.getWidth(), u (40) }, "dragAndDropArea",
                           automatic);
    };
    const auto drySlider = [this, &overlay, on] (int module, int modeParameter, const juce::Component& dryMix,
                                                 const char* dryMixId, const juce::Component& dryAmount,
                                                 const char* dryAmountId)
    {
        const bool amount = on (modeParameter);
        addPanelRegions (overlay, modulePanels[(size_t) module],
                         { { amount ? &dryAmount : &dryMix, amount ? dryAmountId : dryMixId, automatic } });
    };

    if (on (compVisible))
    {
        const auto& panel = modulePanels[compressorModule];
        grabStrip (compressorModule);
        addPanelRegions (overlay, panel, { { &grMeterBackgrounds[compressorModule], "compGR", above },
                                           { &compOnButton, "compOnButton", above },
                                           { &compMSOn, "compMSOn", above },
                                           { &compModeCombo, "compModeCombo", automatic } });
        addStereoSet (overlay, panel, param (compMSEnabled).getIntValue() == 2,
                      { { &compGainSlider, "compGainSlider", automatic }, { &compThresSlider, "compThresSlider", automatic } },
                      { { &compGainMSlider, "compGainMSlider", automatic }, { &compGainSSlider, "compGainSSlider", automatic },
                        { &compThresMSlider, "compThresMSlider", automatic },
                        { &compThresSSlider, "compThresSSlider", automatic } });
        addPanelRegions (overlay, panel, { { &compRatioSlider, "compRatioSlider", automatic },
                                           { &compAttackSlider, "compAttackSlider", automatic },
                                           { &compReleaseSlider, "compReleaseSlider", automatic } });
        drySlider (compressorModule, compDryMixMode, compDryMixSlider, "compDryMixSlider", compDryWetSlider,
                   "compDryWetSlider");
    }

    if (on (peakLimiterVisible))
    {
        const auto& panel = modulePanels[peakLimiterModule];
        grabStrip (peakLimiterModule);
        addPanelRegions (overlay, panel, { { &grMeterBackgrounds[peakLimiterModule], "peakLimGR", automatic },
                                           { &peakLimOnButton, "peakLimOnButton", automatic },
                                           { &peakLimMSOn, "peakLimMSOn", automatic } });
        addStereoSet (overlay, panel, param (peakLimiterMSEnabled).getIntValue() == 2,
                      { { &peakLimGainSlider, "peakLimGainSlider", automatic },
                        { &peakLimThresholdSlider, "peakLimThresholdSlider", automatic } },
                      { { &peakLimGainMSlider, "peakLimGainMSlider", automatic },
                        { &peakLimGainSSlider, "peakLimGainSSlider", automatic },
                        { &peakLimThresholdMSlider, "peakLimThresholdMSlider", automatic },
                        { &peakLimThresholdSSlider, "peakLimThresholdSSlider", automatic } });
        addPanelRegions (overlay, panel, { { &peakLimEmphasisSlider, "peakLimEmphasisSlider", automatic },
                                           { &peakLimReleaseSlider, "peakLimReleaseSlider", automatic },
                                           { &peakLimBrickwallButton, "peakLimBrickwallButton", automatic },
                                           { &peakLimiterMultibandButton, "peakLimiterMultibandButton", automatic },
                                           { &peakLimLookahead, "peakLimLookahead", automatic } });
        drySlider (peakLimiterModule, peakLimiterDryMixMode, peakLimDryMixSlider, "peakLimDryMixSlider",
                   peakLimDryWetSlider, "peakLimDryWetSlider");
    }

    if (on (hfLimiterVisible))
    {
        const auto& panel = modulePanels[hfLimiterModule];
        grabStrip (hfLimiterModule);
        addPanelRegions (overlay, panel, { { &grMeterBackgrounds[hfLimiterModule], "hfLimGR", automatic },
                                           { &hfLimOnButton, "hfLimOnButton", automatic },
                                           { &hfLimSoloButton, "hfLimSoloButton", automatic },
                                           { &hfLimMSOn, "hfLimMSOn", automatic } });
        // "Rel." shows the range controls, "Abs." the threshold controls; each as a mid/width pair
        // in mid/side mode.
        if (on (hfLimiterType))
            addStereoSet (overlay, panel, on (hfLimiterMSEnabled), { { &hfLimRangeSlider, "hfLimRangeSlider", automatic } },
                          { { &hfLimRangeMSlider, "hfLimRangeMSlider", automatic },
                            { &hfLimRangeSSlider, "hfLimRangeSSlider", automatic } });
        else
            addStereoSet (overlay, panel, on (hfLimiterMSEnabled),
                          { { &hfLimThresholdSlider, "hfLimThresholdSlider", automatic } },
                          { { &hfLimThresholdMSlider, "hfLimThresholdMSlider", automatic },
                            { &hfLimThresholdSSlider, "hfLimThresholdSSlider", automatic } });
        addPanelRegions (overlay, panel, { { &hfLimTypeCombo, "hfLimTypeCombo", automatic },
                                           { &hfLimFreqSlider, "hfLimFreqSlider", automatic } });
        drySlider (hfLimiterModule, hfLimiterDryMixMode, hfLimDryMixSlider, "hfLimDryMixSlider", hfLimDryWetSlider,
                   "hfLimDryWetSlider");
    }

    if (on (clippervisible))
    {
        const auto& panel = modulePanels[clipperModule];
        grabStrip (clipperModule);
        addPanelRegions (overlay, panel, { { &grMeterBackgrounds[clipperModule], "clipperGR", automatic },
                                           { &clipperOnButton, "clipperOnButton", automatic },
                                           { &clipperMSOn, "clipperMSOn", automatic } });
        addStereoSet (overlay, panel, on (clipperMSEnabled),
                      { { &clipperGainSlider, "clipperGainSlider", automatic },
                        { &clipperThresholdSlider, "clipperThresholdSlider", automatic } },
                      { { &clipperGainMSlider, "clipperGainMSlider", automatic },
                        { &clipperGainSSlider, "clipperGainSSlider", automatic },
                        { &clipperThresholdMSlider, "clipperThresholdMSlider", automatic },
                        { &clipperThresholdSSlider, "clipperThresholdSSlider", automatic } });
        addPanelRegions (overlay, panel, { { &clipperKneeSlider, "clipperKneeSlider", automatic },
                                           { &clipperSeparationSlider, "clipperSeparationSlider", automatic },
                                           { &clipperMode1, "clipperMode1", automatic },
                                           { &clipperMode2, "clipperMode2", automatic },
                                           { &clipperMode3, "clipperMode3", automatic } });
        drySlider (clipperModule, clipperDryMixMode, clipperDryMixSlider, "clipperDryMixSlider", clipperDryWetSlider,
                   "clipperDryWetSlider");
    }

    if (on (meterVisible))
    {
        const auto& panel = modulePanels[meterModule];
        addPanelRegions (overlay, panel, { { &meterOnButton, "meterOnButton", below },
                                           { &meterConfigOnButton, "meterConfigOnButton", below } });
        if (on (meterConfigEnabled))
            addPanelRegions (overlay, panel, { { &peakMeterRangeCombo, "peakMeterRangeCombo", left },
                                               { &ebuRangeCombo, "ebuRangeCombo", left },
                                               { &ebuScaleCombo, "ebuScaleCombo", left },
                                               { &ebuZeroSlider, "ebuZeroSlider", left } });
        else
            addPanelRegions (overlay, panel, { { &levelMeter, "levelMeter", left },
                                               { &levelMeterScale, "levelMeterScale", left },
                                               { &loudnessMeter, "loudnessMeter", left },
                                               { &loudnessMeterScale, "loudnessMeterScale", left },
                                               { &peakValueBoxBackground, "peakValueBoxBackground", left },
                                               { &loudnessValueBoxBackground, "loudnessValueBoxBackground", left } });
    }

    // The ceiling sliders (which share their place) and the over lamp take turns in one spot: the
    // lamp shows only while the ceiling is off, and a region over a hidden control would take the
    // shown one's tip, the first registered region being the one explained. The bypass button is
    // the equal-loudness bypass while the auto pad is on.
    const auto& output = modulePanels[outputModule];
    const bool ceilingOff = param (outputLimit).getIntValue() == 2;
    // The output's gain-reduction group is the last, after the four modules'.
    addPanelRegions (overlay, output, { { &grMeterBackgrounds[numGainGroups - 1], "outputGR", automatic },
                                        { &outputDriveSlider, "outputDriveSlider", automatic } });
    if (! ceilingOff)
        addPanelRegions (overlay, output, { { &outputCeilingPCMSlider, "outputCeilingSlider", automatic } });
    addPanelRegions (overlay, output, { { &pcmButton, "pcmButton", automatic },
                                        { &truePeakButton, "truePeakButton", automatic },
                                        { &padButton, "padButton", automatic },
                                        { &bypassButton, on (autoPad) ? "elBypassButton" : "bypassButton", automatic },
                                        { &deltaButton, "deltaButton", automatic } });
    if (ceilingOff)
        addPanelRegions (overlay, output, { { &overLED, "overLED", automatic } });

    // The toolbar row lies in the editor itself.
    for (const auto& [control, id] : { std::pair<const juce::Component*, const char*> { &channelCombo, "channelCombo" },
                                       { &qualityCombo, "qualityCombo" },
                                       { &modulesButton, "modulesButton" } })
        overlay.addRegion (control->getBounds(), id, below);
}
