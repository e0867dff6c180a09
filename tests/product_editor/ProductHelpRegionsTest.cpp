// The product editor's dynamic help: every region it registers lies on a control the user can see
// and finds a text, every control the user can see is explained, and every entry of the product's
// document is found by the help.
#include "ProductEditorFixture.h"

#include "gui/overlays/DynamicHelpOverlay.h"
#include "product/processor/VantelParamIndex.h"

#include <algorithm>
#include <map>
#include <set>

namespace
{
using Editor = OrvaneVantelAudioProcessorEditor;

/** The controls of the product editor by the ids that explain them; a control with two ids is
    listed under both. */
std::map<juce::String, juce::Component*> explainedControls (Editor& e)
{
    return {
        { "compGR", &e.gainReduction.grMeterBackgrounds[0] },
        { "compOnButton", &e.compressor.compOnButton },
        { "compMSOn", &e.compressor.compMSOn },
        { "compModeCombo", &e.compressor.compModeCombo },
        { "compGainSlider", &e.compressor.compGainSlider },
        { "compThresSlider", &e.compressor.compThresSlider },
        { "compGainMSlider", &e.compressor.compGainMSlider },
        { "compGainSSlider", &e.compressor.compGainSSlider },
        { "compThresMSlider", &e.compressor.compThresMSlider },
        { "compThresSSlider", &e.compressor.compThresSSlider },
        { "compRatioSlider", &e.compressor.compRatioSlider },
        { "compAttackSlider", &e.compressor.compAttackSlider },
        { "compReleaseSlider", &e.compressor.compReleaseSlider },
        { "compDryMixSlider", &e.compressor.compDryMixSlider },
        { "compDryWetSlider", &e.compressor.compDryWetSlider },
        { "peakLimGR", &e.gainReduction.grMeterBackgrounds[1] },
        { "peakLimOnButton", &e.peakLimiter.peakLimOnButton },
        { "peakLimMSOn", &e.peakLimiter.peakLimMSOn },
        { "peakLimGainSlider", &e.peakLimiter.peakLimGainSlider },
        { "peakLimThresholdSlider", &e.peakLimiter.peakLimThresholdSlider },
        { "peakLimGainMSlider", &e.peakLimiter.peakLimGainMSlider },
        { "peakLimGainSSlider", &e.peakLimiter.peakLimGainSSlider },
        { "peakLimThresholdMSlider", &e.peakLimiter.peakLimThresholdMSlider },
        { "peakLimThresholdSSlider", &e.peakLimiter.peakLimThresholdSSlider },
        { "peakLimEmphasisSlider", &e.peakLimiter.peakLimEmphasisSlider },
        { "peakLimReleaseSlider", &e.peakLimiter.peakLimReleaseSlider },
        { "peakLimBrickwallButton", &e.peakLimiter.peakLimBrickwallButton },
        { "peakLimiterMultibandButton", &e.peakLimiter.peakLimiterMultibandButton },
        { "peakLimLookahead", &e.peakLimiter.peakLimLookahead },
        { "peakLimDryMixSlider", &e.peakLimiter.peakLimDryMixSlider },
        { "peakLimDryWetSlider", &e.peakLimiter.peakLimDryWetSlider },
        { "hfLimGR", &e.gainReduction.grMeterBackgrounds[2] },
        { "hfLimOnButton", &e.hfLimiter.hfLimOnButton },
        { "hfLimSoloButton", &e.hfLimiter.hfLimSoloButton },
        { "hfLimMSOn", &e.hfLimiter.hfLimMSOn },
        { "hfLimThresholdSlider", &e.hfLimiter.hfLimThresholdSlider },
        { "hfLimThresholdMSlider", &e.hfLimiter.hfLimThresholdMSlider },
        { "hfLimThresholdSSlider", &e.hfLimiter.hfLimThresholdSSlider },
        { "hfLimRangeSlider", &e.hfLimiter.hfLimRangeSlider },
        { "hfLimRangeMSlider", &e.hfLimiter.hfLimRangeMSlider },
        { "hfLimRangeSSlider", &e.hfLimiter.hfLimRangeSSlider },
        { "hfLimTypeCombo", &e.hfLimiter.hfLimTypeCombo },
        { "hfLimFreqSlider", &e.hfLimiter.hfLimFreqSlider },
        { "hfLimDryMixSlider", &e.hfLimiter.hfLimDryMixSlider },
        { "hfLimDryWetSlider", &e.hfLimiter.hfLimDryWetSlider },
        { "clipperGR", &e.gainReduction.grMeterBackgrounds[3] },
        { "clipperOnButton", &e.clipper.clipperOnButton },
        { "clipperMSOn", &e.clipper.clipperMSOn },
        { "clipperGainSlider", &e.clipper.clipperGainSlider },
        { "clipperThresholdSlider", &e.clipper.clipperThresholdSlider },
        { "clipperGainMSlider", &e.clipper.clipperGainMSlider },
        { "clipperGainSSlider", &e.clipper.clipperGainSSlider },
        { "clipperThresholdMSlider", &e.clipper.clipperThresholdMSlider },
        { "clipperThresholdSSlider", &e.clipper.clipperThresholdSSlider },
        { "clipperKneeSlider", &e.clipper.clipperKneeSlider },
        { "clipperSeparationSlider", &e.clipper.clipperSeparationSlider },
        { "clipperMode1", &e.clipper.clipperMode1 },
        { "clipperMode2", &e.clipper.clipperMode2 },
        { "clipperMode3", &e.clipper.clipperMode3 },
        { "clipperDryMixSlider", &e.clipper.clipperDryMixSlider },
        { "clipperDryWetSlider", &e.clipper.clipperDryWetSlider },
        { "meterOnButton", &e.meterSection.meterOnButton },
        { "meterConfigOnButton", &e.meterSection.meterConfigOnButton },
        { "peakMeterRangeCombo", &e.meterSection.peakMeterRangeCombo },
        { "ebuRangeCombo", &e.meterSection.ebuRangeCombo },
        { "ebuScaleCombo", &e.meterSection.ebuScaleCombo },
        { "ebuZeroSlider", &e.meterSection.ebuZeroSlider },
        { "levelMeter", &e.meterSection.levelMeter },
        { "levelMeterScale", &e.meterSection.levelMeterScale },
        { "loudnessMeter", &e.meterSection.loudnessMeter },
        { "loudnessMeterScale", &e.meterSection.loudnessMeterScale },
        { "peakValueBoxBackground", &e.meterSection.peakValueBoxBackground },
        { "loudnessValueBoxBackground", &e.meterSection.loudnessValueBoxBackground },
        { "outputGR", &e.gainReduction.grMeterBackgrounds[4] },
        { "outputDriveSlider", &e.outputSection.outputDriveSlider },
        { "outputCeilingSlider", e.outputSection.outputCeilingTPSlider.isVisible()
                                     ? &e.outputSection.outputCeilingTPSlider
                                     : &e.outputSection.outputCeilingPCMSlider },
        { "pcmButton", &e.outputSection.pcmButton },
        { "truePeakButton", &e.outputSection.truePeakButton },
        { "padButton", &e.outputSection.padButton },
        { "bypassButton", &e.outputSection.bypassButton },
        { "elBypassButton", &e.outputSection.bypassButton },
        { "deltaButton", &e.outputSection.deltaButton },
        { "overLED", &e.outputSection.overLED },
        { "channelCombo", &e.toolbarRow.channelCombo },
        { "qualityCombo", &e.toolbarRow.qualityCombo },
        { "modulesButton", &e.toolbarRow.modulesButton },
    };
}

/** Whether the user can see a control: it and every component up to the editor are visible. */
bool isSeen (const juce::Component& c, const juce::Component& editor)
{
    // Walks from the control up through its parents and stops before the editor, so the editor's
    // own visibility is never checked; reaching a null parent means the control does not sit under
    // the editor at all and counts as unseen.
    for (auto* p = &c; p != &editor; p = p->getParentComponent())
        if (p == nullptr || ! p->isVisible())
            return false;
    return true;
}

/** The headline the help shows for a region, after looking its text up as the help does. */
juce::String headlineOf (DynamicHelpOverlay& overlay, int region)
{
    // The title is cleared first so that a lookup which sets nothing leaves an empty headline,
    // which the test rejects, rather than the previous region's title.
    overlay.tip.title = {};
    overlay.hoveredRegion = region;
    overlay.lookUpHelpText();
    // Hiding the tip after the lookup keeps one region's tip from staying shown while the next is
    // looked up; only the title is read.
    overlay.tip.setVisible (false);
    return overlay.tip.title;
}

// The ids the first six registered regions must carry, in this order.
const char* const toolbarIds[] = { "undoRedo", "presetManagement", "abStates", "settings", "keEdition", "help" };
} // namespace

// For each editor state, checks in both directions: every region past the toolbar maps to a seen
// control with matching bounds, and every seen control listed in explainedControls has exactly one
// region.
TEST_F (ProductEditor, HelpRegionsExplainEverySeenControlAndOnlySeenControls)
{
    // One editor state: a label for the trace, the scale, (parameter index, plain value) pairs
    // handed to hostSets in order, and how many grab strips should be registered.
    struct Case
    {
        const char* state;
        float scale;
        std::vector<std::pair<int, double>> values;
        int shownDynamicsModules;
    };

    // Hiding the meter keeps four strips because only the first four module panels count as
    // dynamics panels; hiding every panel leaves none.
    const Case cases[] = {
        { "default", 1.0f, {}, 4 },
        { "compressor hidden", 1.0f, { { compVisible, 0 } }, 3 },
        { "peak limiter hidden", 1.0f, { { peakLimiterVisible, 0 } }, 3 },
        { "HF limiter hidden", 1.0f, { { hfLimiterVisible, 0 } }, 3 },
        { "clipper hidden", 1.0f, { { clippervisible, 0 } }, 3 },
        { "meter hidden", 1.0f, { { meterVisible, 0 } }, 4 },
        { "every panel hidden", 1.0f, { { compVisible, 0 }, { peakLimiterVisible, 0 }, { hfLimiterVisible, 0 },
                                        { clippervisible, 0 }, { meterVisible, 0 } }, 0 },
        { "meter configuration view", 1.25f, { { meterConfigEnabled, 1 } }, 4 },
        { "compressor and peak limiter mid/side, dry mix", 1.0f,
          { { compMSEnabled, 2 }, { peakLimiterMSEnabled, 2 }, { compDryMixMode, 0 }, { peakLimiterDryMixMode, 0 },
            { hfLimiterDryMixMode, 0 }, { clipperDryMixMode, 0 } }, 4 },
        { "unlinked, dry amount", 1.0f,
          { { compMSEnabled, 1 }, { peakLimiterMSEnabled, 1 }, { compDryMixMode, 1 }, { peakLimiterDryMixMode, 1 },
            { hfLimiterDryMixMode, 1 }, { clipperDryMixMode, 1 } }, 4 },
        { "HF limiter relative", 1.0f, { { hfLimiterType, 1 } }, 4 },
        { "HF limiter relative, mid/side", 1.0f, { { hfLimiterType, 1 }, { hfLimiterMSEnabled, 1 } }, 4 },
        { "HF limiter absolute, mid/side; clipper mid/side", 1.0f,
          { { hfLimiterType, 0 }, { hfLimiterMSEnabled, 1 }, { clipperMSEnabled, 1 } }, 4 },
        { "auto pad, true peak", 1.0f, { { autoPad, 1 }, { outputLimit, 1 } }, 4 },
        { "ceiling off", 1.5f, { { outputLimit, 2 } }, 4 },
        { "PCM ceiling", 1.5f, { { outputLimit, 0 } }, 4 },
    };

    // Strip height per scale, 40 px scaled: 1.25 gives 50 and 1.5 gives 60; at() throws if a case
    // uses a scale missing here.
    const std::map<float, int> stripHeights { { 1.0f, 40 }, { 1.25f, 50 }, { 1.5f, 60 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.state);
        // Every state starts from a new editor on a new processor.
        TearDown();
        // The processor is replaced between TearDown and SetUp, so SetUp builds its editor on the
        // new processor and no state carries over from the last case.
        processor = std::make_unique<OrvaneVantelAudioProcessor>();
        SetUp();
        // The host's values are set before the frames and the scale, so the layout being checked
        // reflects them.
        for (const auto& [index, plain] : c.values)
            hostSets (index, plain);
        frames();
        editor->setScale (c.scale);

        // The local reference shadows the fixture's editor pointer, which is why the pointer is
        // reached through this.
        auto& editor = *this->editor;
        // The overlay is given the editor's local bounds and is not added to the editor, so region
        // bounds are in editor coordinates and can be compared with getLocalArea below.
        DynamicHelpOverlay overlay (editor.getProductHelpDocument());
        overlay.setBounds (editor.getLocalBounds());
        editor.registerHelpRegions (overlay);

        // The toolbar's regions come first, so that they win where regions overlap.
        ASSERT_GE (overlay.regions.size(), 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (overlay.regions[i].id, toolbarIds[i]);

        // Built only after registration and layout, because the ceiling entry picks whichever
        // ceiling slider is visible at this moment.
        const auto controls = explainedControls (editor);
        // Controls already matched by a region; a second region on the same control fails the
        // insert below.
        std::set<const juce::Component*> explained;
        int strips = 0;

        for (int i = 0; i < overlay.regions.size(); ++i)
        {
            const auto& region = overlay.regions.getReference (i);
            SCOPED_TRACE (region.id);

            // Every region, the toolbar's included, must give a real headline: not empty and not
            // the overlay's placeholder for an id the document lacks.
            const auto headline = headlineOf (overlay, i);
            EXPECT_TRUE (headline.isNotEmpty());
            EXPECT_NE (headline, DynamicHelpOverlay::missingHeadline);

            // The toolbar's six regions lie on controls that explainedControls does not list, so
            // they are checked only for their headline.
            if (i < 6)
                continue;

            if (region.id == "dragAndDropArea")
            {
                // The grab strip: the bottom band of a shown dynamics panel.
                ++strips;
                EXPECT_EQ (region.bounds.getBottom(), editor.getHeight());
                EXPECT_EQ (region.bounds.getHeight(), stripHeights.at (c.scale));
                // The strip must line up in x and width with a visible panel among the first four,
                // the dynamics panels.
                const bool onAPanel = std::any_of (editor.modulePanels.begin(), editor.modulePanels.begin() + 4,
                    [&] (const ModuleComponent& p)
                    { return p.isVisible() && p.getX() == region.bounds.getX() && p.getWidth() == region.bounds.getWidth(); });
                EXPECT_TRUE (onAPanel);
                continue;
            }

            const auto found = controls.find (region.id);
            // An ASSERT here ends the whole test, not just this case, at the first id the map does
            // not know.
            ASSERT_NE (found, controls.end()) << "a region of no control";
            const auto* control = found->second;
            // The region must cover exactly the control's own bounds, translated into editor
            // coordinates.
            EXPECT_EQ (region.bounds, editor.getLocalArea (control, control->getLocalBounds()));
            EXPECT_TRUE (isSeen (*control, editor)) << "a region of a hidden control";
            // Ids that share a control, such as bypassButton and elBypassButton, fail here if both
            // are registered in the same state.
            EXPECT_TRUE (explained.insert (control).second) << "explained twice";
        }

        EXPECT_EQ (strips, c.shownDynamicsModules);

        // The reverse check: a listed control the user can see but no region covers is reported
        // under every id that names it.
        for (const auto& [id, control] : controls)
        {
            if (isSeen (*control, editor))
            {
                EXPECT_EQ (explained.count (control), 1u) << id << " is seen but not explained";
            }
        }

        const bool padOn = param (autoPad).getBoolValue();
        const bool bypassIsElBypass = std::any_of (overlay.regions.begin(), overlay.regions.end(),
                                                   [] (const HelpRegion& r) { return r.id == "elBypassButton"; });
        // The bypass button is explained under elBypassButton exactly when auto pad is on, and
        // under bypassButton otherwise.
        EXPECT_EQ (bypassIsElBypass, padOn);
    }
}

// Looks up every top-level entry of the document through the overlay by its tag name, and checks
// the shown title and description against the entry itself.
TEST_F (ProductEditor, EveryEntryOfTheProductHelpDocumentIsFoundByTheHelp)
{
    const auto document = editor->getProductHelpDocument();
    // parse returns null on a malformed document, which the ASSERT turns into an early stop before
    // any entry is read.
    const auto root = juce::XmlDocument::parse (document);
    ASSERT_NE (root, nullptr);

    DynamicHelpOverlay overlay (document);
    overlay.setBounds (editor->getLocalBounds());
    int entries = 0;

    for (const auto* entry : root->getChildIterator())
    {
        SCOPED_TRACE (entry->getTagName());
        // Each entry is looked up alone as region 0, so no other region's id or placement can
        // affect the result.
        overlay.removeAllRegions();
        // The region's id is the entry's tag name, which is how the help finds an entry; its
        // bounds and placement do not matter for the lookup.
        overlay.addRegion ({ 0, 0, 10, 10 }, entry->getTagName(), HelpTipPlacement::automatic);
        // The headline must equal the entry's title attribute; an entry without one yields an
        // empty string here.
        EXPECT_EQ (headlineOf (overlay, 0), entry->getStringAttribute ("title"));
        // The tip may keep the line ends as it likes; what is read is the same.
        EXPECT_EQ (overlay.tip.descriptionEditor.getText().replace ("\r\n", "\n"), entry->getAllSubText().replace ("\r\n", "\n"));
        ++entries;
    }

    // The document must hold exactly this many entries, so adding or removing one means updating
    // this count.
    EXPECT_EQ (entries, 89);
}
