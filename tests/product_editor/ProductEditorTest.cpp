// The product editor: its size and panel order at the three scales, controls bound to their
// parameters in both directions, and the whole editor as a picture.
#include "GuiTestSupport.h"
#include "ProductEditorFixture.h"

#include "framework/params/Parameter.h"
#include "framework/params/StateController.h"
#include "framework/processor/OrvaneAudioProcessorParameter.h"
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"
#include "product/processor/OrvaneVantelAudioProcessor.h"
#include "product/processor/VantelDataId.h"
#include "product/processor/VantelParamIndex.h"
#include "tests/framework/TempFolders.h"
#include "tests/widgets/WidgetEvents.h"
#include "tools/common/ProgrammeSignal.h"

#include <algorithm>
#include <memory>
#include <tuple>

namespace
{
TEST_F (ProductEditor, SizeFollowsScaleAndShownPanelsWithTheBackgroundInTheLastColumn)
{
    struct Case
    {
        float scale;
        std::vector<int> hiddenVisibilityParameters;
        int width, height;
    };

    const Case cases[] = {
        { 1.0f, {}, 977, 528 },
        { 1.25f, {}, 1221, 660 },
        { 1.5f, {}, 1465, 792 },
        { 1.3f, {}, 977, 528 },   // any other scale is 1.0
        { 1.0f, { peakLimiterVisible, hfLimiterVisible, clippervisible, meterVisible }, 610, 528 },
        { 1.0f, { compVisible, peakLimiterVisible, hfLimiterVisible, clippervisible, meterVisible }, 610, 528 },
        { 1.5f, { compVisible, peakLimiterVisible, hfLimiterVisible, clippervisible, meterVisible }, 915, 792 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.scale) + " with " + juce::String ((int) c.hiddenVisibilityParameters.size())
                      + " hidden");

        for (int index : { compVisible, peakLimiterVisible, hfLimiterVisible, clippervisible, meterVisible })
            hostSets (index, 1.0);

        for (int index : c.hiddenVisibilityParameters)
            hostSets (index, 0.0);

        frames();
        editor->setScale (c.scale);

        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);

        const auto picture = guitest::snapshot (*editor);
        const int x = editor->getWidth() - 1;

        for (int y : { editor->toolbarHeight + 10, editor->getHeight() / 2, editor->getHeight() - 2 })
            EXPECT_TRUE (guitest::pixelIs (picture, x, y, juce::Colour (0xff202020))) << "y " << y;

        // The shown panels (the output section always among them) end one pixel before the right edge.
        int right = 0;
        for (const auto& panel : editor->modulePanels)
            if (panel.isShown)
                right = std::max (right, panel.getRight());

        EXPECT_EQ (right, editor->getWidth() - 1);
    }
}

TEST_F (ProductEditor, PanelsAreLaidOutInTheModuleOrderThenOutputThenMeters)
{
    using E = OrvaneVantelAudioProcessorEditor;
    struct Case
    {
        int order;
        std::vector<int> panelsLeftToRight;
    };

    const Case cases[] = {
        { 0, { E::compressorModule, E::peakLimiterModule, E::hfLimiterModule, E::clipperModule, E::outputModule, E::meterModule } },
        { 3, { E::compressorModule, E::hfLimiterModule, E::clipperModule, E::peakLimiterModule, E::outputModule, E::meterModule } },
        { 23, { E::clipperModule, E::hfLimiterModule, E::peakLimiterModule, E::compressorModule, E::outputModule, E::meterModule } },
        { 24, { E::compressorModule, E::peakLimiterModule, E::hfLimiterModule, E::clipperModule, E::outputModule, E::meterModule } },
    };

    for (float scale : { 1.0f, 1.25f, 1.5f })
    {
        editor->setScale (scale);

        for (const auto& c : cases)
        {
            SCOPED_TRACE ("order " + juce::String (c.order) + " at " + juce::String (scale));
            hostSets (moduleOrder, c.order);
            frames (1);

            std::vector<int> byX { 0, 1, 2, 3, 4, 5 };
            std::sort (byX.begin(), byX.end(), [this] (int a, int b)
                       { return editor->modulePanels[(size_t) a].getX() < editor->modulePanels[(size_t) b].getX(); });
            EXPECT_EQ (byX, c.panelsLeftToRight);

            // Side by side without gaps from the left edge, each at its layout position.
            int x = 0;
            for (size_t p = 0; p < byX.size(); ++p)
            {
                const auto& panel = editor->modulePanels[(size_t) byX[p]];
                EXPECT_EQ (panel.getX(), x);
                EXPECT_EQ (panel.getY(), editor->toolbarHeight);
                EXPECT_EQ (panel.layoutPosition, (int) p);
                x += panel.getWidth();
            }
        }
    }
}

TEST_F (ProductEditor, AControlWritesItsParameterAndFollowsTheHost)
{
    frames();

    struct Case
    {
        BetterSlider* slider;
        int parameter;
    };

    const Case cases[] = {
        { &editor->compressor.compRatioSlider, compRatio },
        { &editor->peakLimiter.peakLimReleaseSlider, peakLimiterRelease },
        { &editor->hfLimiter.hfLimFreqSlider, hfLimiterFrequency },
        { &editor->clipper.clipperKneeSlider, clipperKnee },
        { &editor->outputSection.outputDriveSlider, outputDrive },
        { &editor->meterSection.ebuZeroSlider, meterEbuZero },
    };

    HostReports host;
    processor->addListener (&host);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.slider->getComponentID() + juce::String (c.parameter));
        auto& p = param (c.parameter);

        // The user moves the control: the parameter and the host follow.
        const double moved = c.slider->getValue() < 0.5 ? 0.8 : 0.2;
        c.slider->setValue (moved, juce::sendNotificationSync);
        EXPECT_NEAR (p.getNormalisedValue(), c.slider->getValue(), 0.02);
        EXPECT_TRUE (host.indices.contains (processor->getHostIndex (c.parameter)));

        // The host sets the parameter: the control follows on the next frame, without writing back.
        const double target = moved < 0.5 ? 0.7 : 0.3;
        processor->hostParameters[(size_t) processor->getHostIndex (c.parameter)]->setValue ((float) target);
        const float set = p.getNormalisedValue();
        frames (1);
        EXPECT_NEAR (c.slider->getValue(), c.slider->snapValue (set, juce::Slider::notDragging), 1.0e-6);
        EXPECT_NEAR (c.slider->getValue(), target, 0.05);
        EXPECT_EQ (p.getNormalisedValue(), set);
    }

    processor->removeListener (&host);
}

TEST_F (ProductEditor, AWindowClosedInTheMiddleOfAKnobDragEndsTheHostGestureAndTheUndoStep)
{
    HostReports host;
    processor->addListener (&host);
    auto& p = param (compRatio);
    const float before = p.getNormalisedValue();
    const auto hostIndex = juce::String (processor->getHostIndex (compRatio));

    {
        OnDesktop shown { *editor };
        frames();
        auto& knob = editor->compressor.compRatioSlider;
        ASSERT_TRUE (knob.isShowing());

        // The press and the drag come in through the window, as the windowing system delivers them;
        // the window then closes with the button still held.
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        const auto centre = editor->getLocalPoint (&knob, knob.getLocalBounds().getCentre()).toFloat();
        auto time = juce::Time::currentTimeMillis();
        for (const auto at : { centre, centre.translated (0.0f, -30.0f), centre.translated (0.0f, -60.0f) })
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at,
                                    juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                    juce::MouseInputSource::defaultPressure, 0.0f, time += 20);
        ASSERT_NE (p.getNormalisedValue(), before);
        EXPECT_EQ (host.gestures.joinIntoString (", "), "begin " + hostIndex);
    }

    editor.reset();
    juce::ModifierKeys::currentModifiers = {};

    // The host hears the gesture end once, and the drag is one undo step.
    EXPECT_EQ (host.gestures.joinIntoString (", "), "begin " + hostIndex + ", end " + hostIndex);
    ASSERT_TRUE (processor->stateController.undo());
    EXPECT_EQ (p.getNormalisedValue(), before);
    EXPECT_FALSE (processor->stateController.history.canUndo());
    processor->removeListener (&host);
}

TEST_F (ProductEditor, ButtonsAndSelectorsWriteTheirParametersAndFollowThem)
{
    frames();

    // An on button: JUCE flips the toggle for the click, the handler writes it.
    for (int i = 0; i < 2; ++i)
    {
        editor->compressor.compOnButton.setToggleState (! editor->compressor.compOnButton.getToggleState(),
                                                        juce::dontSendNotification);
        editor->buttonClicked (&editor->compressor.compOnButton);
        EXPECT_EQ (param (compEnabled).getBoolValue(), editor->compressor.compOnButton.getToggleState());
    }

    // Mid/side: a plain click cycles Off -> On -> Off and shows the pair of sliders while on.
    hostSets (compMSEnabled, 0);
    frames (1);
    EXPECT_TRUE (editor->compressor.compGainSlider.isVisible());
    EXPECT_FALSE (editor->compressor.compGainMSlider.isVisible());
    editor->buttonClicked (&editor->compressor.compMSOn);
    EXPECT_EQ (param (compMSEnabled).getIntValue(), 2);
    frames (1);
    EXPECT_FALSE (editor->compressor.compGainSlider.isVisible());
    EXPECT_TRUE (editor->compressor.compGainMSlider.isVisible());
    EXPECT_EQ (editor->compressor.compMSOn.stereoMode, 2);
    editor->buttonClicked (&editor->compressor.compMSOn);
    EXPECT_EQ (param (compMSEnabled).getIntValue(), 0);

    // A ceiling kind: the box of the peak meter follows it.
    hostSets (meterPeakBoxMode, 1);
    editor->outputSection.truePeakButton.setToggleState (true, juce::dontSendNotification);
    editor->buttonClicked (&editor->outputSection.truePeakButton);
    EXPECT_EQ (param (outputLimit).getIntValue(), 1);
    EXPECT_EQ (param (meterPeakBoxMode).getIntValue(), 3);

    // A selector.
    editor->peakLimiter.peakLimLookahead.setSelectedItemIndex (1, juce::dontSendNotification);
    editor->comboBoxChanged (&editor->peakLimiter.peakLimLookahead);
    EXPECT_EQ (param (peakLimiterLookahead).getIntValue(), 1);
    hostSets (peakLimiterLookahead, 0);
    frames (1);
    EXPECT_EQ (editor->peakLimiter.peakLimLookahead.getSelectedItemIndex(), 0);
}

TEST_F (ProductEditor, EveryNamedControlHasItsCaptionAndTheTableBindsSixtyFivePairs)
{
    EXPECT_EQ (editor->controlParameterTable.size(), 65);
    EXPECT_EQ (editor->sliders.size(), 44);

    juce::StringArray meterCaptions, outputCaptions;
    for (auto* label : editor->controlLabels)
    {
        if (label->getParentComponent() == &editor->modulePanels[OrvaneVantelAudioProcessorEditor::meterModule])
            meterCaptions.add (label->getText());
        if (label->getParentComponent() == &editor->modulePanels[OrvaneVantelAudioProcessorEditor::outputModule])
            outputCaptions.add (label->getText());
    }

    EXPECT_EQ (meterCaptions.joinIntoString (","), "RANGE,RANGE,SCALE,ZERO LU");
    EXPECT_EQ (outputCaptions.joinIntoString (","), "DRIVE,CEILING");
    EXPECT_EQ (editor->controlLabels.getFirst()->getText(), "DRIVE");
}

TEST_F (ProductEditor, AltClickOnBypassResetsTheGroupUndoablyAndTellsTheHost)
{
    frames();
    hostSets (compGain, 6.0);
    hostSets (outputCeilingPCM, -3.0);
    hostSets (compRatio, 4.0);   // outside the reset group
    const float ratioBefore = param (compRatio).getNormalisedValue();
    const bool bypassBefore = param (bypass).getBoolValue();

    HostReports host;
    processor->addListener (&host);
    const auto previousModifiers = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    editor->outputSection.bypassButton.setToggleState (! editor->outputSection.bypassButton.getToggleState(),
                                                       juce::dontSendNotification);
    editor->buttonClicked (&editor->outputSection.bypassButton);
    juce::ModifierKeys::currentModifiers = previousModifiers;
    processor->removeListener (&host);

    for (int index : { compGain, outputCeilingPCM })
    {
        auto& p = param (index);
        EXPECT_EQ (p.getNormalisedValue(), p.toNormalised (p.getDefault())) << index;
        EXPECT_TRUE (host.indices.contains (processor->getHostIndex (index))) << index;
    }

    EXPECT_EQ (param (compRatio).getNormalisedValue(), ratioBefore);
    EXPECT_EQ (param (bypass).getBoolValue(), bypassBefore);
    EXPECT_EQ (editor->outputSection.bypassButton.getToggleState(), bypassBefore);

    processor->stateController.undo();
    EXPECT_NE (param (outputCeilingPCM).getNormalisedValue(),
               param (outputCeilingPCM).toNormalised (param (outputCeilingPCM).getDefault()));
}

TEST (ModuleComponentStrip, DrawnOnlyOnDynamicsPanelsHoveredBrighter)
{
    struct Case
    {
        int moduleId;
        bool hovered;
        int alpha;   // of the stripes' first column, 0 where no strip is drawn
    };

    const Case cases[] = { { 0, false, 46 }, { 0, true, 178 }, { 3, true, 178 }, { 4, true, 0 }, { 5, false, 0 } };

    for (const auto& c : cases)
    {
        ModuleComponent panel;
        panel.moduleId = c.moduleId;
        panel.isStripHovered = c.hovered;
        panel.setSize (192, 500);
        const auto picture = guitest::snapshot (panel);
        SCOPED_TRACE (juce::String (c.moduleId) + (c.hovered ? " hovered" : ""));

        if (c.alpha == 0)
        {
            EXPECT_EQ (guitest::countPaintedPixels (picture), 0);
            continue;
        }

        // Stripes from x 38, one pixel wide, between y 476 and 484; the left arrow's tip at (28, 480).
        EXPECT_TRUE (guitest::pixelIs (picture, 38, 480, juce::Colours::white.withAlpha ((juce::uint8) c.alpha), 1));
        EXPECT_GT (guitest::pixelAt (picture, 31, 480).getAlpha(), 0);
    }
}

TEST_F (ProductEditor, ControlsWithoutEffectAreDimmed)
{
    constexpr float dimmed = 77.0f / 255.0f;

    struct Case
    {
        const char* what;
        std::vector<std::pair<int, double>> settings;
        std::vector<juce::Component*> dimmedControls, fullControls;
    };

    auto& e = *editor;
    const Case cases[] = {
        { "bypass",
          { { bypass, 1 } },
          { &e.compressor.compOnButton, &e.outputSection.outputDriveSlider, &e.outputSection.truePeakButton,
            &e.meterSection.levelMeter },
          { &e.outputSection.bypassButton, &e.outputSection.deltaButton } },
        // Without brickwall the lookahead window shapes the gains only at the fastest recovery.
        { "brickwall off",
          { { peakLimiterEnabled, 1 }, { peakLimiterBrickwall, 0 }, { peakLimiterRelease, 50.0 } },
          { &e.peakLimiter.peakLimLookahead },
          { &e.peakLimiter.peakLimBrickwallButton } },
        { "brickwall off, recovery Fast",
          { { peakLimiterEnabled, 1 }, { peakLimiterBrickwall, 0 }, { peakLimiterRelease, 1.0 } },
          {},
          { &e.peakLimiter.peakLimLookahead, &e.peakLimiter.peakLimBrickwallButton } },
        { "HF solo",
          { { hfLimiterEnabled, 1 }, { hfLimiterSolo, 1 } },
          { &e.hfLimiter.hfLimThresholdSlider, &e.hfLimiter.hfLimTypeCombo, &e.hfLimiter.hfLimDryMixSlider,
            &e.gainReduction.grMeters[2] },
          { &e.hfLimiter.hfLimFreqSlider, &e.hfLimiter.hfLimSoloButton } },
        { "output limiter off",
          { { outputLimit, 2 } },
          { &e.outputSection.outputCeilingTPSlider, &e.outputSection.outputCeilingPCMSlider,
            &e.gainReduction.grMeters[4] },
          { &e.outputSection.outputDriveSlider } },
        { "compressor off",
          { { compEnabled, 0 } },
          { &e.compressor.compRatioSlider, &e.compressor.compModeCombo, &e.gainReduction.grMeters[0] },
          { &e.compressor.compOnButton } },
    };

    const double startQuality = param (quality).getPlainValue();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        processor->stateController.selectPreset (0);
        hostSets (bypass, 0.0);   // bypass and quality are kept outside presets
        hostSets (quality, startQuality);
        frames (2);

        for (const auto& [index, value] : c.settings)
            hostSets (index, value);

        frames (1);

        for (auto* control : c.dimmedControls)
            EXPECT_FLOAT_EQ (control->getAlpha(), dimmed);

        for (auto* control : c.fullControls)
            EXPECT_FLOAT_EQ (control->getAlpha(), 1.0f);

        // Captions follow their controls.
        for (auto* label : e.controlLabels)
            EXPECT_EQ (label->getAlpha(), label->labelledControl->getAlpha());
    }
}

namespace
{
    /** The processor's output for a programme 12 dB over full scale through the peak limiter
        alone, with the given settings applied before it is prepared, so that no change of the
        lookahead fades the output. */
    juce::AudioBuffer<float> renderPeakLimiter (const std::vector<std::pair<int, double>>& settings)
    {
        constexpr double rate = 44100.0;
        constexpr int block = 441;
        OrvaneVantelAudioProcessor processor;
        auto& params = *processor.stateController.paramManager;

        for (auto [index, value] : { std::pair { compEnabled, 0.0 }, { hfLimiterEnabled, 0.0 }, { clipperEnabled, 0.0 },
                                     { outputLimit, 2.0 }, { peakLimiterEnabled, 1.0 }, { peakLimiterThreshold, -6.0 } })
            params.get (index)->setPlainValue (true, value);

        for (const auto& [index, value] : settings)
            params.get (index)->setPlainValue (true, value);

        {
            const juce::ScopedLock lock (processor.getCallbackLock());
            for (int round = 0; round < 100; ++round)
                processor.applyChangedParameters();
        }

        processor.prepareToPlay (rate, block);
        auto buffer = vantel::host::makeProgrammeSignal (rate, 0.5, 4.0f);
        juce::MidiBuffer midi;

        for (int start = 0; start + block <= buffer.getNumSamples(); start += block)
        {
            juce::AudioBuffer<float> part (buffer.getArrayOfWritePointers(), 2, start, block);
            processor.processBlock (part, midi);
        }

        return buffer;
    }

    float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        float largest = 0.0f;

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < a.getNumSamples(); ++i)
                largest = std::max (largest, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));

        return largest;
    }
}

TEST_F (ProductEditor, LookaheadIsDimmedExactlyWhereTheEngineIgnoresIt)
{
    // For every quality, with brickwall on and off, at the fastest and at a slow recovery: the
    // engine's output with the lookahead at 1x and at 3x tells whether the setting acts, and the
    // display must agree.
    constexpr double fast = 1.0, slow = 50.0;
    constexpr float dimmed = 77.0f / 255.0f;

    for (int q = 0; q < 4; ++q)
        for (double brickwall : { 1.0, 0.0 })
            for (double recovery : { fast, slow })
            {
                const std::vector<std::pair<int, double>> settings
                    = { { quality, q }, { peakLimiterBrickwall, brickwall }, { peakLimiterRelease, recovery } };
                SCOPED_TRACE (param (quality).getTextForNormalised ((float) param (quality).toNormalised (q)) + (brickwall > 0.0 ? ", brickwall" : ", no brickwall")
                              + (recovery == fast ? ", recovery Fast" : ", recovery 50 ms"));

                auto withLookahead = [&settings] (double lookahead)
                {
                    auto all = settings;
                    all.push_back ({ peakLimiterLookahead, lookahead });
                    return renderPeakLimiter (all);
                };

                const bool acts = largestDifference (withLookahead (0.0), withLookahead (2.0)) > 1.0e-6f;
                // The window shapes the gains with brickwall on or at the fastest recovery, in every
                // quality (in Low Latency through how fast its gain recovers).
                EXPECT_EQ (acts, brickwall > 0.0 || recovery == fast);

                processor->stateController.selectPreset (0);
                hostSets (bypass, 0.0);
                hostSets (peakLimiterEnabled, 1.0);

                for (const auto& [index, value] : settings)
                    hostSets (index, value);

                frames (1);
                EXPECT_FLOAT_EQ (editor->peakLimiter.peakLimLookahead.getAlpha(), acts ? 1.0f : dimmed);
            }
}

TEST_F (ProductEditor, ASwitchedOffPanelDimsItsImageBehindControlsThatKeepTheirOwnOpacity)
{
    // The peak limiter's and the clipper's panel image is dimmed apart from the controls on it:
    // the on button stays legible unless the plug-in is bypassed, the other controls are dimmed
    // once, and nothing of the editor is left unpainted behind a dimmed panel.
    constexpr float dimmed = 77.0f / 255.0f;
    using E = OrvaneVantelAudioProcessorEditor;

    struct Case
    {
        const char* name;
        int module, enabled;
        juce::Button* onButton;
        juce::Component* control;
        bool bypassed;
    };

    const Case cases[] = {
        { "peak_limiter_off", E::peakLimiterModule, peakLimiterEnabled, &editor->peakLimiter.peakLimOnButton,
          &editor->peakLimiter.peakLimThresholdSlider, false },
        { "clipper_off", E::clipperModule, clipperEnabled, &editor->clipper.clipperOnButton,
          &editor->clipper.clipperKneeSlider, false },
        { "peak_limiter_bypassed", E::peakLimiterModule, peakLimiterEnabled, &editor->peakLimiter.peakLimOnButton,
          &editor->peakLimiter.peakLimThresholdSlider, true },
    };

    // The brightest pixel of a switched-off module's on button on its panel.
    auto brightestOnButton = [this] (int module, juce::Button& onButton)
    {
        auto& panel = editor->modulePanels[(size_t) module];
        const auto picture = guitest::snapshot (panel);
        const auto area = panel.getLocalArea (&onButton, onButton.getLocalBounds());
        float brightest = 0.0f;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                brightest = std::max (brightest, picture.getPixelAt (x, y).getBrightness());
        return brightest;
    };

    // The reference: a switched-off compressor, whose panel image is never dimmed.
    processor->stateController.selectPreset (0);
    hostSets (compEnabled, 0.0);
    frames();
    const float offButtonBrightness = brightestOnButton (E::compressorModule, editor->compressor.compOnButton);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor->stateController.selectPreset (0);
        hostSets (bypass, c.bypassed ? 1.0 : 0.0);
        hostSets (c.enabled, c.bypassed ? 1.0 : 0.0);
        frames();

        auto& panel = editor->modulePanels[(size_t) c.module];
        EXPECT_EQ (panel.getAlpha(), 1.0f);
        EXPECT_FLOAT_EQ (panel.getImageAlpha(), dimmed);
        EXPECT_FLOAT_EQ (c.onButton->getAlpha(), c.bypassed ? dimmed : 1.0f);
        EXPECT_FLOAT_EQ (c.control->getAlpha(), dimmed);

        const auto whole = guitest::snapshot (*editor);
        EXPECT_EQ (guitest::countPaintedPixels (whole, 254), whole.getWidth() * whole.getHeight())
            << "pixels left unpainted behind a dimmed panel";

        if (c.bypassed)
            continue;

        // The on button's caption is as bright on the dimmed image as a switched-off compressor's
        // on its own (compounded, it was at 30 % of that).
        EXPECT_NEAR (brightestOnButton (c.module, *c.onButton), offButtonBrightness, 0.03f);

        EXPECT_TRUE (guitest::matchesGolden (guitest::snapshot (panel), juce::String ("panel_") + c.name));
    }
}

TEST_F (ProductEditor, GainReductionMetersWidenTheirRangeAndShiftSetsAllFive)
{
    frames();
    const int scales[] = { compMeterScale, peakLimiterMeterScale, hfLimiterMeterScale, clipperMeterScale, outputMeterScale };

    // An overload steps one scale up, and no further than its largest.
    hostSets (peakLimiterMeterScale, 0);
    editor->grMeterOverloaded (&editor->gainReduction.grMeters[1]);
    EXPECT_EQ (param (peakLimiterMeterScale).getIntValue(), 1);
    hostSets (peakLimiterMeterScale, 7);
    editor->grMeterOverloaded (&editor->gainReduction.grMeters[1]);
    EXPECT_EQ (param (peakLimiterMeterScale).getIntValue(), 7);

    // A choice on one background with Shift held sets all five.
    editor->gainReduction.grMeterBackgrounds[3].currentIndex = 5;
    const auto previousModifiers = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    editor->meterModeChanged (&editor->gainReduction.grMeterBackgrounds[3]);
    juce::ModifierKeys::currentModifiers = previousModifiers;

    for (int index : scales)
        EXPECT_EQ (param (index).getIntValue(), 5) << index;

    // The next frame shows the chosen range on the meter.
    frames (1);
    EXPECT_EQ (editor->gainReduction.grMeters[0].range, 12.0f);
}

TEST_F (ProductEditor, OnlyAClickOnTheNumberOfAValueBoxResetsItsReadings)
{
    using namespace widgettest;
    frames();
    processor->prepareToPlay (48000.0, 4800);

    /** A second of a loud tone: the peak and loudness maxima are well above the floor. */
    const auto play = [this]
    {
        juce::AudioBuffer<float> block (2, 4800);
        juce::MidiBuffer midi;
        for (int b = 0; b < 10; ++b)
        {
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (0, i, 0.5f * std::sin (0.06f * (float) (b * 4800 + i))), block.setSample (1, i, block.getSample (0, i));
            processor->processBlock (block, midi);
        }
    };
    const auto reading = [this] (int id) { return (double) processor->handleParameterRequest (id); };

    struct Box { const char* name; ValueBoxBackground& background; int mode; int maxId; };
    const Box boxes[] = {
        { "peak",     editor->meterSection.peakValueBoxBackground,     meterPeakBoxMode,     truePeakMaxLeft },
        { "loudness", editor->meterSection.loudnessValueBoxBackground, meterLoudnessBoxMode, momentaryLoudnessMax },
    };

    enum class Act { click, wheel, menu };
    struct Case { const char* what; Act act; int y; bool resets; };
    // Every act happens with the mouse over the number band (the top 24 pixels at 1.0), except
    // the click below it; only the click on the band resets.
    const Case cases[] = {
        { "click on the number",          Act::click, 5,  true },
        { "click below the number",       Act::click, 40, false },
        { "wheel over the number",        Act::wheel, 5,  false },
        { "menu choice over the number",  Act::menu,  5,  false },
    };

    for (const auto& box : boxes)
    {
        for (const auto& c : cases)
        {
            hostSets (box.mode, 1);
            frames (1);
            play();
            ASSERT_GT (reading (box.maxId), -100.0) << box.name << ", " << c.what;

            auto& b = box.background;
            const auto origin = b.getScreenPosition();
            editor->mousePosition = [origin, c] { return origin + juce::Point<int> (10, c.y); };

            if (c.act == Act::click)
                b.mouseDown (mouseEvent (b, 10, c.y));
            else if (c.act == Act::wheel)
                b.mouseWheelMove (mouseEvent (b, 10, c.y, mods (0)), wheel (-0.125f));
            else
                b.modeMenuFinished (4);   // what the right-click menu's callback calls with the choice

            const int expectedMode = c.resets ? 1 : (c.act == Act::menu ? 3 : 2);
            EXPECT_EQ (param (box.mode).getIntValue(), expectedMode) << box.name << ", " << c.what;
            EXPECT_EQ (reading (box.maxId) == -160.0, c.resets) << box.name << ", " << c.what;
        }
    }
}

TEST_F (ProductEditor, ThePresetSelectorKeepsItsFixedWidthAtEachScale)
{
    // u(170): room is left in the toolbar row for the modules, channel and quality controls.
    for (auto [scale, width] : { std::pair { 1.0f, 170 }, { 1.25f, 213 }, { 1.5f, 255 } })
    {
        editor->setScale (scale);
        EXPECT_EQ (editor->presetComboBox.getWidth(), width) << scale;
        EXPECT_LT (editor->copyAToBButton.getRight(), editor->toolbarRow.modulesButton.getX()) << scale;
    }
}

TEST_F (ProductEditor, TheChannelSelectorShowsItsWholeTextAtEachScale)
{
    juce::Label* label = nullptr;
    for (auto* child : editor->toolbarRow.channelCombo.getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child))
            label = l;
    ASSERT_NE (label, nullptr);

    for (float scale : { 1.0f, 1.25f, 1.5f })
    {
        editor->setScale (scale);
        for (int i = 0; i < editor->toolbarRow.channelCombo.getNumItems(); ++i)
        {
            const auto text = editor->toolbarRow.channelCombo.getItemText (i);
            EXPECT_LE (label->getFont().getStringWidthFloat (text), (float) label->getWidth()) << text << " at " << scale;
        }
    }
}

TEST_F (ProductEditor, ValueBoxBackgroundsCarryTheColoursOfTheirReadouts)
{
    const auto green = juce::Colour (0xff83d034).withMultipliedSaturation (0.9f);
    EXPECT_EQ (editor->meterSection.loudnessValueBoxBackground.colour,
               editor->meterSection.loudnessValueBox.textColour);

    for (int mode : { 0, 3 })
    {
        hostSets (meterPeakBoxMode, mode);
        frames (1);
        EXPECT_EQ (editor->meterSection.peakValueBoxBackground.colour, green) << mode;
        EXPECT_EQ (editor->meterSection.peakValueBoxBackground.colour, editor->meterSection.peakValueBox.textColour)
            << mode;
    }
}

TEST_F (ProductEditor, WholeEditorAtEachScale)
{
    for (float scale : { 1.0f, 1.25f, 1.5f })
    {
        editor->setScale (scale);
        frames();
        EXPECT_TRUE (guitest::matchesGolden (guitest::snapshot (*editor),
                                             "editor_" + juce::String (juce::roundToInt (scale * 100.0f))));
    }
}

/** The processor runs the shared programme in host blocks, the editor ticking once per frame
    period of programme time, all on the test thread: the readings in the picture depend on the
    signal and the frame count only. The peak readout's clock advances by one period per frame,
    so whether it may show an over does not depend on how fast the machine runs. */
struct ProductEditorWithProgramme : ProductEditor
{
    static constexpr double sampleRate = 48000.0;
    static constexpr int hostBlock = 480;
    static constexpr int blocksPerFrame = 4;        // a frame period of 40 ms
    static constexpr juce::uint32 frameMs = 40;
    /** Long enough for the short-term loudness (3 s) and the gain-reduction meters' peak hold. */
    static constexpr int programmeFrames = 100;
    /** 12 dB over full scale, so that the compressor, the clipper and the peak limiter of the
        preset all reduce the gain visibly. */
    static constexpr float inputPeak = 4.0f;

    juce::uint32 now = 1000;

    /** A new processor prepared for playback with the "Default" preset, and its editor opened
        after it, so that no banner about the preparation is left in the picture. */
    void openAfterPreparing()
    {
        editor.reset();
        processor = std::make_unique<OrvaneVantelAudioProcessor>();
        processor->stateController.selectPreset (0);
        ASSERT_EQ (processor->stateController.getPresetName (0), "Default");
        processor->prepareToPlay (sampleRate, hostBlock);
        ProductEditor::SetUp();
        editor->meterSection.peakValueBox.clock = [this] { return now; };
    }

    void runProgramme()
    {
        const auto programme = vantel::host::makeProgrammeSignal (
            sampleRate, (double) (programmeFrames * blocksPerFrame * hostBlock) / sampleRate, inputPeak);
        juce::AudioBuffer<float> block (2, hostBlock);
        juce::MidiBuffer midi;
        int start = 0;

        for (int frame = 0; frame < programmeFrames; ++frame)
        {
            for (int b = 0; b < blocksPerFrame; ++b, start += hostBlock)
            {
                for (int ch = 0; ch < 2; ++ch)
                    block.copyFrom (ch, 0, programme, ch, start, hostBlock);

                processor->processBlock (block, midi);
            }

            now += frameMs;
            editor->tick();
        }
    }
};

TEST_F (ProductEditorWithProgramme, WholeEditorWithMetersAtEachScale)
{
    using E = OrvaneVantelAudioProcessorEditor;

    for (float scale : { 1.0f, 1.25f, 1.5f })
    {
        SCOPED_TRACE (scale);
        openAfterPreparing();
        editor->setScale (scale);
        runProgramme();

        // Every kind of meter shows a reading, not its resting state.
        EXPECT_GT (editor->meterSection.levelMeter.values[0], -20.0f);
        EXPECT_GT (editor->meterSection.loudnessMeter.values[0], -30.0f);
        EXPECT_GT (editor->meterSection.peakValueBox.values[0], -20.0f);
        for (int group : { E::compressorModule, E::clipperModule, E::peakLimiterModule })
        {
            auto& meter = editor->gainReduction.grMeters[(size_t) group];
            EXPECT_NE (meter.values[0], 0.0f) << group;

            // The needle swings from a pivot beside the meter's right edge into the meter: its
            // colour shows inside the meter's own bounds.
            const auto picture = guitest::snapshot (meter);
            bool needleSeen = false;
            for (int y = 0; y < picture.getHeight() && ! needleSeen; ++y)
                for (int x = 0; x < picture.getWidth() && ! needleSeen; ++x)
                    needleSeen = picture.getPixelAt (x, y).getARGB() == meter.colour1.getARGB();
            EXPECT_TRUE (needleSeen) << "no needle in the meter of group " << group;
        }
        EXPECT_TRUE (std::any_of (editor->meterSection.loudnessHistogram.bins.begin(),
                                  editor->meterSection.loudnessHistogram.bins.end(),
                                  [] (auto bin) { return bin > 0; }));

        // Every threshold ring shows its module's detector level: its extent is the level's place
        // in the threshold's range, and it is drawn (the knob looks otherwise without it).
        const auto levels = static_cast<DataInterface&> (*processor).getValue (VantelDataId::moduleDetectorLevels);
        ASSERT_EQ (levels.size(), 4);
        const std::tuple<RotaryVUSlider*, int, int> rings[]
            = { { &editor->compressor.compThresSlider, 0, compThresh },
                { &editor->peakLimiter.peakLimThresholdSlider, 1, peakLimiterThreshold },
                { &editor->hfLimiter.hfLimThresholdSlider, 2, hfLimiterThreshold },
                { &editor->clipper.clipperThresholdSlider, 3, clipperThreshold } };
        for (const auto& [slider, level, parameter] : rings)
        {
            SCOPED_TRACE (slider->getName());
            auto& p = param (parameter);
            const double expected = juce::jlimit (0.0, 1.0, ((double) levels[level] - p.getMin()) / (p.getMax() - p.getMin()));
            EXPECT_GT (expected, 0.0);
            EXPECT_FLOAT_EQ (slider->ringEnd, (float) expected);

            const auto lit = guitest::snapshot (*slider);
            const float end = slider->ringEnd;
            slider->ringEnd = 0.0f;
            slider->updateVuPaths();
            const auto dark = guitest::snapshot (*slider);
            slider->ringEnd = end;
            slider->updateVuPaths();
            int ringPixels = 0;
            for (int y = 0; y < lit.getHeight(); ++y)
                for (int x = 0; x < lit.getWidth(); ++x)
                    ringPixels += lit.getPixelAt (x, y) != dark.getPixelAt (x, y) ? 1 : 0;
            EXPECT_GT (ringPixels, 100);
        }

        EXPECT_TRUE (guitest::matchesGolden (guitest::snapshot (*editor),
                                             "editor_programme_" + juce::String (juce::roundToInt (scale * 100.0f))));
    }
}

TEST_F (ProductEditor, StatesThatChangeTheWholePicture)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, double>> settings;
    };

    const Case cases[] = {
        { "bypass", { { bypass, 1 } } },
        { "delta", { { delta, 1 } } },
        { "hf_limiter_hidden", { { hfLimiterVisible, 0 } } },
        { "meter_configuration", { { meterConfigEnabled, 1 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor->stateController.selectPreset (0);

        // Bypass is kept outside presets; the rest is set back in case a preset carries it.
        for (auto [index, value] : { std::pair { bypass, 0.0 }, { delta, 0.0 }, { meterConfigEnabled, 0.0 },
                                     { compVisible, 1.0 }, { peakLimiterVisible, 1.0 }, { hfLimiterVisible, 1.0 },
                                     { clippervisible, 1.0 }, { meterVisible, 1.0 } })
            hostSets (index, value);

        frames();

        for (const auto& [index, value] : c.settings)
            hostSets (index, value);

        frames();
        EXPECT_TRUE (guitest::matchesGolden (guitest::snapshot (*editor), juce::String ("editor_") + c.name));
    }
}

TEST (ProductEditorFactory, TheProcessorOpensTheProductEditor)
{
    TempConfigHome home;
    OrvaneVantelAudioProcessor::editorFactory = [] (OrvaneVantelAudioProcessor& p) -> juce::AudioProcessorEditor*
    { return new OrvaneVantelAudioProcessorEditor (p); };

    OrvaneVantelAudioProcessor processor;
    EXPECT_TRUE (processor.hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (dynamic_cast<OrvaneVantelAudioProcessorEditor*> (editor.get()), nullptr);
    EXPECT_EQ (editor->getWidth(), 977);
    editor.reset();
    OrvaneVantelAudioProcessor::editorFactory = nullptr;
}
}
