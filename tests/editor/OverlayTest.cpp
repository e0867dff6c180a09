// The overlay bases, the dialog window and the info banner.
#include "EditorFixture.h"

#include "gui/overlays/PresetDialogs.h"

// Base frame is 420 by 200, scaled and rounded: the shadow goes 2, 2.5→3, 3 and the inset 14,
// 17.5→18, 21. The content width is the frame less both insets, e.g. 630 − 42 = 588. The frame
// size adds the shadow to the width only.
TEST (WindowOverlay, FrameGeometryAtTheThreeScales)
{
    const struct { float scale; int width, height, shadow, inset; } cases[] =
        { { 1.0f, 420, 200, 2, 14 }, { 1.25f, 525, 250, 3, 18 }, { 1.5f, 630, 300, 3, 21 } };

    for (const auto& c : cases)
    {
        WindowOverlay overlay;
        overlay.setScale (c.scale);
        EXPECT_EQ (overlay.frameWidth, c.width) << c.scale;
        EXPECT_EQ (overlay.frameHeight, c.height) << c.scale;
        EXPECT_EQ (overlay.shadowWidth, c.shadow) << c.scale;
        EXPECT_EQ (overlay.inset, c.inset) << c.scale;
        EXPECT_EQ (overlay.contentWidth, c.width - 2 * c.inset) << c.scale;
        EXPECT_EQ (overlay.frameSize, juce::Point<int> (c.width + c.shadow, c.height)) << c.scale;
    }
}

// Layout runs only when the scale changes. 1.0 is taken as the starting scale, so setting it again
// calls no resized().
TEST (AbstractOverlay, TheSameScaleLaysNothingOutAgain)
{
    struct Counting : AbstractOverlay
    {
        void resized() override { ++layouts; }
        int layouts = 0;
    } overlay;

    overlay.setScale (1.0f);
    EXPECT_EQ (overlay.layouts, 0);
    overlay.setScale (1.5f);
    EXPECT_EQ (overlay.layouts, 1);
    overlay.setScale (1.5f);
    EXPECT_EQ (overlay.layouts, 1);
}

TEST_F (EditorFixture, DialogSizesAtTheThreeScales)
{
    openEditor();
    struct Case { int command; int w1, h1, w125, h125, w15, h15; };
    // A user preset is stored so that commands 3 and 4 have a selected preset to act on.
    ASSERT_TRUE (controller().storeUserPreset (manager().findFreeUserSlot (controller().fileName), "Mine"));
    const Case cases[] =
    {
        { 2,  360, 140, 450, 175, 540, 210 },
        { 3,  360, 140, 450, 175, 540, 210 },
        { 4,  320, 110, 400, 138, 480, 165 },
        { 8,  330, 140, 413, 175, 495, 210 },
        { 9,  360, 140, 450, 175, 540, 210 },
        { 99, 360, 140, 450, 175, 540, 210 },
    };

    for (const auto& c : cases)
    {
        const std::pair<float, juce::Point<int>> sizes[] =
            { { 1.0f, { c.w1, c.h1 } }, { 1.25f, { c.w125, c.h125 } }, { 1.5f, { c.w15, c.h15 } } };

        for (const auto& [s, size] : sizes)
        {
            editor->setScale (s);
            // Each command opens a fresh dialog at the scale just set, replacing the one left open
            // by the previous round.
            editor->handleMenuCommand (c.command, editor.get());
            EXPECT_EQ (juce::Point<int> (editor->dialogOverlay->getWidth(), editor->dialogOverlay->getHeight()), size)
                << c.command << " at " << s;
            EXPECT_EQ (editor->dialog->getTitleBarHeight(), (int) (30.5f * s));

            // A dialog open while the scale changes follows it.
            editor->setScale (s == 1.0f ? 1.5f : 1.0f);
            // The scale was just flipped between 1.0 and 1.5, so both the window and the overlay
            // must have taken the new value.
            EXPECT_EQ (editor->dialog->getScale(), editor->scale);
            EXPECT_EQ (editor->dialogOverlay->getScale(), editor->scale);
        }
    }
}

TEST_F (EditorFixture, SlotsFullDialogSizeAtTheThreeScales)
{
    // The notice is built standalone, so its bounds start at the origin. Its size matches the
    // delete dialog's: 320 by 110, scaled.
    const std::pair<float, juce::Rectangle<int>> cases[] =
        { { 1.0f, { 0, 0, 320, 110 } }, { 1.25f, { 0, 0, 400, 138 } }, { 1.5f, { 0, 0, 480, 165 } } };

    for (const auto& [s, bounds] : cases)
    {
        CannotCreatePresetOverlay overlay;
        overlay.setScale (s);
        EXPECT_EQ (overlay.getLocalBounds(), bounds) << s;
    }
}

TEST_F (EditorFixture, CreateDialogLayoutAtOneAndAHalf)
{
    AddUserPresetOverlay overlay ("CREATE USER PRESET", controller());
    overlay.setScale (1.5f);

    EXPECT_EQ (overlay.getLocalBounds(), juce::Rectangle<int> (0, 0, 540, 210));
    EXPECT_EQ (overlay.nameEditor.getBounds(), juce::Rectangle<int> (171, 99, 345, 30));
    EXPECT_EQ (overlay.confirmButton.getBounds(), juce::Rectangle<int> (339, 152, 180, 39));
    // The cancel button sits on the same row, its right edge 3 pixels left of the confirm button:
    // 339 − 3 − 120 = 216.
    EXPECT_EQ (overlay.cancelButton.getBounds(), juce::Rectangle<int> (339 - 3 - 120, 152, 120, 39));
}

TEST_F (EditorFixture, DialogWindowIsNeverOnTheTaskBar)
{
    openEditor();
    editor->handleMenuCommand (9, editor.get());
    // The dialog window must stay off the taskbar, have a close button but no minimise button, and
    // not be resizable.
    const int flags = editor->dialog->getDesktopWindowStyleFlags();
    EXPECT_EQ (flags & juce::ComponentPeer::windowAppearsOnTaskbar, 0);
    EXPECT_NE (flags & juce::ComponentPeer::windowHasCloseButton, 0);
    EXPECT_EQ (flags & juce::ComponentPeer::windowHasMinimiseButton, 0);
    EXPECT_FALSE (editor->dialog->isResizable());
}

TEST_F (EditorFixture, OpeningASecondDialogDeletesTheFirst)
{
    openEditor();
    editor->handleMenuCommand (9, editor.get());
    // Safe pointers turn null once their component is deleted, which shows that the first overlay
    // and window were destroyed and not just hidden.
    juce::Component::SafePointer<juce::Component> first (editor->dialogOverlay);
    juce::Component::SafePointer<juce::Component> firstWindow (editor->dialog.get());

    editor->handleMenuCommand (8, editor.get());
    EXPECT_EQ (first.getComponent(), nullptr);
    EXPECT_EQ (firstWindow.getComponent(), nullptr);
    EXPECT_EQ (editor->dialogOverlay->title, "OVERWRITE DEFAULT PRESET");
}

TEST_F (EditorFixture, CloseButtonDeletesTheDialogAndStopsTheOtherListeners)
{
    openEditor();
    editor->handleMenuCommand (9, editor.get());

    struct Counting : QVZDialog::Listener
    {
        void dialogClosed (QVZDialog*) override { ++calls; }
        int calls = 0;
    } earlier;

    // The editor was added last, so it is told first, and deletes the dialog.
    auto* window = editor->dialog.get();
    // Re-adding the editor after the counting listener changes the call order. The editor deletes
    // the window while handling the close, and the counting listener must then receive nothing.
    window->removeListener (editor.get());
    window->addListener (&earlier);
    window->addListener (editor.get());
    window->closeButtonPressed();

    EXPECT_EQ (editor->dialog, nullptr);
    EXPECT_EQ (editor->dialogOverlay, nullptr);
    EXPECT_EQ (earlier.calls, 0);
}

TEST_F (EditorFixture, ABannerClosingLeavesAnOpenDialogAlone)
{
    openEditor();
    editor->handleMenuCommand (2, editor.get());
    auto* create = dynamic_cast<AddUserPresetOverlay*> (editor->dialogOverlay);
    // Text typed into the open dialog, which the banner's close below must leave intact.
    create->nameEditor.setText ("Half typed", true);
    flushMessages();

    editor->showInfoBanner (juce::Colours::red, "x", {}, 0, false);
    // Calling the timer directly closes the banner without waiting. The flush runs its posted
    // removal.
    editor->banner->timerCallback();
    flushMessages();

    EXPECT_EQ (editor->banner, nullptr);
    ASSERT_EQ (editor->dialogOverlay, create);
    EXPECT_EQ (create->nameEditor.getText(), "Half typed");

    create->buttonClicked (&create->cancelButton);
    flushMessages();
    EXPECT_EQ (editor->dialog, nullptr);
}

// Each RGB channel moves two thirds of the way to 255 and alpha is kept. For example 0x00 becomes
// 0x00 + 255 × 2/3 = 0xaa, and 0x45 becomes 69 + 186 × 2/3 = 193 = 0xc1.
TEST (InfoBanner, BackgroundIsTheColourTwoThirdsTowardsWhite)
{
    const std::pair<juce::uint32, juce::uint32> cases[] =
        { { 0xffff4500, 0xffffc1aa }, { 0xff9acd32, 0xffddeeba }, { 0xff000000, 0xffaaaaaa }, { 0x80ffffff, 0x80ffffff } };

    for (const auto& [in, out] : cases)
        EXPECT_EQ (InfoBanner::lightened (juce::Colour (in)).getARGB(), out) << std::hex << in;
}

TEST (InfoBanner, CloseButtonPlacement)
{
    // The offsets scale from the 1.0 values and round: 23 × 1.5 = 34.5 → 35, 3 × 1.5 = 4.5 → 5,
    // and the height shrinks by 6 × 1.5 = 9.
    const struct { float scale; int right, y, w, heightLess; } cases[] = { { 1.0f, 23, 3, 20, 6 }, { 1.5f, 35, 5, 30, 9 } };

    for (const auto& c : cases)
    {
        InfoBanner banner (juce::Colours::red, "x", {});
        banner.setScale (c.scale);
        banner.setBounds (0, 0, 600, 42);
        EXPECT_EQ (banner.closeButton.getBounds(), juce::Rectangle<int> (600 - c.right, c.y, c.w, 42 - c.heightLess)) << c.scale;
    }
}

TEST_F (EditorFixture, BannerClicksByPlaceAndAction)
{
    openEditor();
    // Messages posted while the editor opened (a tick from the refresh thread before it stopped)
    // can still give the editor its own size: let them run before setting the size the cases use.
    flushMessages();
    // The 600-pixel width fixes where the rightmost 34-pixel strip begins, at x = 566.
    editor->setSize (600, 328);

    struct ActionCounter : juce::ActionListener
    {
        void actionListenerCallback (const juce::String& m) override { actions.add (m); }
        juce::StringArray actions;
    };

    // Clicks inside the rightmost strip neither send the action nor dismiss the banner. Elsewhere,
    // a banner with an action sends it, and a banner without one is dismissed. 565.4 rounds to
    // 565, one pixel left of the strip.
    const struct { const char* action; float x; bool sent; bool dismissed; } cases[] =
    {
        { "go", 100.0f, true,  false },
        { "go", 565.6f, false, false },   // rounds to 566, the rightmost 34 pixels
        { "go", 565.4f, true,  false },
        { "",   100.0f, false, true },
        { "",   590.0f, false, false },
    };

    for (const auto& c : cases)
    {
        // Each case shows a new banner, which replaces the previous one.
        editor->showInfoBanner (juce::Colours::red, "x", c.action, 0, false);
        auto* banner = editor->banner.get();
        ActionCounter counter;
        banner->addActionListener (&counter);

        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), { c.x, 5.0f }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  banner, banner, juce::Time(), { c.x, 5.0f }, juce::Time(), 1, false);
        banner->mouseUp (e);
        flushMessages();

        EXPECT_EQ (counter.actions.size(), c.sent ? 1 : 0) << c.action << " " << c.x;
        EXPECT_EQ (editor->banner == nullptr, c.dismissed) << c.action << " " << c.x;

        // The counter is local to this iteration, so it is removed from any banner that survives
        // the case.
        if (editor->banner != nullptr)
            editor->banner->removeActionListener (&counter);
    }
}

TEST_F (EditorFixture, ANewBannerReplacesTheShownOne)
{
    openEditor();
    editor->showInfoBanner (juce::Colours::red, "first", {}, 0, false);
    juce::Component::SafePointer<juce::Component> first (editor->banner.get());
    // The final argument here is true, which the bannerRemovedOnPrepare check below relies on.
    editor->showInfoBanner (juce::Colours::green, "second", {}, 1000, true);

    EXPECT_EQ (first.getComponent(), nullptr);
    int banners = 0;
    for (auto* child : editor->getChildren())
        banners += dynamic_cast<InfoBanner*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (banners, 1);
    // Above every control; only the always-on-top curtain of the first ticks lies higher.
    for (auto* child : editor->getChildren())
        if (child != &editor->curtain && child != editor->banner.get())
        {
            EXPECT_LT (editor->getIndexOfChildComponent (child), editor->getIndexOfChildComponent (editor->banner.get()));
        }
    // The banner spans the full editor width at the top, 28 pixels high.
    EXPECT_EQ (editor->banner->getBounds(), juce::Rectangle<int> (0, 0, editor->getWidth(), 28));
    EXPECT_TRUE (editor->bannerRemovedOnPrepare);

    editor->banner->timerCallback();
    flushMessages();
    EXPECT_EQ (editor->banner, nullptr);
}
