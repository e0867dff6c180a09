// Module drag and drop in the product editor: which order a click or a drop makes, the gain and
// threshold compensation as one undoable change the host hears of, the hover of the grab strip,
// the drag markers, and the dry-mix mode switch on its caption.
#include "GuiTestSupport.h"
#include "ProductEditorFixture.h"

#include "product/processor/ModuleOrderTable.h"
#include "product/processor/VantelParamIndex.h"
#include "tests/widgets/WidgetEvents.h"

#include <cmath>
#include <map>

namespace
{
using E = OrvaneVantelAudioProcessorEditor;

/** Mouse events delivered to the editor as JUCE would, in editor coordinates. */
struct ModuleDrag : ProductEditor
{
    void SetUp() override
    {
        ProductEditor::SetUp();
        frames();
    }

    /** The integer value of the order, the panels laid out for it. */
    void setOrder (int order)
    {
        hostSets (moduleOrder, order);
        frames (1);
    }

    ModuleComponent& panel (int module) { return editor->modulePanels[(size_t) module]; }

    int u (int n) const { return (int) std::floor ((float) n * editor->scale + 0.5f); }

    /** A point on a module's grab strip, at a fraction of the panel's width. */
    juce::Point<int> onStrip (int module, float across = 0.5f)
    {
        auto& p = panel (module);
        return { p.getX() + (int) ((float) p.getWidth() * across), editor->getHeight() - u (20) };
    }

    juce::Point<int> centreOf (int module) { return panel (module).getBounds().getCentre(); }

    juce::MouseEvent event (juce::Point<int> at, int mods = juce::ModifierKeys::leftButtonModifier, int clicks = 1)
    {
        return widgettest::mouseEvent (*editor, at.toFloat(), juce::ModifierKeys (mods), clicks);
    }

    void press (juce::Point<int> at) { editor->mouseDown (event (at)); }
    void dragTo (juce::Point<int> at) { editor->mouseDrag (event (at)); }
    void release (juce::Point<int> at) { editor->mouseUp (event (at)); }

    /** A drag from the source's strip onto the middle of the target, released there. */
    void dragOnto (int source, int target)
    {
        press (onStrip (source));
        dragTo (centreOf (target));
        release (centreOf (target));
    }

    void clickStrip (int module, bool leftHalf)
    {
        const auto at = onStrip (module, leftHalf ? 0.25f : 0.75f);
        press (at);
        release (at);
    }

    int order() { return param (moduleOrder).getIntValue(); }
};

/** Holds Alt (as JUCE's current modifiers) for its lifetime. */
struct AltHeld
{
    AltHeld() { juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::altModifier); }
    ~AltHeld() { juce::ModifierKeys::currentModifiers = previous; }
    juce::ModifierKeys previous = juce::ModifierKeys::currentModifiers;
};

TEST_F (ModuleDrag, ClicksAndDropsMakeTheirOrders)
{
    enum Kind { clickLeft, clickRight, drop };
    struct Case
    {
        const char* what;
        float scale;
        int order;
        Kind kind;
        int source, target;
        int expectedOrder;
    };

    const Case cases[] = {
        { "the first module's left half sends it last", 1.0f, 3, clickLeft, E::compressorModule, -1, 17 },
        { "the last module's right half keeps the order", 1.0f, 3, clickRight, E::peakLimiterModule, -1, 3 },
        { "a right half moves one place right", 1.25f, 0, clickRight, E::compressorModule, -1, 6 },
        { "a left half moves one place left", 1.5f, 0, clickLeft, E::clipperModule, -1, 1 },
        { "dropped on the first, it takes its place", 1.0f, 3, drop, E::peakLimiterModule, E::compressorModule, 6 },
        { "dropped on the last, it goes after it", 1.5f, 0, drop, E::compressorModule, E::clipperModule, 9 },
        { "dropped on itself, nothing moves", 1.25f, 5, drop, E::hfLimiterModule, E::hfLimiterModule, 5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        editor->setScale (c.scale);
        setOrder (c.order);

        if (c.kind == drop)
            dragOnto (c.source, c.target);
        else
            clickStrip (c.source, c.kind == clickLeft);

        EXPECT_EQ (order(), c.expectedOrder);

        // The panels follow at once, and the drag leaves nothing behind.
        const auto& ordering = getModuleOrdering (c.expectedOrder);
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ (panel (ordering[(size_t) p]).layoutPosition, p);

        EXPECT_FALSE (editor->isDragging);
        EXPECT_EQ (editor->dragSourcePanel, nullptr);
        EXPECT_EQ (editor->dragTargetPanel, nullptr);
        EXPECT_TRUE (editor->dragAndDropMarkers.sourceRect.isEmpty());
        EXPECT_TRUE (editor->dragAndDropMarkers.barRect.isEmpty());
    }
}

TEST_F (ModuleDrag, APressStartsADragOnlyInTheStripOfAModule)
{
    struct Case
    {
        float scale;
        int aboveBottom;   // pixels from the editor's bottom edge to the press
        int module;
        bool arms;
    };

    const Case cases[] = {
        { 1.5f, 50, E::compressorModule, true },   // the strip is the bottom 60 pixels at 1.5
        { 1.5f, 60, E::clipperModule, true },
        { 1.5f, 61, E::clipperModule, false },
        { 1.0f, 40, E::peakLimiterModule, true },
        { 1.0f, 41, E::peakLimiterModule, false },
        { 1.25f, 50, E::hfLimiterModule, true },
        { 1.0f, 20, E::meterModule, false },       // the output and meter sections do not move
        { 1.0f, 20, E::outputModule, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.scale) + " " + juce::String (c.aboveBottom) + " module " + juce::String (c.module));
        editor->setScale (c.scale);
        const juce::Point<int> at { centreOf (c.module).x, editor->getHeight() - c.aboveBottom };

        press (at);
        EXPECT_EQ (editor->dragSourcePanel, c.arms ? &panel (c.module) : nullptr);

        // A drag follows only an armed press.
        dragTo (centreOf (E::compressorModule == c.module ? E::clipperModule : E::compressorModule));
        EXPECT_EQ (editor->isDragging, c.arms);
        EXPECT_EQ (editor->dragAndDropMarkers.sourceRect, c.arms ? panel (c.module).getBounds() : juce::Rectangle<int>());

        // Hovering the same point lights exactly that strip.
        editor->mouseMove (event (at, 0));
        for (int m = 0; m < 4; ++m)
            EXPECT_EQ (panel (m).isStripHovered, c.arms && m == c.module) << m;

        editor->mouseExit (event (at, 0));
        for (int m = 0; m < 4; ++m)
            EXPECT_FALSE (panel (m).isStripHovered) << m;

        // Back over the pressed panel and let go: nothing moves.
        const int before = order();
        dragTo (centreOf (c.module));
        release (centreOf (c.module));
        EXPECT_EQ (order(), before);
    }
}

TEST_F (ModuleDrag, ReorderKeepsEveryModuleAtItsLevelAsOneUndoableChangeTheHostHears)
{
    struct Case
    {
        const char* what;
        int source, target;
        int expectedOrder;
        std::map<int, double> before;     // plain values (dB) set first, in order 0
        std::map<int, double> expected;   // plain values (dB) after the drop
        bool alt = false;
    };

    const std::map<int, double> plusSix { { compGain, 6.0 }, { compWidthGain, 3.0 } };

    const Case cases[] = {
        { "the peak limiter before a +6 dB compressor takes its gain", E::peakLimiterModule, E::compressorModule, 6, plusSix,
          { { peakLimiterGain, 6.0 }, { peakLimiterWidthGain, 3.0 }, { compGain, 0.0 }, { compWidthGain, 0.0 },
            { clipperGain, 0.0 }, { clipperWidthGain, 0.0 }, { hfLimiterThreshold, -10.0 }, { hfLimiterWidthThreshold, -10.0 } } },
        { "the HF limiter before the gain lowers its thresholds", E::hfLimiterModule, E::compressorModule, 12, plusSix,
          { { compGain, 6.0 }, { compWidthGain, 3.0 }, { peakLimiterGain, 0.0 }, { peakLimiterWidthGain, 0.0 },
            { hfLimiterThreshold, -16.0 }, { hfLimiterWidthThreshold, -13.0 } } },
        { "the HF limiter after a gain raises its thresholds", E::hfLimiterModule, E::clipperModule, 1,
          { { clipperGain, 4.0 }, { clipperWidthGain, -2.0 } },
          { { clipperGain, 4.0 }, { clipperWidthGain, -2.0 }, { hfLimiterThreshold, -6.0 }, { hfLimiterWidthThreshold, -12.0 } } },
        { "a gain beyond the range is clamped", E::clipperModule, E::compressorModule, 18,
          { { compGain, 12.0 }, { peakLimiterGain, 12.0 } },
          { { clipperGain, 18.0 }, { compGain, -12.0 }, { peakLimiterGain, 12.0 }, { hfLimiterThreshold, -10.0 } } },
        { "with Alt only the order changes", E::peakLimiterModule, E::compressorModule, 6, plusSix,
          { { compGain, 6.0 }, { compWidthGain, 3.0 }, { peakLimiterGain, 0.0 }, { peakLimiterWidthGain, 0.0 } }, true },
    };

    const int levels[] = { compGain, compWidthGain, peakLimiterGain, peakLimiterWidthGain, clipperGain, clipperWidthGain,
                           hfLimiterThreshold, hfLimiterWidthThreshold };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (int index : levels)
            hostSets (index, index == hfLimiterThreshold || index == hfLimiterWidthThreshold ? -10.0 : 0.0);
        for (const auto& [index, value] : c.before)
            hostSets (index, value);
        setOrder (0);

        std::map<int, float> positionsBefore;
        for (int index : levels)
            positionsBefore[index] = param (index).getNormalisedValue();
        positionsBefore[moduleOrder] = param (moduleOrder).getNormalisedValue();

        HostReports host;
        processor->addListener (&host);
        {
            std::unique_ptr<AltHeld> alt (c.alt ? new AltHeld() : nullptr);
            dragOnto (c.source, c.target);
        }
        processor->removeListener (&host);

        EXPECT_EQ (order(), c.expectedOrder);
        for (const auto& [index, value] : c.expected)
            EXPECT_NEAR (param (index).getPlainValue(), value, 0.01) << param (index).getId();

        // The host heard of every value that changed, the order among them.
        for (const auto& [index, position] : positionsBefore)
        {
            if (param (index).getNormalisedValue() != position)
            {
                EXPECT_TRUE (host.indices.contains (processor->getHostIndex (index))) << param (index).getId();
            }
        }
        EXPECT_TRUE (host.indices.contains (processor->getHostIndex (moduleOrder)));

        // One undo takes all of it back.
        ASSERT_TRUE (processor->stateController.undo());
        for (const auto& [index, position] : positionsBefore)
            EXPECT_NEAR (param (index).getNormalisedValue(), position, 1.0e-6) << param (index).getId();
    }
}

TEST_F (ModuleDrag, TheOrderOfADropFollowsThePositionsOfSourceAndTarget)
{
    // Every source and target place of every order: the module lands on the target's place.
    for (int start = 0; start < numModuleOrders; ++start)
    {
        for (int from = 0; from < 4; ++from)
        {
            for (int to = 0; to < 4; ++to)
            {
                setOrder (start);
                const auto& ordering = getModuleOrdering (start);
                dragOnto (ordering[(size_t) from], ordering[(size_t) to]);

                const auto& now = getModuleOrdering (order());
                EXPECT_EQ (now[(size_t) to], ordering[(size_t) from]) << start << " " << from << " -> " << to;
            }
        }
    }
}

TEST_F (ModuleDrag, ThePointerReachesTheEditorThroughThePanelsInAWindow)
{
    // Events enter at the window as the windowing system delivers them, so whatever lies over the
    // strips (panels, markers, controls) must let them through to the editor.
    OnDesktop shown { *editor };
    setOrder (3);
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);

    juce::int64 time = juce::Time::currentTimeMillis();
    const auto pointer = [peer, &time] (juce::Point<int> at, int mods)
    {
        time += 1000;   // far apart, so that no two presses make a double click
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), juce::ModifierKeys (mods),
                                juce::MouseInputSource::defaultPressure, 0.0f, time);
    };

    pointer (onStrip (E::hfLimiterModule), 0);
    EXPECT_TRUE (panel (E::hfLimiterModule).isStripHovered);

    // The peak limiter, last, dragged onto the compressor, first, takes its place.
    pointer (onStrip (E::peakLimiterModule), 0);
    EXPECT_FALSE (panel (E::hfLimiterModule).isStripHovered);
    pointer (onStrip (E::peakLimiterModule), juce::ModifierKeys::leftButtonModifier);
    pointer (centreOf (E::clipperModule), juce::ModifierKeys::leftButtonModifier);
    pointer (centreOf (E::compressorModule), juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (editor->dragAndDropMarkers.barRect.getX(), panel (E::compressorModule).getX());
    pointer (centreOf (E::compressorModule), 0);
    EXPECT_EQ (order(), 6);

    // A click on the right half of the first module's strip moves it one place right.
    const auto at = onStrip (E::peakLimiterModule, 0.75f);
    pointer (at, 0);
    pointer (at, juce::ModifierKeys::leftButtonModifier);
    pointer (at, 0);
    EXPECT_EQ (order(), 0);

    pointer ({ 1, 1 }, 0);
}

TEST_F (ModuleDrag, HoverBrightensTheStripAndRepaintsOnlyItsArrowBand)
{
    struct Case
    {
        float scale;
        int inset, bandTop, bandHeight;   // the band repainted: x from inset, y from the panel's height less bandTop
    };

    for (const auto& c : { Case { 1.0f, 19, 30, 20 }, Case { 1.25f, 24, 38, 25 }, Case { 1.5f, 29, 45, 30 } })
    {
        SCOPED_TRACE (c.scale);
        editor->setScale (c.scale);
        setOrder (0);
        auto& p = panel (E::peakLimiterModule);
        auto& recorder = widgettest::recordRepaints (p);

        editor->mouseMove (event (onStrip (E::peakLimiterModule), 0));
        EXPECT_TRUE (p.isStripHovered);
        const juce::Rectangle<int> band { c.inset, p.getHeight() - c.bandTop, p.getWidth() - 2 * c.inset, c.bandHeight };
        ASSERT_EQ (recorder.areas.size(), 1u);
        EXPECT_EQ (recorder.areas[0], band);

        // Moving within the strip repaints nothing more; leaving it repaints the band again.
        editor->mouseMove (event (onStrip (E::peakLimiterModule, 0.3f), 0));
        editor->mouseMove (event (centreOf (E::peakLimiterModule), 0));
        EXPECT_FALSE (p.isStripHovered);
        ASSERT_EQ (recorder.areas.size(), 2u);
        EXPECT_EQ (recorder.areas[1], band);
        p.setCachedComponentImage (nullptr);
        p.setBufferedToImage (true);
    }
}

TEST_F (ModuleDrag, StripAlphasOverThePanelFace)
{
    // At 1.0 the stripes are single columns: x 38 carries the main pass, x 39 the shadow pass.
    setOrder (0);
    editor->mouseMove (event (onStrip (E::clipperModule), 0));

    for (const auto& [module, alpha] : { std::pair { (int) E::clipperModule, 178 }, std::pair { (int) E::compressorModule, 46 } })
    {
        SCOPED_TRACE (module);
        auto& p = panel (module);
        ASSERT_TRUE (p.backgroundImage.isValid());
        const auto picture = guitest::snapshot (p);
        const int y = p.getHeight() - 20;

        const auto face = [&p, y] (int x) { return p.backgroundImage.getPixelAt (x, y); };
        EXPECT_TRUE (guitest::pixelIs (picture, 38, y, face (38).overlaidWith (juce::Colours::white.withAlpha ((juce::uint8) alpha)), 2));
        EXPECT_TRUE (guitest::pixelIs (picture, 39, y, face (39).overlaidWith (juce::Colour (0x4c000000)), 2));
    }
}

TEST_F (ModuleDrag, MarkersShowTheSourceAndTheInsertionBarWhileDragging)
{
    setOrder (0);
    const auto before = guitest::snapshot (*editor);
    const auto source = panel (E::compressorModule).getBounds();
    const auto peak = panel (E::peakLimiterModule).getBounds();

    const auto probe = [&before] (const juce::Image& now, juce::Point<int> at, juce::Colour over)
    { return guitest::pixelIs (now, at.x, at.y, before.getPixelAt (at.x, at.y).overlaidWith (over), 2); };

    // Onto the peak limiter, right of the source: the bar marks the target's right edge.
    press (onStrip (E::compressorModule));
    dragTo (centreOf (E::peakLimiterModule));
    const juce::Rectangle<int> bar { peak.getRight() - 4, peak.getY() + 5, 4, 490 };
    EXPECT_EQ (editor->dragAndDropMarkers.barRect, bar);
    EXPECT_EQ (editor->dragAndDropMarkers.sourceRect, source);

    auto now = guitest::snapshot (*editor);
    const juce::Colour barColour (0xb350bfef);
    EXPECT_TRUE (probe (now, bar.getCentre(), barColour));
    EXPECT_TRUE (probe (now, { bar.getX() + 1, bar.getY() + 40 }, barColour));
    EXPECT_TRUE (probe (now, { bar.getX() - 1, bar.getY() + 40 }, juce::Colours::transparentBlack));

    // Checks 5 wide and 2 tall over the source, starting with the lighter one.
    const juce::Colour light (0x66000000), dark (0x99000000);
    EXPECT_TRUE (probe (now, source.getTopLeft() + juce::Point<int> (2, 100), light));
    EXPECT_TRUE (probe (now, source.getTopLeft() + juce::Point<int> (7, 100), dark));
    EXPECT_TRUE (probe (now, source.getTopLeft() + juce::Point<int> (2, 102), dark));
    EXPECT_TRUE (probe (now, source.getTopLeft() + juce::Point<int> (7, 103), light));

    // Past the panels the last target holds; back over the source the bar goes.
    dragTo ({ editor->getWidth() / 2, 2 });
    EXPECT_EQ (editor->dragAndDropMarkers.barRect, bar);
    dragTo (centreOf (E::compressorModule));
    EXPECT_TRUE (editor->dragAndDropMarkers.barRect.isEmpty());
    now = guitest::snapshot (*editor);
    EXPECT_TRUE (probe (now, bar.getCentre(), juce::Colours::transparentBlack));
    EXPECT_TRUE (probe (now, source.getTopLeft() + juce::Point<int> (2, 100), light));

    // Dropped on itself: the order stays and the picture is as before.
    release (centreOf (E::compressorModule));
    EXPECT_EQ (order(), 0);
    EXPECT_LE (guitest::maxChannelDifference (guitest::snapshot (*editor), before), 2);
}

TEST_F (ModuleDrag, DragInProgressPicture)
{
    // The peak limiter, last in order 3, held over the compressor: the bar at the compressor's left edge.
    setOrder (3);
    press (onStrip (E::peakLimiterModule));
    dragTo (centreOf (E::compressorModule));
    EXPECT_EQ (editor->dragAndDropMarkers.barRect.getX(), panel (E::compressorModule).getX());
    EXPECT_TRUE (guitest::matchesGolden (guitest::snapshot (*editor), "drag_in_progress"));
    release (centreOf (E::compressorModule));
    EXPECT_EQ (order(), 6);
}

TEST (ModuleComponentStrip, ArrowBasesByScaleWithTheRightOneScaledTwice)
{
    struct Case
    {
        float scale;
        int width, height;
        int leftBaseEnd;     // the last column of the left arrow's body
        int rightBase;       // the first column of the right arrow's body
    };

    // Mirrored, the right base would lie at width - leftBaseEnd - 1; at 1.25 and 1.5 the arrow's
    // width taken twice through the scale puts it 2 and 4 pixels further in.
    const Case cases[] = { { 1.0f, 192, 500, 32, 159 }, { 1.25f, 240, 625, 40, 197 }, { 1.5f, 288, 750, 49, 234 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        ModuleComponent panel;
        panel.setScale (c.scale);
        panel.isStripHovered = true;
        panel.setSize (c.width, c.height);
        const auto picture = guitest::snapshot (panel);
        const int y = c.height - (int) (20.0f * c.scale + 0.5f);

        // The main pass is near white; the shadow pass beside it black.
        const auto white = [&picture, y] (int x) { return guitest::pixelAt (picture, x, y).getRed() > 150; };

        EXPECT_TRUE (white (c.leftBaseEnd));
        EXPECT_FALSE (white (c.leftBaseEnd + 1));
        EXPECT_TRUE (white (c.rightBase));
        EXPECT_FALSE (white (c.rightBase - 1));
    }
}

TEST (DragAndDropMarkersPaint, BarUnderCheckerboardAndNothingForEmptyRectangles)
{
    DragAndDropMarkers markers;
    markers.setSize (100, 100);
    EXPECT_EQ (guitest::countPaintedPixels (guitest::snapshot (markers)), 0);

    markers.barRect = { 20, 10, 4, 80 };
    markers.sourceRect = { 22, 0, 30, 100 };
    const auto picture = guitest::snapshot (markers);
    const juce::Colour bar (0xb350bfef), light (0x66000000), dark (0x99000000);

    EXPECT_TRUE (guitest::pixelIs (picture, 21, 50, bar, 1));
    // Where both lie the checks cover the bar: column 22 is in the first column of checks, row 48
    // in the 24th row of checks, row 50 in the 25th.
    EXPECT_TRUE (guitest::pixelIs (picture, 22, 48, bar.overlaidWith (light), 1));
    EXPECT_TRUE (guitest::pixelIs (picture, 22, 50, bar.overlaidWith (dark), 1));
    EXPECT_TRUE (guitest::pixelIs (picture, 30, 95, light, 1));
    EXPECT_EQ (guitest::paintedBounds (picture), juce::Rectangle<int> (20, 0, 32, 100));
}

TEST_F (ModuleDrag, DoubleClickOnTheDryMixCaptionSwitchesItsMode)
{
    struct Case
    {
        int module;
        BetterSlider& (*dryMix) (E&);
        int parameter;
    };

    const Case cases[] = {
        { E::compressorModule, [] (E& e) -> BetterSlider& { return e.compressor.compDryMixSlider; }, compDryMixMode },
        { E::peakLimiterModule, [] (E& e) -> BetterSlider& { return e.peakLimiter.peakLimDryMixSlider; },
          peakLimiterDryMixMode },
        { E::hfLimiterModule, [] (E& e) -> BetterSlider& { return e.hfLimiter.hfLimDryMixSlider; },
          hfLimiterDryMixMode },
        { E::clipperModule, [] (E& e) -> BetterSlider& { return e.clipper.clipperDryMixSlider; }, clipperDryMixMode },
    };

    // Only a panel that is showing decides, as it is in a host's window.
    OnDesktop shown { *editor };

    for (float scale : { 1.0f, 1.5f })
    {
        editor->setScale (scale);
        setOrder (0);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (scale) + " module " + juce::String (c.module));
            const auto knob = c.dryMix (*editor).getBounds() + panel (c.module).getPosition();
            const juce::Point<int> onCaption { knob.getCentreX(), knob.getY() - u (21) + u (20) / 2 };
            const int start = param (c.parameter).getIntValue();

            editor->mouseDoubleClick (event (onCaption, juce::ModifierKeys::leftButtonModifier, 2));
            EXPECT_EQ (param (c.parameter).getIntValue(), start != 0 ? 0 : 1);
            editor->mouseDoubleClick (event (onCaption, juce::ModifierKeys::leftButtonModifier, 2));
            EXPECT_EQ (param (c.parameter).getIntValue(), start != 0 ? 1 : 0);

            // Elsewhere in the panel, even just below the caption, nothing switches.
            for (auto elsewhere : { onCaption.translated (0, u (20)), onCaption.translated (0, -u (21)), centreOf (c.module) })
            {
                editor->mouseDoubleClick (event (elsewhere, juce::ModifierKeys::leftButtonModifier, 2));
                EXPECT_EQ (param (c.parameter).getIntValue(), start != 0 ? 1 : 0);
            }
        }
    }

    // A hidden compressor lies under the peak limiter that took its place: the shown panel decides.
    editor->setScale (1.0f);
    hostSets (compVisible, 0.0);
    frames (1);
    ASSERT_EQ (panel (E::compressorModule).getX(), panel (E::peakLimiterModule).getX());
    const auto knob = editor->peakLimiter.peakLimDryMixSlider.getBounds() + panel (E::peakLimiterModule).getPosition();
    ASSERT_LT (knob.getX(), panel (E::compressorModule).getRight());
    const int start = param (peakLimiterDryMixMode).getIntValue();
    editor->mouseDoubleClick (event ({ knob.getCentreX(), knob.getY() - 11 }, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ (param (peakLimiterDryMixMode).getIntValue(), start != 0 ? 0 : 1);
}

TEST_F (ModuleDrag, APopupClickOpensTheMenuAndOnlyALeftButtonArms)
{
    OnDesktop shown { *editor };

    using juce::ModifierKeys;
    const struct { int mods; bool opens, arms; } cases[] = {
        { ModifierKeys::rightButtonModifier, true, false },
        { ModifierKeys::leftButtonModifier | ModifierKeys::ctrlModifier, true, true },
        { ModifierKeys::leftButtonModifier, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mods);
        editor->mouseDown (event (onStrip (E::hfLimiterModule), c.mods));
        EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), c.opens);
        EXPECT_EQ (editor->dragSourcePanel, c.arms ? &panel (E::hfLimiterModule) : nullptr);
        editor->mouseUp (event ({ 1, 1 }, c.mods));

        // The dismissed menu goes away through the message loop.
        bool reached = false;
        juce::MessageManager::callAsync ([&reached] { reached = true; });
        ASSERT_TRUE (guitest::waitUntil ([&reached] { return reached; }));
    }
}
}
