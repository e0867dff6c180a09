// The dynamic help: its documents, the look-up of a region's text, the tip's timing, its size,
// placement and screen fitting, its picture, and the editor's help button and toolbar regions.
#include "EditorFixture.h"
#include "GuiTestSupport.h"

#include "gui/overlays/DynamicHelpOverlay.h"

#include <BinaryData.h>

namespace
{
    /** A help document holding the given entries (each a complete element). */
    juce::String helpDocument (std::initializer_list<const char*> entries)
    {
        juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<helpResources>\r\n");

        for (auto* entry : entries)
            text << "  " << entry << "\r\n";

        return text + "</helpResources>\r\n";
    }

    /** Displays of the given usable areas. */
    std::function<juce::Array<juce::Rectangle<int>>()> displays (const std::vector<juce::Rectangle<int>>& areas)
    {
        juce::Array<juce::Rectangle<int>> list;
        for (const auto& area : areas)
            list.add (area);

        return [list] { return list; };
    }

    /** Sizes the editor 977 wide and clicks its help button on; the test runs the overlay's ticks. */
    DynamicHelpOverlay& switchHelpOn (OrvaneEditor& editor)
    {
        editor.setSize (977, 400);
        editor.helpButton.setToggleState (true, juce::dontSendNotification);
        editor.buttonClicked (&editor.helpButton);
        editor.helpOverlay->stopTimer();
        return *editor.helpOverlay;
    }

    /** A 977 x 500 overlay at a scale on one full-HD display, showing the tip of one region
        below it; the test runs its ticks. */
    std::unique_ptr<DynamicHelpOverlay> overlayShowing (const char* id, juce::Rectangle<int> region, float scale)
    {
        auto overlay = std::make_unique<DynamicHelpOverlay> (juce::String());
        overlay->stopTimer();
        overlay->setBounds (0, 0, 977, 500);
        overlay->setScale (scale);
        overlay->tip.displayAreas = displays ({ { 0, 0, 1920, 1080 } });
        overlay->addRegion (region, id, HelpTipPlacement::below);
        overlay->hoveredRegion = 0;
        overlay->lookUpHelpText();
        return overlay;
    }

    /**
        A help overlay on a pretend desktop: the test moves the pointer, clicks, turns the wheel,
        holds buttons and takes the focus away, then runs the ticks itself. The overlay lies at the
        screen's origin, so its coordinates are screen coordinates.
    */
    struct HelpOverlayTest : ::testing::Test
    {
        HelpOverlayTest()
        {
            overlay.stopTimer();
            overlay.desktop.windowHasFocus = [this] { return focused; };
            overlay.desktop.clickCount = [this] { return clicks; };
            overlay.desktop.wheelCount = [this] { return wheels; };
            overlay.desktop.mousePosition = [this] { return mouse.toFloat(); };
            overlay.desktop.anyButtonDown = [this] { return buttonHeld; };
            overlay.tip.displayAreas = displays ({ { 0, 0, 1920, 1080 } });
            overlay.setBounds (0, 0, 800, 500);

            overlay.addRegion ({ 10, 10, 40, 20 }, "undoRedo", HelpTipPlacement::below);
            overlay.addRegion ({ 60, 10, 40, 20 }, "help", HelpTipPlacement::below);
            overlay.addRegion ({ 110, 10, 40, 20 }, "", HelpTipPlacement::below);
        }

        /** Moves the pointer, then runs n ticks. */
        void moveAndTick (juce::Point<int> to, int n = 1)
        {
            mouse = to;
            ticks (n);
        }

        void ticks (int n)
        {
            for (int i = 0; i < n; ++i)
                overlay.timerCallback();
        }

        bool shown() const { return overlay.tip.isVisible(); }

        /** Lets the pointer rest outside every region long enough for the mode to be idle. */
        void becomeIdle() { moveAndTick (outside, 4); }

        DynamicHelpOverlay overlay { juce::String() };
        bool focused = true;
        int clicks = 0, wheels = 0;
        bool buttonHeld = false;
        juce::Point<int> mouse { 400, 400 };

        const juce::Point<int> overUndo { 20, 15 }, overHelp { 70, 15 }, overNothing { 120, 15 }, outside { 400, 300 };
    };
}

//==================================================================================================
// The documents

TEST (HelpDocuments, FrameworkDocumentHasItsFormAndSevenEntries)
{
    const juce::String raw = juce::String::fromUTF8 (BinaryData::defaultHelp_xml, BinaryData::defaultHelp_xmlSize);

    EXPECT_TRUE (raw.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    for (int i = raw.indexOfChar ('\n'); i >= 0; i = raw.indexOfChar (i + 1, '\n'))
        ASSERT_EQ (raw[i - 1], '\r') << "bare line feed at " << i;

    const auto root = juce::XmlDocument::parse (raw);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "helpResources");
    EXPECT_EQ (root->getNumChildElements(), 7);

    const struct { const char* id; const char* title; const char* text; } entries[] =
    {
        { "keEdition", "Kestov's Edition", "View the Kestov's Edition page (via browser)." },
        { "fullEdition", "Full Edition", "View the official product page (via browser)." },
        { "abStates", "A/B States", "A/B allows to switch between two parameter states, i.e. quickly compare alternative "
                                    "control settings.\r\n\r\nA>B or B<A copies one state to another." },
        { "help", "Dynamic help mode", "Shows detailed information tooltips for all elements of the user interface.\r\n\r\n"
                                       "Hover the mouse cursor over the control of interest to show additional information. "
                                       "Clicking the help button again hides the tooltips." },
        { "presetManagement", "Preset management", "Preset list. Alternatively, up/down buttons can be used to cycle through "
                                                   "the list.\r\n\r\nRight click opens a context menu with advanced options for "
                                                   "the creation of user defined presets and more." },
        { "settings", "Settings", nullptr },
        { "undoRedo", "Undo/Redo", "The undo/redo buttons allow to navigate previous control states. A detailed description "
                                   "of the event is shown in a tooltip.\r\n\r\nNote: Certain controls are not being tracked by "
                                   "the undo history (e.g. \"Bypass\")." },
    };

    for (const auto& e : entries)
    {
        auto* entry = root->getChildByName (e.id);
        ASSERT_NE (entry, nullptr) << e.id;
        EXPECT_EQ (entry->getStringAttribute ("title"), e.title) << e.id;

        // The description is one CDATA section; the white space around it is not part of it.
        ASSERT_EQ (entry->getNumChildElements(), 1) << e.id;
        EXPECT_TRUE (raw.contains (juce::String ("<") + e.id + " title=\"" + e.title + "\">\r\n    <![CDATA[")) << e.id;

        if (e.text != nullptr)
            EXPECT_EQ (entry->getAllSubText(), e.text) << e.id;
        else
            EXPECT_TRUE (entry->getAllSubText().containsIgnoreCase ("settings")
                         && entry->getAllSubText().containsIgnoreCase ("import")
                         && entry->getAllSubText().containsIgnoreCase ("export")) << entry->getAllSubText();
    }
}

//==================================================================================================
// Looking a region's text up

TEST (DynamicHelpLookUp, CaseFrameworkPrecedenceAndMissingHeadlines)
{
    const auto product = helpDocument ({
        "<undoRedo title=\"Product undo\"><![CDATA[The product's own words.]]></undoRedo>",
        "<compThresSlider title=\"Compressor Threshold\">\r\n    <![CDATA[First line.\r\n\r\nSecond line.]]>\r\n  </compThresSlider>",
        "<noTitle><![CDATA[Text without a headline.]]></noTitle>",
        "<emptyTitle title=\"\"><![CDATA[Never shown.]]></emptyTitle>",
        "<noText title=\"Only a headline\"></noText>",
        "<twice title=\"First of two\"><![CDATA[One.]]></twice>",
        "<TWICE title=\"Second of two\"><![CDATA[Two.]]></TWICE>",
    });

    const struct { const char* id; const char* title; const char* text; } cases[] =
    {
        { "UNDOREDO", "Undo/Redo", nullptr },                 // the framework's entry, found ignoring case
        { "compthresslider", "Compressor Threshold", "First line.\r\n\r\nSecond line." },
        { "noTitle", "Warning: Missing headline", "Text without a headline." },
        { "noText", "Only a headline", "" },
        { "twice", "First of two", "One." },                  // the first match of a document wins
        { "help", "Dynamic help mode", nullptr },
    };

    for (const auto& c : cases)
    {
        DynamicHelpOverlay overlay (product);
        overlay.stopTimer();
        overlay.setBounds (0, 0, 800, 500);
        overlay.addRegion ({ 10, 10, 40, 20 }, c.id, HelpTipPlacement::above);
        overlay.hoveredRegion = 0;
        overlay.lookUpHelpText();

        EXPECT_TRUE (overlay.tip.isVisible()) << c.id;
        EXPECT_EQ (overlay.tip.title, c.title) << c.id;
        EXPECT_EQ (overlay.tip.placement, HelpTipPlacement::above) << c.id;
        EXPECT_EQ (overlay.tip.regionBounds, juce::Rectangle<int> (10, 10, 40, 20)) << c.id;
        if (c.text != nullptr)
        {
            // The text editor keeps paragraphs apart by line feeds alone.
            EXPECT_EQ (overlay.tip.descriptionEditor.getText(), juce::String (c.text).replace ("\r\n", "\n")) << c.id;
        }
    }

    // The framework's words win over the product's for the same id.
    DynamicHelpOverlay overlay (product);
    overlay.stopTimer();
    overlay.addRegion ({}, "undoRedo", HelpTipPlacement::below);
    overlay.hoveredRegion = 0;
    overlay.lookUpHelpText();
    EXPECT_TRUE (overlay.tip.descriptionEditor.getText().startsWith ("The undo/redo buttons"));
}

TEST (DynamicHelpLookUp, UnknownEmptyOrUntitledIdsLeaveTheTipAsItWas)
{
    const auto product = helpDocument ({ "<emptyTitle title=\"\"><![CDATA[Never shown.]]></emptyTitle>" });

    for (const auto* id : { "emptyTitle", "notInEitherDocument", "" })
    {
        DynamicHelpOverlay overlay (product);
        overlay.stopTimer();
        overlay.addRegion ({ 0, 0, 10, 10 }, "help", HelpTipPlacement::below);
        overlay.addRegion ({ 20, 0, 10, 10 }, id, HelpTipPlacement::left);

        overlay.hoveredRegion = 1;
        overlay.lookUpHelpText();
        EXPECT_FALSE (overlay.tip.isVisible()) << id;
        EXPECT_TRUE (overlay.tip.title.isEmpty()) << id;

        overlay.hoveredRegion = 0;
        overlay.lookUpHelpText();
        overlay.hoveredRegion = 1;
        overlay.lookUpHelpText();
        EXPECT_TRUE (overlay.tip.isVisible()) << id;
        EXPECT_EQ (overlay.tip.title, "Dynamic help mode") << id;
        EXPECT_EQ (overlay.tip.placement, HelpTipPlacement::below) << id;
    }
}

TEST (DynamicHelpLookUp, ADocumentThatDoesNotParseContributesNothing)
{
    for (const auto* broken : { "", "not xml at all", "<helpResources><help title=\"x\">" })
    {
        DynamicHelpOverlay overlay (broken);
        overlay.stopTimer();
        overlay.addRegion ({}, "help", HelpTipPlacement::below);
        overlay.hoveredRegion = 0;
        overlay.lookUpHelpText();
        EXPECT_EQ (overlay.tip.title, "Dynamic help mode") << broken;
    }

    DynamicHelpOverlay neither ("<broken", "<broken too");
    neither.stopTimer();
    neither.addRegion ({}, "help", HelpTipPlacement::below);
    neither.hoveredRegion = 0;
    neither.lookUpHelpText();
    EXPECT_FALSE (neither.tip.isVisible());
}

//==================================================================================================
// Timing

TEST_F (HelpOverlayTest, OpeningOverARegionShowsItsTipAtTheFirstTick)
{
    moveAndTick (overHelp);
    EXPECT_TRUE (shown());
    EXPECT_EQ (overlay.tip.title, "Dynamic help mode");
    EXPECT_EQ (overlay.shownRegion, 1);
}

TEST_F (HelpOverlayTest, AfterIdlingATipWaitsSixTicksAfterTheEntry)
{
    becomeIdle();
    moveAndTick (overUndo);     // the tick that notices the entry

    for (int i = 1; i <= 5; ++i)
    {
        ticks (1);
        EXPECT_FALSE (shown()) << "tick " << i << " after the entry";
    }

    ticks (1);
    EXPECT_TRUE (shown());
    EXPECT_EQ (overlay.tip.title, "Undo/Redo");
}

TEST_F (HelpOverlayTest, ARegionReachedSoonAfterATipDisappearedShowsAtOnce)
{
    // Within two ticks of the tip disappearing the next region's tip follows at once; later the
    // wait applies.
    const struct { int ticksOutside; bool atOnce; } cases[] = { { 1, true }, { 2, true }, { 3, false }, { 5, false } };

    for (const auto& c : cases)
    {
        overlay.removeAllRegions();
        overlay.addRegion ({ 10, 10, 40, 20 }, "undoRedo", HelpTipPlacement::below);
        overlay.addRegion ({ 60, 10, 40, 20 }, "help", HelpTipPlacement::below);
        overlay.hoveredRegion = overlay.shownRegion = -1;
        overlay.tip.setVisible (false);
        becomeIdle();
        moveAndTick (overHelp, 7);
        ASSERT_TRUE (shown());

        moveAndTick (outside);              // the tip disappears at this tick
        ASSERT_FALSE (shown());
        ticks (c.ticksOutside - 1);
        moveAndTick (overUndo);
        EXPECT_EQ (shown(), c.atOnce) << c.ticksOutside << " ticks outside";
    }
}

TEST_F (HelpOverlayTest, MovingFromRegionToRegionSwitchesTheTipAtOnce)
{
    becomeIdle();
    moveAndTick (overUndo, 7);
    ASSERT_EQ (overlay.tip.title, "Undo/Redo");

    moveAndTick (overHelp);
    EXPECT_TRUE (shown());
    EXPECT_EQ (overlay.tip.title, "Dynamic help mode");
    EXPECT_EQ (overlay.tip.regionBounds, juce::Rectangle<int> (60, 10, 40, 20));
}

TEST_F (HelpOverlayTest, AClickOrWheelHidesTheTipUntilAnotherRegion)
{
    for (const bool wheel : { false, true })
    {
        overlay.hoveredRegion = overlay.shownRegion = -1;
        moveAndTick (overUndo, 7);
        ASSERT_TRUE (shown());

        (wheel ? wheels : clicks) += 1;
        ticks (1);
        EXPECT_FALSE (shown()) << wheel;

        // Resting or moving within the same region brings nothing back.
        moveAndTick (overUndo + juce::Point<int> (5, 0), 10);
        EXPECT_FALSE (shown()) << wheel;

        moveAndTick (overHelp);
        EXPECT_TRUE (shown()) << wheel;
        EXPECT_EQ (overlay.tip.title, "Dynamic help mode") << wheel;
        moveAndTick (outside, 4);
    }
}

TEST_F (HelpOverlayTest, LosingTheFocusOrArrivingWithAButtonHeldHidesTheTip)
{
    moveAndTick (overUndo);
    ASSERT_TRUE (shown());

    focused = false;
    ticks (1);
    EXPECT_FALSE (shown());
    EXPECT_EQ (overlay.hoveredRegion, -1);
    EXPECT_EQ (overlay.shownRegion, -1);
    EXPECT_EQ (overlay.waitTicks, 0);

    // Nothing shows while the window has no focus, wherever the pointer goes.
    moveAndTick (overHelp, 10);
    EXPECT_FALSE (shown());

    focused = true;
    moveAndTick (overUndo + juce::Point<int> (1, 0));
    ASSERT_TRUE (shown());

    // Dragging into another region (a button held) hides the tip and shows none.
    buttonHeld = true;
    moveAndTick (overHelp, 10);
    EXPECT_FALSE (shown());
    EXPECT_EQ (overlay.hoveredRegion, -1);
}

TEST (DynamicHelpOverlay, AWindowWithoutFocusShowsNoTip)
{
    // An overlay in no window on the screen has no focus to follow: it hides and waits.
    DynamicHelpOverlay overlay ({});
    overlay.stopTimer();
    overlay.setBounds (0, 0, 800, 500);
    overlay.addRegion (overlay.getLocalBounds(), "help", HelpTipPlacement::below);
    overlay.hoveredRegion = overlay.shownRegion = 0;
    overlay.tip.setVisible (true);

    overlay.timerCallback();
    EXPECT_FALSE (overlay.tip.isVisible());
    EXPECT_EQ (overlay.hoveredRegion, -1);
    EXPECT_EQ (overlay.shownRegion, -1);
}

TEST_F (HelpOverlayTest, TheFirstRegisteredOfOverlappingRegionsWinsAndAnEmptyIdShowsNothing)
{
    overlay.removeAllRegions();
    overlay.addRegion ({ 0, 0, 100, 40 }, "help", HelpTipPlacement::below);
    overlay.addRegion ({ 0, 0, 200, 40 }, "undoRedo", HelpTipPlacement::below);
    overlay.addRegion ({ 300, 0, 50, 40 }, "", HelpTipPlacement::below);

    moveAndTick ({ 320, 20 }, 20);
    EXPECT_EQ (overlay.hoveredRegion, 2);
    EXPECT_FALSE (shown());

    moveAndTick ({ 50, 20 });
    EXPECT_EQ (overlay.tip.title, "Dynamic help mode");
    moveAndTick ({ 150, 20 });
    EXPECT_EQ (overlay.tip.title, "Undo/Redo");

    // A region without text leaves the tip as it was.
    moveAndTick ({ 320, 20 });
    EXPECT_EQ (overlay.tip.title, "Undo/Redo");

    // A region ends before its right and bottom edges.
    moveAndTick ({ 350, 20 }, 1);
    EXPECT_EQ (overlay.hoveredRegion, -1);
    EXPECT_FALSE (shown());
}

TEST_F (HelpOverlayTest, TheTipWindowFollowsTheLaidOutBubble)
{
    moveAndTick (overUndo);
    ASSERT_TRUE (shown());

    // The window is the body grown by the margin in which the shadow and the arrow are drawn.
    const auto body = overlay.tip.layoutText();
    EXPECT_EQ (overlay.tip.getBounds(), body.expanded (14));
    EXPECT_TRUE (overlay.tip.isOnDesktop());
    EXPECT_TRUE (overlay.tip.isAlwaysOnTop());
    EXPECT_EQ (overlay.tip.getPeer()->getStyleFlags() & 0x406, 0x406);
}

//==================================================================================================
// Size, placement and screen fitting

TEST (DynamicHelpTip, TheWidestBubbleFollowsTheOverlayWidth)
{
    const struct { int overlayWidth; int maxWidth; int editorWidth; int bubbleWidth; } cases[] =
    {
        { 977, 360, 342, 360 },
        { 800, 333, 315, 333 },
        { 360, 150, 132, 180 },     // never narrower than 180
        { 720, 300, 282, 300 },
    };

    for (const auto& c : cases)
    {
        DynamicHelpOverlay overlay ({});
        overlay.stopTimer();
        overlay.setBounds (0, 0, c.overlayWidth, 500);
        EXPECT_EQ (overlay.tip.maxWidth, c.maxWidth) << c.overlayWidth;

        // One word or a long text: the width does not depend on the description.
        overlay.addRegion ({ 300, 100, 40, 20 }, "keEdition", HelpTipPlacement::below);
        overlay.addRegion ({ 300, 100, 40, 20 }, "presetManagement", HelpTipPlacement::below);

        for (const int region : { 0, 1 })
        {
            overlay.hoveredRegion = region;
            overlay.lookUpHelpText();
            EXPECT_EQ (overlay.tip.descriptionEditor.getWidth(), c.editorWidth) << c.overlayWidth;
            EXPECT_EQ (overlay.tip.layoutText().getWidth(), c.bubbleWidth) << c.overlayWidth;
            EXPECT_EQ (overlay.tip.getWidth(), c.bubbleWidth + 28) << c.overlayWidth;
        }
    }
}

TEST (DynamicHelpTip, ADescriptionOfMoreLinesMakesATallerBubble)
{
    DynamicHelpOverlay overlay ({});
    overlay.stopTimer();
    overlay.setBounds (0, 0, 977, 500);
    overlay.addRegion ({ 300, 100, 40, 20 }, "keEdition", HelpTipPlacement::below);
    overlay.addRegion ({ 300, 100, 40, 20 }, "help", HelpTipPlacement::below);

    int heights[2] {};
    for (const int region : { 0, 1 })
    {
        overlay.hoveredRegion = region;
        overlay.lookUpHelpText();
        const auto& editor = overlay.tip.descriptionEditor;
        EXPECT_EQ (editor.getHeight(), editor.getTextHeight() + 2);
        heights[region] = overlay.tip.layoutText().getHeight();
        EXPECT_EQ (heights[region], editor.getHeight() + 20 + 27);
    }

    EXPECT_GT (heights[1], heights[0] + 40);
}

TEST (DynamicHelpTip, PlacementAndFittingOnDisplayLayouts)
{
    using R = juce::Rectangle<int>;
    const R fullHd { 0, 0, 1920, 1080 };

    // Bubble 360 x 87 (description 342 x 40 at scale 1); margin to the region 14.
    const struct Case
    {
        const char* what;
        std::vector<R> displays;
        R region;
        int placement;
        R expected;
        juce::Point<int> arrowOffset;
    } cases[] =
    {
        { "below",  { fullHd }, { 500, 300, 40, 20 }, HelpTipPlacement::below, { 340, 334, 360, 87 }, {} },
        { "above",  { fullHd }, { 500, 300, 40, 20 }, HelpTipPlacement::above, { 340, 200, 360, 87 }, {} },
        { "left",   { fullHd }, { 500, 300, 40, 20 }, HelpTipPlacement::left,  { 126, 267, 360, 87 }, {} },
        { "automatic, middle of the lower half: below", { fullHd }, { 300, 300, 40, 20 }, HelpTipPlacement::automatic, { 140, 334, 360, 87 }, {} },
        { "automatic, middle of the upper half: above", { fullHd }, { 300, 150, 40, 20 }, HelpTipPlacement::automatic, { 140, 50, 360, 87 }, {} },
        { "automatic, near the left edge: left", { { -1280, 0, 1280, 1024 }, fullHd }, { 100, 300, 40, 20 },
          HelpTipPlacement::automatic, { -274, 267, 360, 87 }, {} },
        { "automatic, near the right edge: right", { fullHd }, { 700, 300, 40, 20 }, HelpTipPlacement::automatic, { 754, 267, 360, 87 }, {} },
        { "automatic, near the left screen edge: flipped right", { fullHd }, { 100, 300, 40, 20 }, HelpTipPlacement::automatic,
          { 154, 267, 360, 87 }, { 274, 0 } },

        // Near the bottom a tip below flips above its region.
        { "below at the bottom", { fullHd }, { 500, 1040, 40, 20 }, HelpTipPlacement::below, { 340, 940, 360, 87 }, { 0, -81 } },
        // Near the top (under a menu bar) a tip above flips below, at its usual distance.
        { "above under a menu bar", { { 0, 28, 1920, 1052 } }, { 500, 100, 40, 20 }, HelpTipPlacement::above, { 340, 134, 360, 87 }, { 0, 28 } },
        // At the left edge a tip below shifts right; the arrow moves back by the shift.
        { "below at the left edge", { fullHd }, { 120, 300, 40, 20 }, HelpTipPlacement::below, { 0, 334, 360, 87 }, { 40, 0 } },
        // At the screen's edge a tip beside its region flips to the other side.
        { "left at the left edge", { fullHd }, { 30, 300, 40, 20 }, HelpTipPlacement::left, { 84, 267, 360, 87 }, { 344, 0 } },
        // A tip crossing onto a second display lies on the displays as a whole: it stays.
        { "left onto a display on the left", { { -1280, 0, 1280, 1024 }, fullHd }, { 30, 300, 40, 20 }, HelpTipPlacement::left,
          { -344, 267, 360, 87 }, {} },
        // Two displays side by side: a tip beside its region that only reaches below the screens
        // moves up and stays on its side.
        { "left at the bottom of two displays", { fullHd, { 1920, 0, 1920, 1080 } }, { 1000, 1050, 40, 20 }, HelpTipPlacement::left,
          { 626, 993, 360, 87 }, { 0, -24 } },
        // Two displays of different heights: below the shorter one's bottom it flips above.
        { "below at the bottom of a shorter display", { fullHd, { 1920, 0, 1280, 800 } }, { 2300, 700, 40, 20 }, HelpTipPlacement::below,
          { 2140, 600, 360, 87 }, { 0, -21 } },
        // Off every display (the pointer beyond a screen's edge): judged against all of them.
        { "below beyond the screens", { fullHd, { 1920, 0, 1280, 800 } }, { 2300, 780, 40, 20 }, HelpTipPlacement::below,
          { 2140, 680, 360, 87 }, {} },
    };

    for (const auto& c : cases)
    {
        DynamicHelpOverlay overlay ({});
        overlay.stopTimer();
        overlay.setBounds (0, 0, 800, 500);
        auto& tip = overlay.tip;
        tip.maxWidth = 360;
        tip.displayAreas = displays (c.displays);
        tip.descriptionEditor.setSize (342, 40);
        tip.regionBounds = c.region;
        tip.placement = c.placement;

        EXPECT_EQ (tip.layoutText(), c.expected) << c.what;
        EXPECT_EQ (tip.arrowOffset, c.arrowOffset) << c.what;
        EXPECT_EQ (tip.placement, c.placement) << c.what << ": the flip is not stored";
        EXPECT_EQ (tip.descriptionEditor.getBounds(), R (23, 52, 342, 40)) << c.what;
    }
}

TEST (DynamicHelpTip, PlacementFollowsTheEditorsPositionOnTheScreen)
{
    // The overlay lies in an editor at (1500, 900) on the screen: the tip below a region near the
    // editor's bottom right would leave the screen, so it goes above and shifts left.
    juce::Component editor;
    editor.setBounds (1500, 900, 400, 170);
    DynamicHelpOverlay overlay ({});
    overlay.stopTimer();
    editor.addAndMakeVisible (overlay);
    overlay.setBounds (0, 0, 400, 170);

    auto& tip = overlay.tip;
    tip.maxWidth = 360;
    tip.displayAreas = displays ({ { 0, 0, 1920, 1080 } });
    tip.descriptionEditor.setSize (342, 40);
    tip.regionBounds = { 300, 120, 40, 20 };
    tip.placement = HelpTipPlacement::below;

    // Below: screen (1640, 1054) to (2000, 1141): 80 too far right, 61 too low.
    EXPECT_EQ (tip.layoutText(), juce::Rectangle<int> (60, 20, 360, 87));
    EXPECT_EQ (tip.arrowOffset, juce::Point<int> (-80, -61));
}

//==================================================================================================
// Pictures

TEST (DynamicHelpTip, ArrowFollowsTheFittingShiftAndShadowScales)
{
    for (const float s : { 1.0f, 1.5f })
    {
        const auto overlay = overlayShowing ("keEdition", { 120, 300, 40, 20 }, s);
        auto& tip = overlay->tip;
        const int dx = tip.arrowOffset.x;
        ASSERT_GT (dx, 0) << s;
        const auto image = guitest::snapshot (tip);
        const int W = tip.getWidth();

        // The arrow's tip is at the top edge, shifted left by the fitting shift, so it still
        // points at the region's centre.
        const int arrowX = W / 2 - dx;
        EXPECT_EQ (tip.getScreenBounds().getX() + arrowX, 140) << s;
        EXPECT_TRUE (guitest::pixelIs (image, arrowX, 6, juce::Colours::white, 8)) << s;
        EXPECT_FALSE (guitest::pixelIs (image, W / 2, 6, juce::Colours::white, 8)) << s;

        // The arrow's base is floor (8 s + 0.5) / 2 to either side at the body's top (inset 14).
        const int a = (int) std::floor (8.0f * s + 0.5f) / 2;
        EXPECT_TRUE (guitest::pixelIs (image, arrowX - a + 1, 13, juce::Colours::white, 8)) << s;
        EXPECT_FALSE (guitest::pixelIs (image, arrowX - a - 2, 12, juce::Colours::white, 40)) << s;

        // The shadow reaches floor (2 s + 0.5) beyond the body's bottom right corner side.
        const int reach = (int) std::floor (2.0f * s + 0.5f);
        const int bodyBottom = tip.getHeight() - 14;
        EXPECT_GT (guitest::pixelAt (image, W / 2, bodyBottom + reach - 1).getAlpha(), 0) << s;
        EXPECT_EQ (guitest::pixelAt (image, W / 2, bodyBottom + reach + 1).getAlpha(), 0) << s;
    }
}

TEST (DynamicHelpTip, GoldenPictureOfATip)
{
    for (const float s : { 1.0f, 1.5f })
    {
        const auto overlay = overlayShowing ("help", { 400, 30, 40, 20 }, s);
        EXPECT_TRUE (guitest::matchesGolden (guitest::snapshot (overlay->tip),
                                             s == 1.0f ? "help_tip_100" : "help_tip_150"));
    }
}

//==================================================================================================
// The editor's help button and its regions

TEST_F (EditorFixture, HelpButtonShowsAndRemovesTheOverlay)
{
    openEditor();
    editor->setScale (1.25f);

    editor->helpButton.setToggleState (true, juce::dontSendNotification);
    editor->buttonClicked (&editor->helpButton);

    auto* overlay = editor->helpOverlay.get();
    ASSERT_NE (overlay, nullptr);
    EXPECT_EQ (overlay->getParentComponent(), editor.get());
    auto expectOnTop = [this] (juce::Component* overlay)
    {
        for (auto* child : editor->getChildren())
            if (child != overlay && ! child->isAlwaysOnTop())
            {
                EXPECT_LT (editor->getIndexOfChildComponent (child), editor->getIndexOfChildComponent (overlay));
            }
    };
    expectOnTop (overlay);
    EXPECT_EQ (overlay->getBounds(), editor->getLocalBounds());
    EXPECT_EQ (overlay->getScale(), 1.25f);
    EXPECT_EQ (overlay->tip.scale, 1.25f);
    EXPECT_TRUE (overlay->isTimerRunning());
    bool clicksOnOverlay = true, clicksOnChildren = true;
    overlay->getInterceptsMouseClicks (clicksOnOverlay, clicksOnChildren);
    EXPECT_FALSE (clicksOnOverlay);
    EXPECT_FALSE (clicksOnChildren);
    EXPECT_FALSE (editor->tooltipWindow.isEnabled());
    const int childrenWithHelp = editor->getNumChildComponents();

    // On again while shown: a new overlay replaces the old one.
    editor->buttonClicked (&editor->helpButton);
    EXPECT_NE (editor->helpOverlay.get(), nullptr);
    expectOnTop (editor->helpOverlay.get());
    EXPECT_EQ (editor->getNumChildComponents(), childrenWithHelp);

    editor->helpButton.setToggleState (false, juce::dontSendNotification);
    editor->buttonClicked (&editor->helpButton);
    EXPECT_EQ (editor->helpOverlay, nullptr);
    EXPECT_TRUE (editor->tooltipWindow.isEnabled());

    // Off with none shown only enables the tooltips.
    editor->tooltipWindow.setEnabled (false);
    editor->buttonClicked (&editor->helpButton);
    EXPECT_TRUE (editor->tooltipWindow.isEnabled());
}

TEST_F (EditorFixture, ToolbarHelpRegionsFollowTheLayoutAtEveryTick)
{
    openEditor();
    auto& overlay = switchHelpOn (*editor);

    auto expectToolbarRegions = [&] (const char* when)
    {
        auto& e = *editor;
        const std::pair<const char*, juce::Rectangle<int>> expected[] =
        {
            { "undoRedo", e.undoButton.getBounds().getUnion (e.redoButton.getBounds()) },
            { "presetManagement", e.presetComboBox.getBounds().getUnion (e.nextPresetButton.getBounds())
                                                              .getUnion (e.previousPresetButton.getBounds()) },
            { "abStates", e.copyAToBButton.getBounds().getUnion (e.stateAButton.getBounds()) },
            { "settings", e.settingsButton.getBounds() },
            { "keEdition", e.productPageButton.getBounds() },
            { "help", e.helpButton.getBounds() },
        };

        ASSERT_EQ (overlay.regions.size(), (int) std::size (expected)) << when;
        for (int i = 0; i < overlay.regions.size(); ++i)
        {
            EXPECT_EQ (overlay.regions[i].id, expected[i].first) << when;
            EXPECT_EQ (overlay.regions[i].bounds, expected[i].second) << when << " " << expected[i].first;
            EXPECT_EQ (overlay.regions[i].placement, HelpTipPlacement::below) << when;
        }
    };

    expectToolbarRegions ("at opening");
    EXPECT_EQ (overlay.regions[0].bounds, juce::Rectangle<int> (3, 3, 49, 22));
    EXPECT_EQ (overlay.regions[1].bounds, juce::Rectangle<int> (66, 3, 239, 22));
    EXPECT_EQ (overlay.regions[2].bounds, juce::Rectangle<int> (319, 3, 73, 22));

    // A stray region is dropped and the layout change followed at the next tick.
    overlay.addRegion ({ 0, 0, 5, 5 }, "stray", HelpTipPlacement::left);
    editor->setScale (1.5f);
    ticks (1);
    expectToolbarRegions ("after a scale change");
    EXPECT_EQ (overlay.tip.maxWidth, juce::jmin ((int) (editor->getWidth() / 2.4), 360));
}

TEST_F (EditorFixture, HelpButtonItselfIsExplainedAtTheFirstTick)
{
    openEditor();
    auto& overlay = switchHelpOn (*editor);

    const auto pointer = editor->helpButton.getScreenBounds().getCentre();
    overlay.desktop.windowHasFocus = [] { return true; };
    overlay.desktop.clickCount = [] { return 0; };
    overlay.desktop.wheelCount = [] { return 0; };
    overlay.desktop.mousePosition = [pointer] { return pointer.toFloat(); };
    overlay.desktop.anyButtonDown = [] { return false; };
    overlay.tip.displayAreas = displays ({ { 0, 0, 1920, 1080 } });

    overlay.timerCallback();
    EXPECT_TRUE (overlay.tip.isVisible());
    EXPECT_EQ (overlay.tip.title, "Dynamic help mode");
}

TEST_F (EditorFixture, HelpTipShowsOnTheScreenBelowTheFocusedEditorsHelpButton)
{
    if (! guitest::ensureWindowManager())
        GTEST_SKIP() << "needs a display with a window manager";

    openEditor();
    auto& overlay = switchHelpOn (*editor);
    editor->setTopLeftPosition (200, 150);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);

    // The window manager places the window; the pointer rests on the help button wherever it is,
    // trembling by a pixel as a hand does: a loaded machine's window manager can take the focus
    // away for a moment, and the overlay then forgets the region until the pointer moves.
    // Focus, the screen conversions and the tip's own window are the real ones.
    overlay.desktop.mousePosition = [this, tremble = 0] () mutable
    {
        tremble = 1 - tremble;
        return editor->helpButton.getScreenBounds().getCentre().toFloat().translated ((float) tremble, 0.0f);
    };
    overlay.desktop.anyButtonDown = [] { return false; };

    // The window takes the focus through the X server once the manager has shown it, whenever
    // a loaded machine gets there; the case runs on a display of its own (tests/CMakeLists.txt),
    // so no other test's window moves it.
    ASSERT_TRUE (guitest::waitUntil ([&] { return guitest::takeWindowFocus (*editor); }));
    int focusedTicks = 0;
    EXPECT_TRUE (guitest::waitUntil ([&] {
        if (! guitest::takeWindowFocus (*editor))
            return false;

        // The editor's tick lays the regions over its controls each frame, as the window
        // manager's moves and resizes settle; this case runs the overlay's ticks without it.
        ++focusedTicks;
        editor->registerHelpRegions (overlay);
        overlay.timerCallback();
        return overlay.tip.isShowing();
    })) << [&] {
        // What the overlay saw, for a failure on a loaded machine.
        int under = -1;
        for (int i = 0; i < overlay.regions.size() && under < 0; ++i)
            if (overlay.regions.getReference (i).bounds.contains (overlay.lastMousePosition))
                under = i;
        return "focused ticks " + std::to_string (focusedTicks) + ", regions " + std::to_string (overlay.regions.size())
               + ", region under the pointer " + std::to_string (under) + ", hovered " + std::to_string (overlay.hoveredRegion)
               + ", shown " + std::to_string (overlay.shownRegion) + ", wait " + std::to_string (overlay.waitTicks)
               + ", idle " + std::to_string (overlay.idleTicks) + ", pointer " + overlay.lastMousePosition.toString().toStdString()
               + ", editor " + editor->getBounds().toString().toStdString();
    }();

    EXPECT_EQ (overlay.tip.title, "Dynamic help mode");
    const auto button = editor->helpButton.getScreenBounds();
    const auto tip = overlay.tip.getScreenBounds();
    // The body lies 14 below the button and the window's margin is 14: the window starts at the
    // button's bottom, centred under it.
    EXPECT_EQ (tip.getY(), button.getBottom());
    EXPECT_EQ (tip.getCentreX(), button.getCentreX());

    editor->removeFromDesktop();
}
