// The product editor's scale, images, layout and background.
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"

#include "BinaryData.h"
#include "framework/params/Parameter.h"
#include "framework/params/StateController.h"
#include "gui/editor/EditorSettings.h"
#include "gui/widgets/SharedImages.h"
#include "product/processor/ModuleOrderTable.h"
#include "product/processor/VantelParamIndex.h"

namespace
{
    /** One embedded picture at the three scales. */
    struct ScaledImage
    {
        // Index 0 holds the 100 % picture, 1 the 125 % and 2 the 150 %, as the macro below fills
        // them. The size array holds each picture's byte count at the same index.
        const char* data[3];
        int size[3];

        // Scales are compared exactly, so a scale of 1.3 or 2.0 falls back to index 0.
        juce::Image at (float scale) const
        {
            // 1.25 is tested first, then 1.5; every other scale takes the 1.0 picture.
            const int i = scale == 1.25f ? 1 : (scale == 1.5f ? 2 : 0);
            return SharedImages::get (data[i], size[i]);
        }
    };

// Pastes a stem into the BinaryData names. For example, panelOutput expands to
// panelOutput_100_png, panelOutput_125_png and panelOutput_150_png plus their _pngSize companions.
#define VANTEL_SCALED_IMAGE(stem) \
    ScaledImage { { BinaryData::stem##_100_png, BinaryData::stem##_125_png, BinaryData::stem##_150_png }, \
                  { BinaryData::stem##_100_pngSize, BinaryData::stem##_125_pngSize, BinaryData::stem##_150_pngSize } }

    // Looks the face up by module id, which must lie from 0 to 5. Entries 1 and 3 both use the
    // peak limiter face. The table is built once, on the first call.
    const ScaledImage& panelFace (int module)
    {
        static const ScaledImage faces[] = { VANTEL_SCALED_IMAGE (panelCompressor), VANTEL_SCALED_IMAGE (panelPeakLimiter),
                                             VANTEL_SCALED_IMAGE (panelHfLimiter), VANTEL_SCALED_IMAGE (panelPeakLimiter),
                                             VANTEL_SCALED_IMAGE (panelMeters), VANTEL_SCALED_IMAGE (panelOutput) };
        return faces[module];
    }

    // The meter glass and the two gain reduction faces live at namespace scope and are shared by
    // every editor instance.
    const ScaledImage glassFace = VANTEL_SCALED_IMAGE (meterGlassFace);
    const ScaledImage gainFaceA = VANTEL_SCALED_IMAGE (grMeterFaceA);
    const ScaledImage gainFaceB = VANTEL_SCALED_IMAGE (grMeterFaceB);

#undef VANTEL_SCALED_IMAGE

    // Minimum editor width at scale 1.0, converted through u before use.
    constexpr int minimumWidth = 610;

    /** The value box of a slider. */
    enum class Box { none, below, above };
}

// The backdrop fill covers the same area as the black one, so black shows only where the backdrop
// colour is not fully opaque.
void OrvaneVantelAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colour (ModuleComponent::backdropColour));
    g.fillRect (getLocalBounds());
}

// Reads the module order parameter as an index into the ordering table and copies its first four
// entries. These are the module ids for layout positions 0 to 3, used by resized for both panels
// and visibility toggles.
std::array<int, 4> OrvaneVantelAudioProcessorEditor::currentModuleOrder() const
{
    const auto& entry = getModuleOrdering (param (moduleOrder).getIntValue());
    return { entry[0], entry[1], entry[2], entry[3] };
}

// Height is the toolbar plus the compressor face's height. Width is 1 plus the face widths of the
// shown panels, raised to the scaled minimum. For example, shown faces 200 and 300 wide give 501,
// which a scaled minimum of 610 replaces. An invalid image adds nothing to either.
juce::Rectangle<int> OrvaneVantelAudioProcessorEditor::computeEditorSize() const
{
    const auto& compressorFace = modulePanels[compressorModule].backgroundImage;
    const int height = toolbarHeight + (compressorFace.isValid() ? compressorFace.getHeight() : 0);
    int width = 1;

    for (const auto& panel : modulePanels)
        if (panel.isShown && panel.backgroundImage.isValid())
            width += panel.backgroundImage.getWidth();

    return { juce::jmax (width, u (minimumWidth)), height };
}

// The steps run in order: snap and store the scale, derive the toolbar height, and reload images
// and rescale members through applyScale. Only then is the editor sized, because computeEditorSize
// reads the panel faces that applyScale just loaded.
void OrvaneVantelAudioProcessorEditor::setScale (float newScale)
{
    scale = EditorSettings::snapScale (newScale);
    toolbarHeight = EditorSettings::toolbarHeightFor (scale);

    applyScale();

    const auto size = computeEditorSize();
    // The correction budget is refilled before the bounds change.
    sizeCorrectionsLeft = maxSizeCorrections;

    for (auto* label : controlLabels)
        if (label->scale != scale)
            label->setScale (scale);

    // setBounds with the current size would not trigger resized, so the layout is run directly
    // when the size is unchanged.
    if (size.getWidth() == getWidth() && size.getHeight() == getHeight())
        resized();
    else
        setBounds (getX(), getY(), size.getWidth(), size.getHeight());

    // The formatted scale is stored as a setting, and the overlays are rescaled last.
    stateController.writeSetting ("ui_scale", "scale", EditorSettings::formatScale (scale));
    rescaleOverlays();
}

// Each panel takes the width and height of its face at the current scale while keeping its
// position; resized moves it later.
void OrvaneVantelAudioProcessorEditor::loadImages()
{
    for (auto& panel : modulePanels)
    {
        panel.backgroundImage = panelFace (panel.moduleId).at (scale);
        panel.setBounds (panel.getX(), panel.getY(), panel.backgroundImage.getWidth(), panel.backgroundImage.getHeight());
        panel.repaint();
    }

    const auto glass = glassFace.at (scale);
    // The glass picture serves as the normal, over and down image at full opacity with no overlay
    // colour. The 0.5 threshold makes only pixels at least half opaque respond to clicks.
    meterSection.meterFaceButton.setImages (false, false, true, glass, 1.0f, juce::Colours::transparentBlack, glass,
                                            1.0f, juce::Colours::transparentBlack, glass, 1.0f,
                                            juce::Colours::transparentBlack, 0.5f);

    // Gain reduction groups alternate faces: even indices get face A and odd ones face B.
    for (int k = 0; k < numGainGroups; ++k)
        gainReduction.grMeterBackgrounds[(size_t) k].faceImage = (k % 2 == 0 ? gainFaceA : gainFaceB).at (scale);
}

// Rescales everything that depends on scale, in this order: the base class, then panel ids,
// images, panels, each listed member and each look and feel.
void OrvaneVantelAudioProcessorEditor::applyScale()
{
    OrvaneEditor::applyScale();

    // Panel ids are set in the constructor's body, after the first scale may be asked for.
    for (int k = 0; k < numModules; ++k)
        modulePanels[(size_t) k].moduleId = k;

    // loadImages reads moduleId to pick each face, so the ids must be set before it runs.
    loadImages();

    for (auto& panel : modulePanels)
        panel.setScale (scale);

    // setScale runs only on members not already at this scale.
    auto rescale = [this] (auto& member)
    {
        if (member.scale != scale)
            member.setScale (scale);
    };

    rescale (moduleVisibilityOverlay);
    rescale (dragAndDropMarkers);
    rescale (meterSection.levelMeter);
    rescale (meterSection.levelMeterScale);
    rescale (meterSection.levelMeterBackground);
    rescale (meterSection.loudnessMeter);
    rescale (meterSection.loudnessMeterScale);
    rescale (meterSection.loudnessMeterBackground);
    rescale (meterSection.loudnessHistogram);
    rescale (meterSection.bigDisplayMessage);
    rescale (meterSection.peakValueBoxBackground);
    rescale (meterSection.peakValueBox);
    rescale (meterSection.loudnessValueBoxBackground);
    rescale (meterSection.loudnessValueBox);
    rescale (compressor.compMSOn);
    rescale (peakLimiter.peakLimMSOn);
    rescale (hfLimiter.hfLimMSOn);
    rescale (clipper.clipperMSOn);
    rescale (meterSection.meterConfigOnButton);
    rescale (outputSection.overLED);

    for (int k = 0; k < numGainGroups; ++k)
    {
        gainReduction.grMeterBackgrounds[(size_t) k].setScale (scale);
        gainReduction.grMeters[(size_t) k].setScale (scale);
        gainReduction.grMeterScales[(size_t) k].setScale (scale);
    }

    // Each look and feel takes the scale as a plain field, with no setScale call.
    for (juce::ScalableLookAndFeel* look : { static_cast<juce::ScalableLookAndFeel*> (&customLookAndFeel),
                                              static_cast<juce::ScalableLookAndFeel*> (&blueLookAndFeel),
                                              static_cast<juce::ScalableLookAndFeel*> (&goldLookAndFeel),
                                              static_cast<juce::ScalableLookAndFeel*> (&nakedButtonLookAndFeel),
                                              static_cast<juce::ScalableLookAndFeel*> (&textNakedSliderLookAndFeel),
                                              static_cast<juce::ScalableLookAndFeel*> (&smallSliderLookAndFeel),
                                              static_cast<juce::ScalableLookAndFeel*> (&textSliderLookAndFeel) })
        look->scale = scale;
}

//==================================================================================================

namespace
{
    /** Bounds given at scale 1.0, each term rounded by itself. */
    struct Place
    {
        // Base position and size at scale 1.0. The extras are scaled separately and then added, so
        // x becomes u(x) + u(xExtra) rather than u(x + xExtra).
        int x, y, w, h;
        int xExtra = 0, yExtra = 0, wExtra = 0;
    };

    template <typename U>
    void place (juce::Component& c, const Place& p, U u)
    {
        c.setBounds (u (p.x) + u (p.xExtra), u (p.y) + u (p.yExtra), u (p.w) + u (p.wExtra), u (p.h));
    }

    // Places the slider, then gives it an editable value box 60 by 21 units, above it for
    // Box::above and below it otherwise.
    template <typename U>
    void placeSlider (juce::Slider& slider, const Place& p, Box box, U u)
    {
        place (slider, p, u);
        slider.setTextBoxStyle (box == Box::above ? juce::Slider::TextBoxAbove : juce::Slider::TextBoxBelow, false,
                                u (60), u (21));
    }
}

// Panels sit in one row under the toolbar, right-aligned. x starts at the width minus (1 plus the
// shown widths), so with a width of 700 and shown panels 200 and 300 wide the first starts at 199.
// Hidden panels still get bounds at the current x but do not advance it.
void OrvaneVantelAudioProcessorEditor::resized()
{
    // The product's toolbar row holds three more controls, so the preset selector is narrower.
    presetComboBox.fixedWidth = u (170);
    // The narrower preset selector width is already in place by the time the base layout runs.
    OrvaneEditor::resized();

    const int w = getWidth();
    const int h = getHeight();
    dragAndDropMarkers.setBounds (0, 0, w, h);

    const auto order = currentModuleOrder();
    int shownWidth = 1;

    for (const auto& panel : modulePanels)
        if (panel.isShown)
            shownWidth += panel.getWidth();

    int x = w - shownWidth;
    auto placePanel = [this, &x] (int module, int position)
    {
        auto& panel = modulePanels[(size_t) module];
        panel.layoutPosition = position;
        panel.setBounds (x, toolbarHeight, panel.getWidth(), panel.getHeight());

        if (panel.isShown)
            x += panel.getWidth();
    };

    // The four dynamics panels take positions 0 to 3 in the stored order. Output and meter always
    // follow at positions 4 and 5.
    for (int p = 0; p < 4; ++p)
        placePanel (order[(size_t) p], p);

    placePanel (outputModule, 4);
    placePanel (meterModule, 5);

    // Each meter and its scale is inset 5 units at top and bottom, then laid out again with the
    // new insets.
    for (int k = 0; k < numGainGroups; ++k)
    {
        for (ScalableView* view : { static_cast<ScalableView*> (&gainReduction.grMeters[(size_t) k]),
                                    static_cast<ScalableView*> (&gainReduction.grMeterScales[(size_t) k]) })
        {
            view->insetLeft = 0.0f;
            view->insetTop = (float) u (5);
            view->insetRight = 0.0f;
            view->insetBottom = (float) u (5);
            view->resized();
        }
    }

    // All four dynamics panels go through one function, which tells the narrow HF limiter apart
    // from the three wide ones.
    for (int module : { (int) compressorModule, (int) peakLimiterModule, (int) hfLimiterModule, (int) clipperModule })
        layOutDynamicsPanel (module);

    layOutOutputPanel();
    layOutMeterPanel();

    moduleVisibilityOverlay.setBounds (0, 0, w, h);
    // The overlay's five toggles are each b wide and centred. At b 96 and a width of 700, x0 is
    // (700 - 480) / 2 = 110. The four module toggles take slots in the current order, indexed by
    // module id, and the meter toggle takes the fifth slot, one unit shorter.
    const int b = u (96);
    const int x0 = (w - 5 * b) / 2;
    juce::Button* toggles[] = { &compVisibleButton, &peakLimVisibleButton, &hfLimVisibleButton, &clipperVisibleButton };

    for (int p = 0; p < 4; ++p)
        toggles[order[(size_t) p]]->setBounds (x0 + p * b, toolbarHeight + u (23), b, u (24));

    meterVisibleButton.setBounds (x0 + 4 * b, toolbarHeight + u (23), b, u (23));

    // Captions come last because layOutCaptions reads the bounds of the controls placed above.
    layOutToolbarRow();
    layOutCaptions();
}

// Lays out one dynamics panel by module id. The three wide panels share one table of rows and
// coordinates, and the switch then adds each module's own controls. The HF limiter is placed
// entirely within its own case.
void OrvaneVantelAudioProcessorEditor::layOutDynamicsPanel (int module)
{
    auto U = [this] (int n) { return u (n); };
    const bool narrow = module == hfLimiterModule;

    // The rows the three wide dynamics panels share.
    struct Shared
    {
        juce::Button* on;
        StereoModeButton* ms;
        BetterSlider *gain, *gainM, *gainS, *thres, *thresM, *thresS, *dryWet, *dryMix;
    };

    if (! narrow)
    {
        // Indexed by module id, so the row order must match the ids. The HF limiter slot stays
        // empty and is never read, because narrow panels skip this block.
        const Shared rows[] = {
            { &compressor.compOnButton, &compressor.compMSOn, &compressor.compGainSlider, &compressor.compGainMSlider,
              &compressor.compGainSSlider, &compressor.compThresSlider, &compressor.compThresMSlider,
              &compressor.compThresSSlider, &compressor.compDryWetSlider, &compressor.compDryMixSlider },
            { &peakLimiter.peakLimOnButton, &peakLimiter.peakLimMSOn, &peakLimiter.peakLimGainSlider,
              &peakLimiter.peakLimGainMSlider, &peakLimiter.peakLimGainSSlider, &peakLimiter.peakLimThresholdSlider,
              &peakLimiter.peakLimThresholdMSlider, &peakLimiter.peakLimThresholdSSlider,
              &peakLimiter.peakLimDryWetSlider, &peakLimiter.peakLimDryMixSlider },
            {},
            { &clipper.clipperOnButton, &clipper.clipperMSOn, &clipper.clipperGainSlider, &clipper.clipperGainMSlider,
              &clipper.clipperGainSSlider, &clipper.clipperThresholdSlider, &clipper.clipperThresholdMSlider,
              &clipper.clipperThresholdSSlider, &clipper.clipperDryWetSlider, &clipper.clipperDryMixSlider }
        };
        const auto& r = rows[module];

        place (*r.on, { 13, 11, 141, 23 }, U);
        // The stereo mode button sits at x 13 plus 141, just to the right of the 141-wide on
        // button.
        place (*r.ms, { 13, 11, 22, 23, 141 }, U);
        placeSlider (*r.gain, { 20, 81, 70, 91 }, Box::below, U);
        placeSlider (*r.gainM, { 25, 81, 60, 21 }, Box::above, U);
        placeSlider (*r.gainS, { 25, 133, 60, 21 }, Box::above, U);
        placeSlider (*r.thres, { 25, 220, 60, 73 }, Box::below, U);
        placeSlider (*r.thresM, { 25, 220, 60, 21 }, Box::above, U);
        placeSlider (*r.thresS, { 25, 272, 60, 21 }, Box::above, U);
        // The dry amount and dry mix sliders occupy identical bounds.
        placeSlider (*r.dryWet, { 108, 427, 60, 21 }, Box::above, U);
        placeSlider (*r.dryMix, { 108, 427, 60, 21 }, Box::above, U);
        // The gain reduction meter parts are indexed by module id.
        place (gainReduction.grMeterBackgrounds[(size_t) module], { 104, 58, 67, 117 }, U);
        place (gainReduction.grMeters[(size_t) module], { 108, 66, 60, 101 }, U);
        place (gainReduction.grMeterScales[(size_t) module], { 108, 66, 60, 101 }, U);
    }

    switch (module)
    {
        case compressorModule:
            placeSlider (compressor.compRatioSlider, { 108, 220, 60, 73 }, Box::below, U);
            placeSlider (compressor.compAttackSlider, { 25, 322, 60, 73 }, Box::below, U);
            placeSlider (compressor.compReleaseSlider, { 108, 322, 60, 73 }, Box::below, U);
            place (compressor.compModeCombo, { 25, 427, 60, 20 }, U);
            break;

        case peakLimiterModule:
            placeSlider (peakLimiter.peakLimEmphasisSlider, { 108, 220, 60, 73 }, Box::below, U);
            placeSlider (peakLimiter.peakLimReleaseSlider, { 108, 322, 60, 73 }, Box::below, U);
            place (peakLimiter.peakLimiterMultibandButton, { 25, 323, 60, 23 }, U);
            place (peakLimiter.peakLimBrickwallButton, { 25, 373, 60, 23 }, U);
            place (peakLimiter.peakLimLookahead, { 25, 427, 60, 20 }, U);
            break;

        case clipperModule:
            placeSlider (clipper.clipperKneeSlider, { 25, 322, 60, 73 }, Box::below, U);
            placeSlider (clipper.clipperSeparationSlider, { 108, 322, 60, 73 }, Box::below, U);
            place (clipper.clipperMode1, { 108, 220, 60, 23 }, U);
            place (clipper.clipperMode2, { 108, 243, 60, 23 }, U);
            place (clipper.clipperMode3, { 108, 266, 60, 23 }, U);
            break;

        case hfLimiterModule:
            place (hfLimiter.hfLimOnButton, { 14, 11, 53, 23 }, U);
            place (hfLimiter.hfLimMSOn, { 14, 11, 22, 23, 53 }, U);

            for (auto* s : { &hfLimiter.hfLimThresholdSlider, &hfLimiter.hfLimRangeSlider })
                placeSlider (*s, { 22, 220, 60, 73 }, Box::below, U);

            for (auto* s : { &hfLimiter.hfLimThresholdMSlider, &hfLimiter.hfLimRangeMSlider })
                placeSlider (*s, { 22, 220, 60, 21 }, Box::above, U);

            for (auto* s : { &hfLimiter.hfLimThresholdSSlider, &hfLimiter.hfLimRangeSSlider })
                placeSlider (*s, { 22, 272, 60, 21 }, Box::above, U);

            placeSlider (hfLimiter.hfLimFreqSlider, { 22, 322, 60, 21 }, Box::below, U);
            // The solo button sits 25 units above the frequency slider's top, with each term
            // scaled on its own.
            hfLimiter.hfLimSoloButton.setBounds (u (56), u (322) - u (25), u (24), u (23));
            place (hfLimiter.hfLimTypeCombo, { 22, 374, 60, 21 }, U);

            for (auto* s : { &hfLimiter.hfLimDryWetSlider, &hfLimiter.hfLimDryMixSlider })
                placeSlider (*s, { 22, 427, 60, 21 }, Box::above, U);

            // The narrow panel's meter parts sit at x 19 and 23, where the wide panels use 104 and
            // 108.
            place (gainReduction.grMeterBackgrounds[hfLimiterModule], { 19, 58, 67, 117 }, U);
            place (gainReduction.grMeters[hfLimiterModule], { 23, 66, 60, 101 }, U);
            place (gainReduction.grMeterScales[hfLimiterModule], { 23, 66, 60, 101 }, U);
            break;

        default:
            break;
    }
}

void OrvaneVantelAudioProcessorEditor::layOutOutputPanel()
{
    auto U = [this] (int n) { return u (n); };
    // The output panel uses the last gain reduction group.
    constexpr int group = numGainGroups - 1;

    place (outputSection.outputLabel, { 0, 16, 100, 23 }, U);
    placeSlider (outputSection.outputDriveSlider, { 22, 220, 60, 73 }, Box::below, U);
    place (outputSection.truePeakButton, { 22, 323, 60, 23 }, U);
    place (outputSection.pcmButton, { 22, 346, 60, 23 }, U);
    place (outputSection.overLED, { 24, 372, 26, 26 }, U);
    place (outputSection.overLabel, { 35, 377, 50, 20 }, U);
    // The true peak and PCM ceiling sliders share one set of bounds.
    placeSlider (outputSection.outputCeilingTPSlider, { 22, 374, 60, 21 }, Box::above, U);
    placeSlider (outputSection.outputCeilingPCMSlider, { 22, 374, 60, 21 }, Box::above, U);
    place (outputSection.padButton, { 22, 407, 60, 23 }, U);
    place (outputSection.bypassButton, { 22, 430, 60, 23 }, U);
    place (outputSection.deltaButton, { 22, 465, 60, 23 }, U);
    place (gainReduction.grMeterBackgrounds[group], { 19, 58, 67, 117 }, U);
    place (gainReduction.grMeters[group], { 23, 66, 60, 101 }, U);
    place (gainReduction.grMeterScales[group], { 23, 66, 60, 101 }, U);
}

void OrvaneVantelAudioProcessorEditor::layOutMeterPanel()
{
    auto U = [this] (int n) { return u (n); };

    place (meterSection.meterOnButton, { 13, 11, 141, 23 }, U);
    place (meterSection.meterConfigOnButton, { 13, 11, 22, 23, 141 }, U);
    place (meterSection.peakLabel, { 17, 64, 75, 20 }, U);
    place (meterSection.loudnessLabel, { 100, 64, 75, 20 }, U);

    // The glass face is placed by its own size at each scale.
    if (scale == 1.0f)
        meterSection.meterFaceButton.setBounds (17, 58, 157, 431);
    else if (scale == 1.25f)
        meterSection.meterFaceButton.setBounds (u (17), u (58), 197, 539);
    else
        meterSection.meterFaceButton.setBounds (u (17), u (58), 235, 647);

    place (meterSection.bigDisplayMessage, { 35, 360, 124, 32 }, U);
    place (meterSection.levelMeterBackground, { 25, 64, 30, 358 }, U);
    place (meterSection.levelMeterScale, { 25, 64, 30, 358 }, U);
    // The level, loudness and histogram meters start 10 units lower, as u(64) + u(10), than the
    // backgrounds and scales that begin at y 64.
    place (meterSection.levelMeter, { 59, 64, 40, 339, 0, 10 }, U);
    place (meterSection.loudnessMeterBackground, { 95, 64, 30, 358 }, U);
    place (meterSection.loudnessMeterScale, { 95, 64, 30, 358 }, U);
    place (meterSection.loudnessMeter, { 129, 64, 40, 339, 0, 10 }, U);
    place (meterSection.loudnessHistogram, { 149, 64, 15, 339, 0, 10 }, U);
    place (meterSection.peakValueBoxBackground, { 27, 426, 68, 53 }, U);
    place (meterSection.peakValueBox, { 27, 426, 68, 53 }, U);
    place (meterSection.loudnessValueBoxBackground, { 98, 426, 68, 53 }, U);
    place (meterSection.loudnessValueBox, { 98, 426, 68, 53 }, U);
    // The range, scale and zero controls are 6 plus 60 units wide, with each term scaled on its
    // own.
    place (meterSection.peakMeterRangeCombo, { 22, 111, 6, 21, 0, 0, 60 }, U);
    place (meterSection.ebuRangeCombo, { 105, 111, 6, 21, 0, 0, 60 }, U);
    place (meterSection.ebuScaleCombo, { 105, 163, 6, 21, 0, 0, 60 }, U);
    placeSlider (meterSection.ebuZeroSlider, { 105, 215, 6, 21, 0, 0, 60 }, Box::above, U);
}

// Positions each caption from its control's bounds using the caption's own scale k, not u. Each
// caption sits 10 units left and 21 up, is 20 units high, and is 20 units wider than the control
// less its width reduction.
void OrvaneVantelAudioProcessorEditor::layOutCaptions()
{
    for (auto* label : controlLabels)
    {
        const float k = label->scale;
        // t adds 0.5 and then truncates toward zero, so t(-21) at k 1.0 is -20. A control at (25,
        // 220), 60 wide, with no reduction gets a caption at (15, 200), 80 wide.
        auto t = [k] (float n) { return (int) (n * k + 0.5f); };
        const auto c = label->labelledControl->getBounds();
        const int width = juce::jmax (0, juce::jmax (0, c.getWidth() + 2 * t (10)) - t ((float) label->widthReduction * k));
        label->setBounds (c.getX() - t (10), c.getY() + t (-21), width, juce::jmax (0, t (20)));
    }
}
