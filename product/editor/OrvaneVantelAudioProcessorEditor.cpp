// The product editor's construction: the panels, their controls bound to their parameters, the
// meters, the captions and the toolbar row.
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"

#include "framework/params/Parameter.h"
#include "framework/params/StateController.h"
#include "gui/widgets/SharedFonts.h"
#include "gui/widgets/SharedImages.h"
#include "product/editor/VantelProductLinks.h"
#include "product/processor/OrvaneVantelAudioProcessor.h"
#include "product/processor/VantelParamIndex.h"

namespace
{
    constexpr juce::uint32 loudnessBlue = 0xff50bfef;
    constexpr juce::uint32 overRed = 0xffff004d;
    constexpr juce::uint32 vuRingColour = 0x9950bfef;
    constexpr juce::juce_wchar wrenchGlyph = 0xf0ad;
    constexpr int largeKnobTicks = 42;
    constexpr int knobTicks = 36;
    constexpr int frequencyCaptionReduction = 22;
    constexpr int loudnessRangeClickModes = 5;

    /** The darker second needle of a gain-reduction group: each colour channel × 2/3, truncated. */
    juce::Colour secondNeedleColour (juce::Colour c)
    {
        return juce::Colour ((juce::uint8) (c.getRed() * 2 / 3), (juce::uint8) (c.getGreen() * 2 / 3),
                             (juce::uint8) (c.getBlue() * 2 / 3), c.getAlpha());
    }

    OrvaneVantelAudioProcessorEditor::Palette makePalette()
    {
        const auto peak = juce::Colour (0xff83d034).withMultipliedSaturation (0.9f);
        return { peak, peak.withMultipliedBrightness (0.6f), juce::Colour (overRed), juce::Colour (loudnessBlue),
                 juce::Colour (loudnessBlue), juce::Colour (loudnessBlue), juce::Colour (loudnessBlue) };
    }
}

void installVantelEditor()
{
    OrvaneVantelAudioProcessor::editorFactory = [] (OrvaneVantelAudioProcessor& processor) -> juce::AudioProcessorEditor*
    {
        return new OrvaneVantelAudioProcessorEditor (processor);
    };
    // The editors' process-wide faces and pictures go with the last instance of the process.
    OrvaneVantelAudioProcessor::releaseEditorResources = []
    {
        SharedFonts::deleteInstance();
        SharedImages::release();
    };
}

OrvaneVantelAudioProcessorEditor::OrvaneVantelAudioProcessorEditor (OrvaneVantelAudioProcessor& p)
    : OrvaneEditor (p, vantelProductLinks()),
      palette (makePalette()),
      vantelProcessor (p)
{
    buildCompressor();
    buildPeakLimiter();
    buildHfLimiter();
    buildClipper();
    buildOutput();
    buildMeterSection();
    buildGainReductionGroups();
    buildToolbarRow();
    buildCaptions();
    bindControls();

    outputLabel.setLookAndFeel (&textNakedSliderLookAndFeel);
    outputLabel.setInterceptsMouseClicks (false, false);
    outputLabel.setText ("OUTPUT", juce::dontSendNotification);
    outputLabel.setJustificationType (juce::Justification::centred);
    modulePanels[outputModule].addAndMakeVisible (outputLabel);

    for (int k = 0; k < numModules; ++k)
    {
        auto& panel = modulePanels[(size_t) k];
        panel.moduleId = k;
        panel.layoutPosition = k;
        panel.setInterceptsMouseClicks (false, true);
        addAndMakeVisible (panel);
    }

    addAndMakeVisible (dragAndDropMarkers);

    addAndMakeVisible (moduleVisibilityOverlay);
    moduleVisibilityOverlay.setBufferedToImage (true);
    moduleVisibilityOverlay.setVisible (false);
    moduleVisibilityOverlay.addListener (this);

    setScale (scale);
    tick();
}

OrvaneVantelAudioProcessorEditor::~OrvaneVantelAudioProcessorEditor()
{
    endOpenDrags();

    // Every control lets go of the product's looks before they go, and a slider deleted in a
    // drag has nobody left to report its end to.
    std::function<void (juce::Component&)> release = [this, &release] (juce::Component& c)
    {
        c.setLookAndFeel (nullptr);

        if (auto* slider = dynamic_cast<juce::Slider*> (&c))
            slider->removeListener (this);

        for (auto* child : c.getChildren())
            release (*child);
    };

    for (auto& panel : modulePanels)
        release (panel);

    for (auto* c : { static_cast<juce::Component*> (&qualityCombo), static_cast<juce::Component*> (&channelCombo),
                     static_cast<juce::Component*> (&modulesButton), static_cast<juce::Component*> (&moduleVisibilityOverlay) })
        release (*c);

    for (auto& background : grMeterBackgrounds)
        background.removeListener (this);

    for (auto& meter : grMeters)
        meter.removeListener (this);

    for (auto* background : { &levelMeterBackground, &loudnessMeterBackground,
                              static_cast<MeterBackground*> (&peakValueBoxBackground),
                              static_cast<MeterBackground*> (&loudnessValueBoxBackground) })
        background->removeListener (this);
}

Parameter& OrvaneVantelAudioProcessorEditor::param (int index) const
{
    auto* p = stateController.paramManager->get (index);
    return p != nullptr ? *p : invalidParameter();
}

juce::String OrvaneVantelAudioProcessorEditor::valueText (int index, int value) const
{
    auto& p = param (index);
    return p.getTextForNormalised (p.toNormalised ((double) value));
}

juce::StringArray OrvaneVantelAudioProcessorEditor::valueTexts (int index) const
{
    juce::StringArray texts;

    for (int v = param (index).getIntMin(); v <= param (index).getIntMax(); ++v)
        texts.add (valueText (index, v));

    return texts;
}

//==================================================================================================
// Setup of one control of each kind

void OrvaneVantelAudioProcessorEditor::setUpSlider (BetterSlider& slider, juce::LookAndFeel& look,
                                                    const juce::String& name, juce::Slider::SliderStyle style,
                                                    int parameter, int rulerTicks, ModuleComponent& panel,
                                                    bool inTable)
{
    slider.setLookAndFeel (&look);

    if (name.isNotEmpty())
        slider.setName (name);

    slider.setSliderStyle (style);
    slider.addListener (this);
    slider.attachParameter (&param (parameter), parameter);

    if (rulerTicks > 0 && slider.isRotary())
    {
        auto& p = param (parameter);
        slider.ruler.setVisible (true);
        slider.ruler.numTicks = rulerTicks;
        // The declared default, not one a preset may have set since.
        slider.ruler.markerValue = p.toNormalised (p.getInitialDefault());
    }

    panel.addAndMakeVisible (slider);

    if (inTable)
        controlParameterTable.add ({ &slider, parameter });

    sliders.add (&slider);
}

void OrvaneVantelAudioProcessorEditor::setUpKnob (BetterSlider& slider, const juce::String& name, int parameter,
                                                  ModuleComponent& panel, bool large)
{
    setUpSlider (slider, large ? static_cast<juce::LookAndFeel&> (customLookAndFeel) : smallSliderLookAndFeel, name,
                 juce::Slider::RotaryVerticalDrag, parameter, large ? largeKnobTicks : knobTicks, panel, true);
}

void OrvaneVantelAudioProcessorEditor::setUpVuKnob (RotaryVUSlider& slider, const juce::String& name, int parameter,
                                                    ModuleComponent& panel)
{
    slider.ringColour = juce::Colour (vuRingColour);
    setUpKnob (slider, name, parameter, panel, false);
}

void OrvaneVantelAudioProcessorEditor::setUpValueSlider (BetterSlider& slider, const juce::String& name,
                                                         int parameter, ModuleComponent& panel, bool inTable)
{
    setUpSlider (slider, textSliderLookAndFeel, name, juce::Slider::LinearBarVertical, parameter, 0, panel, inTable);
}

void OrvaneVantelAudioProcessorEditor::setUpSelector (ComboSlider& box, const juce::String& name, int parameter,
                                                      int initialIndex, ModuleComponent& panel, bool inTable)
{
    box.setLookAndFeel (&customLookAndFeel);
    box.setName (name);
    box.setWantsKeyboardFocus (false);
    box.setMouseClickGrabsKeyboardFocus (false);
    box.setJustificationType (juce::Justification::centred);
    box.addItemList (valueTexts (parameter), param (parameter).getIntMin() + 1);

    if (initialIndex >= 0)
        box.setSelectedItemIndex (initialIndex, juce::dontSendNotification);

    box.addListener (this);
    panel.addAndMakeVisible (box);

    if (inTable)
        controlParameterTable.add ({ &box, parameter });
}

void OrvaneVantelAudioProcessorEditor::setUpButton (juce::Button& button, juce::LookAndFeel* look,
                                                    const juce::String& name, const juce::String& text, bool focus,
                                                    bool togglesOnClick, juce::Component& parent, int parameter)
{
    if (look != nullptr)
        button.setLookAndFeel (look);

    if (! focus)
    {
        button.setWantsKeyboardFocus (false);
        button.setMouseClickGrabsKeyboardFocus (false);
    }

    if (name.isNotEmpty())
        button.setName (name);

    button.setButtonText (text);

    if (togglesOnClick)
        button.setClickingTogglesState (true);

    button.addListener (this);
    parent.addAndMakeVisible (button);

    if (parameter >= 0)
        controlParameterTable.add ({ &button, parameter });
}

void OrvaneVantelAudioProcessorEditor::setUpCaptionLabel (juce::Label& label, const juce::String& text,
                                                          ModuleComponent& panel)
{
    label.setLookAndFeel (&textNakedSliderLookAndFeel);
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    panel.addAndMakeVisible (label);
}

//==================================================================================================
// The panels

void OrvaneVantelAudioProcessorEditor::buildCompressor()
{
    auto& panel = modulePanels[compressorModule];
    setUpButton (compOnButton, &blueLookAndFeel, {}, "COMPRESSOR", true, true, panel, compEnabled);
    setUpButton (compVisibleButton, &blueLookAndFeel, {}, "COMPRESSOR", true, true, moduleVisibilityOverlay, -1);
    setUpButton (compMSOn, nullptr, {}, {}, false, true, panel, compMSEnabled);
    setUpKnob (compGainSlider, "DRIVE", compGain, panel, true);
    setUpValueSlider (compGainMSlider, "DRIVE", compGain, panel);
    setUpValueSlider (compGainSSlider, "WIDTH DRIVE", compWidthGain, panel);
    setUpVuKnob (compThresSlider, "THRESHOLD", compThresh, panel);
    setUpValueSlider (compThresMSlider, "THRESHOLD", compThresh, panel);
    setUpValueSlider (compThresSSlider, "WIDTH THRES", compWidthThresh, panel);
    setUpKnob (compRatioSlider, "RATIO", compRatio, panel, false);
    setUpKnob (compAttackSlider, "ATTACK", compAttack, panel, false);
    setUpKnob (compReleaseSlider, "RELEASE", compRelease, panel, false);
    setUpValueSlider (compDryWetSlider, "DRY AMT", compDryWet, panel);
    setUpValueSlider (compDryMixSlider, "DRY MIX", compDryMix, panel);
    setUpSelector (compModeCombo, "MODE", compMode, -1, panel, true);
}

void OrvaneVantelAudioProcessorEditor::buildPeakLimiter()
{
    auto& panel = modulePanels[peakLimiterModule];
    setUpButton (peakLimOnButton, &blueLookAndFeel, {}, "PEAK LIMITER", true, true, panel, peakLimiterEnabled);
    setUpButton (peakLimVisibleButton, &blueLookAndFeel, {}, "PEAK LIMITER", true, true, moduleVisibilityOverlay, -1);
    setUpButton (peakLimMSOn, nullptr, {}, {}, false, true, panel, peakLimiterMSEnabled);
    setUpKnob (peakLimGainSlider, "DRIVE", peakLimiterGain, panel, true);
    setUpValueSlider (peakLimGainMSlider, "DRIVE", peakLimiterGain, panel);
    setUpValueSlider (peakLimGainSSlider, "WIDTH DRIVE", peakLimiterWidthGain, panel);
    setUpVuKnob (peakLimThresholdSlider, "THRESHOLD", peakLimiterThreshold, panel);
    setUpValueSlider (peakLimThresholdMSlider, "THRESHOLD", peakLimiterThreshold, panel);
    setUpValueSlider (peakLimThresholdSSlider, "WIDTH THRES", peakLimiterWidthThreshold, panel);
    setUpKnob (peakLimEmphasisSlider, "FOCUS", peakLimiterFocus, panel, false);
    setUpKnob (peakLimReleaseSlider, "RECOVERY", peakLimiterRelease, panel, false);
    setUpValueSlider (peakLimDryWetSlider, "DRY AMT", peakLimiterDryWet, panel);
    setUpValueSlider (peakLimDryMixSlider, "DRY MIX", peakLimiterDryMix, panel);
    setUpButton (peakLimBrickwallButton, &blueLookAndFeel, "LIMIT", "B. WALL", false, true, panel, peakLimiterBrickwall);
    setUpButton (peakLimiterMultibandButton, &blueLookAndFeel, "TYPE", "MULTI B.", false, true, panel,
                 peakLimiterMultiband);
    setUpSelector (peakLimLookahead, "AHEAD", peakLimiterLookahead, 0, panel, true);
}

void OrvaneVantelAudioProcessorEditor::buildHfLimiter()
{
    auto& panel = modulePanels[hfLimiterModule];
    setUpButton (hfLimOnButton, &blueLookAndFeel, {}, "HF LIM", true, true, panel, hfLimiterEnabled);
    setUpButton (hfLimVisibleButton, &blueLookAndFeel, {}, "HF LIM", true, true, moduleVisibilityOverlay, -1);
    setUpButton (hfLimMSOn, nullptr, {}, {}, false, true, panel, hfLimiterMSEnabled);
    setUpVuKnob (hfLimThresholdSlider, "THRESHOLD", hfLimiterThreshold, panel);
    setUpValueSlider (hfLimThresholdMSlider, "THRESHOLD", hfLimiterThreshold, panel);
    setUpValueSlider (hfLimThresholdSSlider, "WIDTH THRES", hfLimiterWidthThreshold, panel);
    setUpVuKnob (hfLimRangeSlider, "RANGE", hfLimiterRange, panel);
    setUpValueSlider (hfLimRangeMSlider, "RANGE", hfLimiterRange, panel);
    setUpValueSlider (hfLimRangeSSlider, "WIDTH RANGE", hfLimiterWidthRange, panel);
    setUpValueSlider (hfLimFreqSlider, "FREQ", hfLimiterFrequency, panel);
    setUpButton (hfLimSoloButton, &blueLookAndFeel, {}, "S", false, true, panel, hfLimiterSolo);
    setUpSelector (hfLimTypeCombo, "TYPE", hfLimiterType, 0, panel, true);
    setUpValueSlider (hfLimDryWetSlider, "DRY AMT", hfLimiterDryWet, panel);
    setUpValueSlider (hfLimDryMixSlider, "DRY MIX", hfLimiterDryMix, panel);
}

void OrvaneVantelAudioProcessorEditor::buildClipper()
{
    auto& panel = modulePanels[clipperModule];
    setUpButton (clipperOnButton, &blueLookAndFeel, {}, "CLIPPER", true, true, panel, clipperEnabled);
    setUpButton (clipperVisibleButton, &blueLookAndFeel, {}, "CLIPPER", true, true, moduleVisibilityOverlay, -1);
    setUpButton (clipperMSOn, nullptr, {}, {}, false, true, panel, clipperMSEnabled);
    setUpKnob (clipperGainSlider, "DRIVE", clipperGain, panel, true);
    setUpValueSlider (clipperGainMSlider, "DRIVE", clipperGain, panel);
    setUpValueSlider (clipperGainSSlider, "WIDTH DRIVE", clipperWidthGain, panel);
    setUpVuKnob (clipperThresholdSlider, "THRESHOLD", clipperThreshold, panel);
    setUpValueSlider (clipperThresholdMSlider, "THRESHOLD", clipperThreshold, panel);
    setUpValueSlider (clipperThresholdSSlider, "WIDTH THRES", clipperWidthThreshold, panel);
    setUpKnob (clipperKneeSlider, "KNEE", clipperKnee, panel, false);
    setUpKnob (clipperSeparationSlider, "SEPARATION", clipperSeparation, panel, false);
    setUpValueSlider (clipperDryWetSlider, "DRY AMT", clipperDryWet, panel);
    setUpValueSlider (clipperDryMixSlider, "DRY MIX", clipperDryMix, panel);
    setUpButton (clipperMode1, &blueLookAndFeel, "MODE", "B. WALL", false, true, panel, clipperMode);
    setUpButton (clipperMode2, &blueLookAndFeel, {}, "OPEN", false, true, panel, clipperMode);
    setUpButton (clipperMode3, &blueLookAndFeel, {}, "LF CLIP.", false, true, panel, clipperMode);
}

void OrvaneVantelAudioProcessorEditor::buildOutput()
{
    auto& panel = modulePanels[outputModule];
    setUpKnob (outputDriveSlider, "DRIVE", outputDrive, panel, false);
    setUpValueSlider (outputCeilingTPSlider, {}, outputCeilingTP, panel);
    setUpValueSlider (outputCeilingPCMSlider, {}, outputCeilingPCM, panel);
    setUpCaptionLabel (overLabel, "OVER", panel);
    overLED.ledState = 1;
    panel.addAndMakeVisible (overLED);
    setUpButton (pcmButton, &goldLookAndFeel, {}, "PCM", false, true, panel, outputLimit);
    setUpButton (truePeakButton, &goldLookAndFeel, "CEILING", "TRUE PEAK", false, true, panel, outputLimit);
    setUpButton (deltaButton, &goldLookAndFeel, {}, "DELTA", false, true, panel, delta);
    setUpButton (padButton, &goldLookAndFeel, {}, "AUTO PAD", false, true, panel, autoPad);
    setUpButton (bypassButton, &goldLookAndFeel, {}, "BYPASS", false, true, panel, bypass);
}

void OrvaneVantelAudioProcessorEditor::buildMeterSection()
{
    auto& panel = modulePanels[meterModule];
    setUpButton (meterOnButton, &blueLookAndFeel, {}, "METER", true, true, panel, -1);
    setUpButton (meterVisibleButton, &blueLookAndFeel, {}, "METER", true, true, moduleVisibilityOverlay, -1);
    setUpButton (meterConfigOnButton, nullptr, {}, juce::String::charToString (wrenchGlyph), false, true, panel, -1);

    meterFaceButton.setOpaque (true);
    meterFaceButton.addListener (this);
    panel.addAndMakeVisible (meterFaceButton);

    auto addModes = [this] (MeterBackground& background, int parameter)
    {
        for (const auto& text : valueTexts (parameter))
            background.addModeName (text);
    };

    for (auto [background, parameter] : { std::pair { &levelMeterBackground, (int) meterPeakRange },
                                          std::pair { &loudnessMeterBackground, (int) meterEbuRange } })
    {
        background->addListener (this);
        background->menuLookAndFeel = &contextMenuLookAndFeel;
        addModes (*background, parameter);
        panel.addAndMakeVisible (*background);
    }

    loudnessMeterBackground.selectableCount = loudnessRangeClickModes;

    setUpSelector (peakMeterRangeCombo, "RANGE", meterPeakRange, -1, panel, false);
    setUpSelector (ebuRangeCombo, "RANGE", meterEbuRange, -1, panel, false);
    setUpSelector (ebuScaleCombo, "SCALE", meterEbuScale, -1, panel, false);
    setUpValueSlider (ebuZeroSlider, "ZERO LU", meterEbuZero, panel, false);

    for (auto* view : { static_cast<ScalableView*> (&levelMeter), static_cast<ScalableView*> (&levelMeterScale) })
    {
        view->minDb = -40.0f;
        view->maxDb = 6.0f;
        view->range = 46.0f;
    }

    peakValueBox.textColour = palette.peak;
    peakValueBox.unit = "dB TP";
    peakValueBoxBackground.unitText = "TRUE PEAK";
    peakValueBoxBackground.addListener (this);
    peakValueBoxBackground.colour = palette.peak;
    loudnessValueBox.textColour = palette.integrated;
    loudnessValueBox.unit = "LUFS";
    loudnessValueBoxBackground.unitText = "INTEGRATED";
    loudnessValueBoxBackground.addListener (this);
    loudnessValueBoxBackground.colour = palette.integrated;

    for (auto [background, parameter] : { std::pair { &peakValueBoxBackground, (int) meterPeakBoxMode },
                                          std::pair { &loudnessValueBoxBackground, (int) meterLoudnessBoxMode } })
    {
        background->menuLookAndFeel = &contextMenuLookAndFeel;
        background->stepStyle = MeterBackground::wrapping;
        addModes (*background, parameter);
    }

    setUpCaptionLabel (peakLabel, "PEAK", panel);
    setUpCaptionLabel (loudnessLabel, "LOUDNESS", panel);

    levelMeter.truePeakColour = palette.peak;
    levelMeter.pcmColour = palette.peakDim;
    levelMeter.truePeakOverColour = palette.over;
    loudnessMeter.colour = palette.shortTerm;
    loudnessMeter.lraColour = palette.shortTerm;
    loudnessHistogram.colour = palette.histogram;

    for (auto* c : std::initializer_list<juce::Component*> { &levelMeter, &levelMeterScale, &loudnessMeter,
                                                             &loudnessHistogram, &loudnessMeterScale,
                                                             &peakValueBoxBackground, &peakValueBox,
                                                             &loudnessValueBoxBackground, &loudnessValueBox,
                                                             &bigDisplayMessage })
        panel.addAndMakeVisible (c);

    bigDisplayMessage.setVisible (false);
}

void OrvaneVantelAudioProcessorEditor::buildGainReductionGroups()
{
    static constexpr int panels[numGainGroups] = { compressorModule, peakLimiterModule, hfLimiterModule,
                                                   clipperModule, outputModule };
    // The five meter-scale parameters share their texts.
    const auto scaleTexts = valueTexts (compMeterScale);

    for (int k = 0; k < numGainGroups; ++k)
    {
        const auto colour = juce::Colour (k == numGainGroups - 1 ? overRed : loudnessBlue);
        auto& background = grMeterBackgrounds[(size_t) k];
        auto& scaleView = grMeterScales[(size_t) k];
        auto& meter = grMeters[(size_t) k];

        background.setOpaque (true);
        background.menuLookAndFeel = &contextMenuLookAndFeel;
        background.addListener (this);
        background.accentColour = colour;

        for (const auto& text : scaleTexts)
            background.addModeName (text);

        scaleView.mirrored = true;
        scaleView.minDb = -6.0f;
        scaleView.maxDb = 0.0f;
        scaleView.range = 6.0f;
        scaleView.colour = colour;

        meter.addListener (this);
        meter.mirrored = true;
        meter.reversed = false;
        meter.minDb = -6.0f;
        meter.maxDb = 0.0f;
        meter.range = 6.0f;
        meter.colour1 = colour;
        meter.colour2 = secondNeedleColour (colour);

        auto& panel = modulePanels[(size_t) panels[k]];
        panel.addAndMakeVisible (background);
        panel.addAndMakeVisible (scaleView);
        panel.addAndMakeVisible (meter);
    }
}

void OrvaneVantelAudioProcessorEditor::buildToolbarRow()
{
    setUpButton (qualityCombo, &toolbarLookAndFeel, {}, "Quality", true, false, *this, -1);
    qualityCombo.setClickingTogglesState (false);
    qualityCombo.setRepaintsOnMouseActivity (true);

    channelCombo.setLookAndFeel (&toolbarLookAndFeel);
    channelCombo.addItemList (valueTexts (channels), param (channels).getIntMin() + 1);

    channelCombo.setSelectedItemIndex (0, juce::dontSendNotification);
    channelCombo.addListener (this);
    addAndMakeVisible (channelCombo);

    setUpButton (modulesButton, &toolbarLookAndFeel, {}, "Modules", false, true, *this, -1);
}

void OrvaneVantelAudioProcessorEditor::buildCaptions()
{
    for (auto& panel : modulePanels)
    {
        // Captions added during the walk have no name and are passed over.
        for (int i = 0; i < panel.getNumChildComponents(); ++i)
        {
            auto* control = panel.getChildComponent (i);

            if (control->getName().isEmpty())
                continue;

            auto* label = controlLabels.add (new ControlLabel());
            label->setText (control->getName(), juce::dontSendNotification);
            label->labelledControl = control;
            label->widthReduction = control == &hfLimFreqSlider ? frequencyCaptionReduction : 0;
            label->setBufferedToImage (true);
            label->setInterceptsMouseClicks (false, false);
            label->setJustificationType (juce::Justification::centred);
            label->setLookAndFeel (&nakedButtonLookAndFeel);
            label->setColour (juce::Label::textColourId, juce::Colours::white.withMultipliedBrightness (0.95f));
            panel.addAndMakeVisible (label);
        }
    }
}

void OrvaneVantelAudioProcessorEditor::bindControls()
{
    const auto slider = Shown::sliderValue;
    const auto toggle = Shown::toggleState;
    const auto item = Shown::itemIndex;

    controlRows = {
        { compGain, slider, &compGainSlider, &compGainMSlider }, { compWidthGain, slider, &compGainSSlider },
        { compThresh, slider, &compThresSlider, &compThresMSlider }, { compWidthThresh, slider, &compThresSSlider },
        { compRatio, slider, &compRatioSlider }, { compAttack, slider, &compAttackSlider },
        { compRelease, slider, &compReleaseSlider }, { compDryMix, slider, &compDryMixSlider },
        { compDryWet, slider, &compDryWetSlider }, { compMode, Shown::itemId, &compModeCombo },

        { peakLimiterGain, slider, &peakLimGainSlider, &peakLimGainMSlider },
        { peakLimiterWidthGain, slider, &peakLimGainSSlider },
        { peakLimiterThreshold, slider, &peakLimThresholdSlider, &peakLimThresholdMSlider },
        { peakLimiterWidthThreshold, slider, &peakLimThresholdSSlider },
        { peakLimiterFocus, slider, &peakLimEmphasisSlider }, { peakLimiterRelease, slider, &peakLimReleaseSlider },
        { peakLimiterDryMix, slider, &peakLimDryMixSlider }, { peakLimiterDryWet, slider, &peakLimDryWetSlider },
        { peakLimiterBrickwall, toggle, &peakLimBrickwallButton },
        { peakLimiterMultiband, toggle, &peakLimiterMultibandButton },
        { peakLimiterLookahead, item, &peakLimLookahead },

        { hfLimiterEnabled, toggle, &hfLimOnButton }, { hfLimiterSolo, toggle, &hfLimSoloButton },
        { hfLimiterThreshold, slider, &hfLimThresholdSlider, &hfLimThresholdMSlider },
        { hfLimiterWidthThreshold, slider, &hfLimThresholdSSlider },
        { hfLimiterRange, slider, &hfLimRangeSlider, &hfLimRangeMSlider },
        { hfLimiterWidthRange, slider, &hfLimRangeSSlider }, { hfLimiterFrequency, slider, &hfLimFreqSlider },
        { hfLimiterDryMix, slider, &hfLimDryMixSlider }, { hfLimiterDryWet, slider, &hfLimDryWetSlider },

        { clipperEnabled, toggle, &clipperOnButton },
        { clipperGain, slider, &clipperGainSlider, &clipperGainMSlider },
        { clipperWidthGain, slider, &clipperGainSSlider },
        { clipperThreshold, slider, &clipperThresholdSlider, &clipperThresholdMSlider },
        { clipperWidthThreshold, slider, &clipperThresholdSSlider }, { clipperKnee, slider, &clipperKneeSlider },
        { clipperSeparation, slider, &clipperSeparationSlider }, { clipperDryMix, slider, &clipperDryMixSlider },
        { clipperDryWet, slider, &clipperDryWetSlider },

        { outputDrive, slider, &outputDriveSlider }, { delta, toggle, &deltaButton }, { bypass, toggle, &bypassButton },
        { meterEnabled, toggle, &meterOnButton }, { channels, item, &channelCombo } };

    // These show more than their own parameter (a stereo mode, a caption, a panel, a meter scale),
    // so the refresh shows them with the rest of what they show.
    for (ControlRow row : { ControlRow { compEnabled, toggle, &compOnButton },
                            ControlRow { peakLimiterEnabled, toggle, &peakLimOnButton },
                            ControlRow { hfLimiterType, item, &hfLimTypeCombo },
                            ControlRow { autoPad, toggle, &padButton },
                            ControlRow { meterConfigEnabled, toggle, &meterConfigOnButton },
                            ControlRow { meterPeakRange, item, &peakMeterRangeCombo },
                            ControlRow { meterEbuRange, item, &ebuRangeCombo },
                            ControlRow { meterEbuScale, item, &ebuScaleCombo },
                            ControlRow { compVisible, toggle, &compVisibleButton },
                            ControlRow { peakLimiterVisible, toggle, &peakLimVisibleButton },
                            ControlRow { hfLimiterVisible, toggle, &hfLimVisibleButton },
                            ControlRow { clippervisible, toggle, &clipperVisibleButton },
                            ControlRow { meterVisible, toggle, &meterVisibleButton } })
    {
        row.refreshedApart = true;
        controlRows.push_back (row);
    }
}
