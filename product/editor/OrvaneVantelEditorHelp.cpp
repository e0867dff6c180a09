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
        // Bounds are read from this control when it is registered, relative to the panel it lies
        // on.
        const juce::Component* control;
        // The name of the control's entry in the help document.
        const char* id;
        // One of the HelpTipPlacement values, saying where the tip is drawn.
        int placement;
    };

    /** Adds the regions of controls that lie on one panel: their bounds are relative to the panel,
        the overlay's are the editor's. */
    void addPanelRegions (DynamicHelpOverlay& overlay, const juce::Component& panel,
                          std::initializer_list<ControlRegion> controls)
    {
        // Each control's bounds are offset by the panel's position. A control at (10, 50) on a
        // panel at (300, 40) is registered at (310, 90) in editor coordinates.
        for (const auto& c : controls)
            overlay.addRegion (c.control->getBounds() + panel.getPosition(), c.id, c.placement);
    }

    /** Adds the controls a module shows for its stereo mode: single ones, or mid/width pairs. */
    void addStereoSet (DynamicHelpOverlay& overlay, const juce::Component& panel, bool midSide,
                       std::initializer_list<ControlRegion> single, std::initializer_list<ControlRegion> pairs)
    {
        // Only the chosen set is registered, so controls hidden by the current stereo mode claim
        // no region and cannot take a shown control's tip.
        addPanelRegions (overlay, panel, midSide ? pairs : single);
    }
}

juce::String OrvaneVantelAudioProcessorEditor::getProductHelpDocument() const
{
    // The help text is the embedded help_xml data, decoded from UTF-8 on each call.
    return juce::String::fromUTF8 (BinaryData::help_xml, BinaryData::help_xmlSize);
}

void OrvaneVantelAudioProcessorEditor::registerHelpRegions (DynamicHelpOverlay& overlay)
{
    // The base editor's regions are added first. Because the first registered region under a point
    // is the one explained, they take precedence over any product region that overlaps them.
    OrvaneEditor::registerHelpRegions (overlay);

    constexpr int automatic = HelpTipPlacement::automatic;
    constexpr int below = HelpTipPlacement::below;
    constexpr int left = HelpTipPlacement::left;
    constexpr int above = HelpTipPlacement::above;

    // Which of a module's alternative controls is shown is decided from the parameters, which the
    // refresh has just made the controls follow: a toggle state is not kept for every such choice
    // (the clipper's and the HF limiter's stereo buttons only draw their mode).
    const auto on = [this] (int index) { return param (index).getBoolValue(); };
    // The grab-strip region is the bottom u(40) of the editor across the panel's width. That is
    // the band grabStripBounds gives for its strip height of 40, so the tip covers exactly where a
    // press picks the module up.
    const auto grabStrip = [this, &overlay] (int module)
    {
        const auto& panel = modulePanels[(size_t) module];
        overlay.addRegion ({ panel.getX(), getHeight() - u (40), panel.getWidth(), u (40) }, "dragAndDropArea",
                           automatic);
    };
    // Only the dry slider the mode parameter shows is registered: mode on gives the dry amount
    // slider, off the dry mix slider, matching what refreshDryMixMode shows.
    const auto drySlider = [this, &overlay, on] (int module, int modeParameter, const juce::Component& dryMix,
                                                 const char* dryMixId, const juce::Component& dryAmount,
                                                 const char* dryAmountId)
    {
        const bool amount = on (modeParameter);
        addPanelRegions (overlay, modulePanels[(size_t) module],
                         { { amount ? &dryAmount : &dryMix, amount ? dryAmountId : dryMixId, automatic } });
    };

    // Each module's regions are added only while its visibility parameter is on, so a hidden
    // panel, which may lie under a shown one, takes no tips.
    if (on (compVisible))
    {
        const auto& panel = modulePanels[compressorModule];
        grabStrip (compressorModule);
        // The compressor's meter, on button and stereo button place their tips above; its other
        // controls use automatic placement.
        addPanelRegions (overlay, panel, { { &gainReduction.grMeterBackgrounds[compressorModule], "compGR", above },
                                           { &compressor.compOnButton, "compOnButton", above },
                                           { &compressor.compMSOn, "compMSOn", above },
                                           { &compressor.compModeCombo, "compModeCombo", automatic } });
        // Only stereo mode 2 shows the mid/width pairs. Modes 0 and 1 both keep the single drive
        // and threshold knobs, so both register the single set.
        addStereoSet (overlay, panel, param (compMSEnabled).getIntValue() == 2,
                      { { &compressor.compGainSlider, "compGainSlider", automatic },
                        { &compressor.compThresSlider, "compThresSlider", automatic } },
                      { { &compressor.compGainMSlider, "compGainMSlider", automatic },
                        { &compressor.compGainSSlider, "compGainSSlider", automatic },
                        { &compressor.compThresMSlider, "compThresMSlider", automatic },
                        { &compressor.compThresSSlider, "compThresSSlider", automatic } });
        // Ratio, attack and release show in every stereo mode and are always registered with the
        // panel.
        addPanelRegions (overlay, panel, { { &compressor.compRatioSlider, "compRatioSlider", automatic },
                                           { &compressor.compAttackSlider, "compAttackSlider", automatic },
                                           { &compressor.compReleaseSlider, "compReleaseSlider", automatic } });
        drySlider (compressorModule, compDryMixMode, compressor.compDryMixSlider, "compDryMixSlider",
                   compressor.compDryWetSlider, "compDryWetSlider");
    }

    // The peak limiter is registered the same way as the compressor, with automatic placement
    // throughout.
    if (on (peakLimiterVisible))
    {
        const auto& panel = modulePanels[peakLimiterModule];
        grabStrip (peakLimiterModule);
        addPanelRegions (overlay, panel,
                         { { &gainReduction.grMeterBackgrounds[peakLimiterModule], "peakLimGR", automatic },
                           { &peakLimiter.peakLimOnButton, "peakLimOnButton", automatic },
                           { &peakLimiter.peakLimMSOn, "peakLimMSOn", automatic } });
        // As for the compressor, stereo mode 2 alone selects the four mid/width sliders.
        addStereoSet (overlay, panel, param (peakLimiterMSEnabled).getIntValue() == 2,
                      { { &peakLimiter.peakLimGainSlider, "peakLimGainSlider", automatic },
                        { &peakLimiter.peakLimThresholdSlider, "peakLimThresholdSlider", automatic } },
                      { { &peakLimiter.peakLimGainMSlider, "peakLimGainMSlider", automatic },
                        { &peakLimiter.peakLimGainSSlider, "peakLimGainSSlider", automatic },
                        { &peakLimiter.peakLimThresholdMSlider, "peakLimThresholdMSlider", automatic },
                        { &peakLimiter.peakLimThresholdSSlider, "peakLimThresholdSSlider", automatic } });
        // Emphasis, release, brickwall, multiband and lookahead show in every stereo mode.
        addPanelRegions (overlay, panel,
                         { { &peakLimiter.peakLimEmphasisSlider, "peakLimEmphasisSlider", automatic },
                           { &peakLimiter.peakLimReleaseSlider, "peakLimReleaseSlider", automatic },
                           { &peakLimiter.peakLimBrickwallButton, "peakLimBrickwallButton", automatic },
                           { &peakLimiter.peakLimiterMultibandButton, "peakLimiterMultibandButton", automatic },
                           { &peakLimiter.peakLimLookahead, "peakLimLookahead", automatic } });
        drySlider (peakLimiterModule, peakLimiterDryMixMode, peakLimiter.peakLimDryMixSlider, "peakLimDryMixSlider",
                   peakLimiter.peakLimDryWetSlider, "peakLimDryWetSlider");
    }

    // The HF limiter adds a solo button to its header group. Its stereo and type parameters are
    // read as on or off, not as three-state values.
    if (on (hfLimiterVisible))
    {
        const auto& panel = modulePanels[hfLimiterModule];
        grabStrip (hfLimiterModule);
        addPanelRegions (overlay, panel, { { &gainReduction.grMeterBackgrounds[hfLimiterModule], "hfLimGR", automatic },
                                           { &hfLimiter.hfLimOnButton, "hfLimOnButton", automatic },
                                           { &hfLimiter.hfLimSoloButton, "hfLimSoloButton", automatic },
                                           { &hfLimiter.hfLimMSOn, "hfLimMSOn", automatic } });
        // "Rel." shows the range controls, "Abs." the threshold controls; each as a mid/width pair
        // in mid/side mode.
        if (on (hfLimiterType))
            addStereoSet (overlay, panel, on (hfLimiterMSEnabled),
                          { { &hfLimiter.hfLimRangeSlider, "hfLimRangeSlider", automatic } },
                          { { &hfLimiter.hfLimRangeMSlider, "hfLimRangeMSlider", automatic },
                            { &hfLimiter.hfLimRangeSSlider, "hfLimRangeSSlider", automatic } });
        else
            addStereoSet (overlay, panel, on (hfLimiterMSEnabled),
                          { { &hfLimiter.hfLimThresholdSlider, "hfLimThresholdSlider", automatic } },
                          { { &hfLimiter.hfLimThresholdMSlider, "hfLimThresholdMSlider", automatic },
                            { &hfLimiter.hfLimThresholdSSlider, "hfLimThresholdSSlider", automatic } });
        // The type selector and frequency slider show for either type and are registered after
        // whichever stereo set was chosen.
        addPanelRegions (overlay, panel, { { &hfLimiter.hfLimTypeCombo, "hfLimTypeCombo", automatic },
                                           { &hfLimiter.hfLimFreqSlider, "hfLimFreqSlider", automatic } });
        drySlider (hfLimiterModule, hfLimiterDryMixMode, hfLimiter.hfLimDryMixSlider, "hfLimDryMixSlider",
                   hfLimiter.hfLimDryWetSlider, "hfLimDryWetSlider");
    }

    // The clipper's stereo parameter is read as on or off, unlike the three-state modes of the
    // compressor and peak limiter.
    if (on (clippervisible))
    {
        const auto& panel = modulePanels[clipperModule];
        grabStrip (clipperModule);
        addPanelRegions (overlay, panel, { { &gainReduction.grMeterBackgrounds[clipperModule], "clipperGR", automatic },
                                           { &clipper.clipperOnButton, "clipperOnButton", automatic },
                                           { &clipper.clipperMSOn, "clipperMSOn", automatic } });
        addStereoSet (overlay, panel, on (clipperMSEnabled),
                      { { &clipper.clipperGainSlider, "clipperGainSlider", automatic },
                        { &clipper.clipperThresholdSlider, "clipperThresholdSlider", automatic } },
                      { { &clipper.clipperGainMSlider, "clipperGainMSlider", automatic },
                        { &clipper.clipperGainSSlider, "clipperGainSSlider", automatic },
                        { &clipper.clipperThresholdMSlider, "clipperThresholdMSlider", automatic },
                        { &clipper.clipperThresholdSSlider, "clipperThresholdSSlider", automatic } });
        // Each of the three mode buttons gets its own region; buttonClicked writes them as clipper
        // modes 0, 1 and 2.
        addPanelRegions (overlay, panel, { { &clipper.clipperKneeSlider, "clipperKneeSlider", automatic },
                                           { &clipper.clipperSeparationSlider, "clipperSeparationSlider", automatic },
                                           { &clipper.clipperMode1, "clipperMode1", automatic },
                                           { &clipper.clipperMode2, "clipperMode2", automatic },
                                           { &clipper.clipperMode3, "clipperMode3", automatic } });
        drySlider (clipperModule, clipperDryMixMode, clipper.clipperDryMixSlider, "clipperDryMixSlider",
                   clipper.clipperDryWetSlider, "clipperDryWetSlider");
    }

    // The meter panel has no grab strip or gain-reduction group. Its two header buttons take tips
    // below, and everything else takes tips to the left.
    if (on (meterVisible))
    {
        const auto& panel = modulePanels[meterModule];
        addPanelRegions (overlay, panel, { { &meterSection.meterOnButton, "meterOnButton", below },
                                           { &meterSection.meterConfigOnButton, "meterConfigOnButton", below } });
        // With configuration on, the range and scale selectors take the place of the meters,
        // scales and value boxes, so only one of the two sets is registered.
        if (on (meterConfigEnabled))
            addPanelRegions (overlay, panel, { { &meterSection.peakMeterRangeCombo, "peakMeterRangeCombo", left },
                                               { &meterSection.ebuRangeCombo, "ebuRangeCombo", left },
                                               { &meterSection.ebuScaleCombo, "ebuScaleCombo", left },
                                               { &meterSection.ebuZeroSlider, "ebuZeroSlider", left } });
        else
            addPanelRegions (overlay, panel,
                             { { &meterSection.levelMeter, "levelMeter", left },
                               { &meterSection.levelMeterScale, "levelMeterScale", left },
                               { &meterSection.loudnessMeter, "loudnessMeter", left },
                               { &meterSection.loudnessMeterScale, "loudnessMeterScale", left },
                               { &meterSection.peakValueBoxBackground, "peakValueBoxBackground", left },
                               { &meterSection.loudnessValueBoxBackground, "loudnessValueBoxBackground", left } });
    }

    // The ceiling sliders (which share their place) and the over lamp take turns in one spot: the
    // lamp shows only while the ceiling is off, and a region over a hidden control would take the
    // shown one's tip, the first registered region being the one explained. The bypass button is
    // the equal-loudness bypass while the auto pad is on.
    const auto& output = modulePanels[outputModule];
    // Output limit 2 is the ceiling-off value written when the PCM or true-peak button is turned
    // off.
    const bool ceilingOff = param (outputLimit).getIntValue() == 2;
    // The output's gain-reduction group is the last, after the four modules'.
    addPanelRegions (overlay, output, { { &gainReduction.grMeterBackgrounds[numGainGroups - 1], "outputGR", automatic },
                                        { &outputSection.outputDriveSlider, "outputDriveSlider", automatic } });
    // Registered before the buttons, the single ceiling region stands for both ceiling sliders,
    // since they share one place.
    if (! ceilingOff)
        addPanelRegions (overlay, output,
                         { { &outputSection.outputCeilingPCMSlider, "outputCeilingSlider", automatic } });
    // The bypass button's region names a different help entry depending on the auto pad parameter.
    addPanelRegions (overlay, output,
                     { { &outputSection.pcmButton, "pcmButton", automatic },
                       { &outputSection.truePeakButton, "truePeakButton", automatic },
                       { &outputSection.padButton, "padButton", automatic },
                       { &outputSection.bypassButton, on (autoPad) ? "elBypassButton" : "bypassButton", automatic },
                       { &outputSection.deltaButton, "deltaButton", automatic } });
    // The over lamp's region takes the ceiling slider's place while the ceiling is off, so exactly
    // one of the two is registered.
    if (ceilingOff)
        addPanelRegions (overlay, output, { { &outputSection.overLED, "overLED", automatic } });

    // The toolbar row lies in the editor itself.
    for (const auto& [control, id] :
         { std::pair<const juce::Component*, const char*> { &toolbarRow.channelCombo, "channelCombo" },
           { &toolbarRow.qualityCombo, "qualityCombo" },
           { &toolbarRow.modulesButton, "modulesButton" } })
        overlay.addRegion (control->getBounds(), id, below);
}
