// Toolbar layout, scale and what the toolbar's buttons do.
#include "EditorFixture.h"

// At scale 1, the margin is 3 and icons are 24 × 22 with 1 px gaps, so redo starts at 3 + 24 + 1 =
// 28. The selector starts 14 px after redo's right edge (52 + 14 = 66) and ends at 280. The arrows
// stack two 11 px halves at 281, and the A/B buttons start 14 px after them at 319. The right
// group steps by 25 and ends at 977 − 1 − 3 = 973.
TEST_F (EditorFixture, ToolbarLayoutAtScaleOneAndWidth977)
{
    openEditor();
    editor->setSize (977, 400);

    const struct { juce::Component* c; juce::Rectangle<int> bounds; } expected[] =
    {
        { &editor->undoButton,           { 3, 3, 24, 22 } },
        { &editor->redoButton,           { 28, 3, 24, 22 } },
        { &editor->presetComboBox,       { 66, 3, 214, 22 } },
        { &editor->previousPresetButton, { 281, 3, 24, 11 } },
        { &editor->nextPresetButton,     { 281, 14, 24, 11 } },
        { &editor->stateAButton,         { 319, 3, 36, 22 } },
        { &editor->stateBButton,         { 319, 3, 36, 22 } },
        { &editor->copyAToBButton,       { 356, 3, 36, 22 } },
        { &editor->copyBToAButton,       { 356, 3, 36, 22 } },
        { &editor->helpButton,           { 899, 3, 24, 22 } },
        { &editor->settingsButton,       { 924, 3, 24, 22 } },
        { &editor->productPageButton,    { 949, 3, 24, 22 } },
        { &editor->curtain,              { 0, 0, 977, 400 } },
    };

    for (size_t i = 0; i < std::size (expected); ++i)
        EXPECT_EQ (expected[i].c->getBounds(), expected[i].bounds) << "control " << i;
}

// Only 1.0, 1.25 and 1.5 are accepted, and 1.3 becomes 1.0. The window is 400 × 300 scaled plus
// the toolbar: 500 × (375 + 35) and 600 × (450 + 42). The stored text keeps two decimals, and the
// top-left position is unchanged.
TEST_F (EditorFixture, ScaleSetsToolbarAndWindowSizeAndIsStored)
{
    openEditor();

    const struct { float in; float scale; int toolbar; int w; int h; const char* stored; } cases[] =
    {
        { 1.25f, 1.25f, 35, 500, 410, "1.25" },
        { 1.5f,  1.5f,  42, 600, 492, "1.50" },
        { 1.3f,  1.0f,  28, 400, 328, "1.00" },
        { 1.0f,  1.0f,  28, 400, 328, "1.00" },
    };

    for (const auto& c : cases)
    {
        editor->setTopLeftPosition (7, 9);
        editor->setScale (c.in);
        EXPECT_EQ (editor->scale, c.scale) << c.in;
        EXPECT_EQ (editor->toolbarHeight, c.toolbar) << c.in;
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (7, 9, c.w, c.h)) << c.in;
        EXPECT_EQ (readSetting ("ui_scale", "scale"), c.stored) << c.in;
    }
}

// Each size is its scale-1 value times the scale, rounded to the nearest whole number with halves
// going up. For example, 27.5 gives 28, 4.5 gives 5, 1.5 gives 2, 16.5 gives 17 and 267.5 gives
// 268. A width of 1500 leaves the selector unlimited.
TEST_F (EditorFixture, ToolbarSizesAtTheLargerScales)
{
    openEditor();

    const struct { float scale; int margin; int icon; int height; int arrow; int wide; int gap; int selector; } cases[] =
    {
        { 1.0f,  3, 24, 22, 11, 36, 1, 214 },
        { 1.25f, 4, 30, 28, 14, 45, 1, 268 },
        { 1.5f,  5, 36, 33, 17, 54, 2, 321 },
    };

    for (const auto& c : cases)
    {
        editor->setScale (c.scale);
        editor->setSize (1500, 600);
        SCOPED_TRACE (c.scale);
        EXPECT_EQ (editor->undoButton.getBounds(), juce::Rectangle<int> (c.margin, c.margin, c.icon, c.height));
        EXPECT_EQ (editor->redoButton.getX(), c.margin + c.icon + c.gap);
        EXPECT_EQ (editor->nextPresetButton.getBounds().getHeight(), c.arrow);
        EXPECT_EQ (editor->nextPresetButton.getY(), c.margin + c.arrow);
        EXPECT_EQ (editor->stateAButton.getWidth(), c.wide);
        EXPECT_EQ (editor->presetComboBox.getWidth(), c.selector);
        EXPECT_EQ (editor->productPageButton.getRight(), 1500 - c.gap - c.margin);
    }
}

TEST_F (EditorFixture, NarrowWindowNarrowsThePresetSelector)
{
    openEditor();
    editor->setSize (450, 328);
    // Room: help's right edge minus redo's right edge, less the A/B pair, one icon and the gaps.
    const int room = editor->helpButton.getRight() - editor->redoButton.getRight() + 1 - 24 - 2 * 36 - 5 * 14;
    EXPECT_EQ (editor->presetComboBox.getWidth(), room);

    // A fixed width replaces the toolbar's own but the room still limits it.
    editor->presetComboBox.fixedWidth = 170;
    // At 1500 wide the fixed 170 fits. At 400 wide, help ends at 346 and the room, 346 − 52 + 1 −
    // 166 = 129, wins. The arrows always follow 1 px after the selector.
    for (auto [width, expected] : { std::pair { 1500, 170 }, { 400, 129 } })
    {
        editor->setSize (width, 328);
        EXPECT_EQ (editor->presetComboBox.getWidth(), expected) << width;
        EXPECT_EQ (editor->previousPresetButton.getX(), editor->presetComboBox.getRight() + 1);
    }
}

TEST_F (EditorFixture, ShownBannerFollowsTheEditorWidth)
{
    openEditor();
    editor->showInfoBanner (juce::Colours::red, "x", {}, 0, false);
    editor->setSize (800, 400);
    // The banner spans the editor's whole width and is 28 high, the toolbar height at scale 1.
    EXPECT_EQ (editor->banner->getBounds(), juce::Rectangle<int> (0, 0, 800, 28));
}

namespace
{
    // applied means the command changed the manager without a host state change;
    // appliedAndNotified means it also sent one.
    enum class Host { nothing, applied, appliedAndNotified };
}

// On a fresh editor, slot 0 and an empty history give undo, redo and previous nothing to do.
// Preset steps are undoable: undo returns to slot 2 and redo to slot 1. A/B commands keep the slot
// and send no state change. stateAButton switches to record 1 and stateBButton to record 0.
TEST_F (EditorFixture, ToolbarCommandsApplyAndNotifyOnlyWhenSomethingChanged)
{
    openEditor();

    // Undo, redo and the steps with nothing to do tell the host nothing.
    const struct { juce::Button* button; } idle[] = { { &editor->undoButton }, { &editor->redoButton }, { &editor->previousPresetButton } };
    for (const auto& i : idle)
    {
        host.parameterReports = host.stateChanges = 0;
        editor->buttonClicked (i.button);
        EXPECT_EQ (host.stateChanges, 0) << i.button->getButtonText();
        EXPECT_EQ (host.parameterReports, 0) << i.button->getButtonText();
    }

    product->settle();
    struct Step { juce::Button* button; Host expected; int slot; };
    const Step steps[] =
    {
        { &editor->nextPresetButton,     Host::appliedAndNotified, 1 },
        { &editor->nextPresetButton,     Host::appliedAndNotified, 2 },
        { &editor->previousPresetButton, Host::appliedAndNotified, 1 },
        { &editor->undoButton,           Host::appliedAndNotified, 2 },
        { &editor->redoButton,           Host::appliedAndNotified, 1 },
        { &editor->copyAToBButton,       Host::applied,            1 },
        { &editor->stateAButton,         Host::applied,            1 },
        { &editor->stateBButton,         Host::applied,            1 },
        { &editor->copyBToAButton,       Host::applied,            1 },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.button->getButtonText() + s.button->getTooltip());
        host.stateChanges = 0;
        const auto activeBefore = manager().activeRecord;
        editor->buttonClicked (s.button);
        EXPECT_EQ (host.stateChanges, s.expected == Host::appliedAndNotified ? 1 : 0);
        EXPECT_EQ (manager().currentSlot, s.slot);

        if (s.button == &editor->stateAButton)
        {
            EXPECT_EQ (manager().activeRecord, 1);
        }
        if (s.button == &editor->stateBButton)
        {
            EXPECT_EQ (manager().activeRecord, 0);
        }
        if (s.button == &editor->copyAToBButton || s.button == &editor->copyBToAButton)
        {
            EXPECT_EQ (manager().activeRecord, activeBefore);
        }
    }
}

// After copyAToB and a gain change, A and B differ. The switch reports the changed parameter
// values one by one and sends no state change.
TEST_F (EditorFixture, ABSwitchReportsChangedValuesToTheHost)
{
    openEditor();
    controller().copyAToB();
    controller().setParameterWithUndo (TestProduct::gain, 0.9f);
    product->settle();

    host.parameterReports = 0;
    editor->buttonClicked (&editor->stateAButton);   // to B, which still holds the old gain
    EXPECT_GT (host.parameterReports, 0);
    EXPECT_EQ (host.stateChanges, 0);
}

TEST_F (EditorFixture, ProductPageOpensInTheBrowser)
{
    openEditor();
    // browsed records each address the editor opened; one click opens exactly one page.
    editor->buttonClicked (&editor->productPageButton);
    EXPECT_EQ (browsed, juce::StringArray { "https://maker.example/products/test-strip" });
}

// Id 4 selects slot 3 and sends one state change. Id 0 means nothing is selected, so it changes no
// slot and notifies nothing.
TEST_F (EditorFixture, PresetSelectorSelectsAndTellsTheHost)
{
    openEditor();
    editor->presetComboBox.setSelectedId (4, juce::dontSendNotification);
    editor->comboBoxChanged (&editor->presetComboBox);
    EXPECT_EQ (manager().currentSlot, 3);
    EXPECT_EQ (host.stateChanges, 1);

    editor->presetComboBox.setSelectedId (0, juce::dontSendNotification);
    editor->comboBoxChanged (&editor->presetComboBox);
    EXPECT_EQ (manager().currentSlot, 3);
    EXPECT_EQ (host.stateChanges, 1);
}

// Factory items come first, and the first user slot is at index factoryCount with id factoryCount
// + 1. That id is disabled while the slot is empty. A fresh editor shows id 1, slot 0.
TEST_F (EditorFixture, PresetSelectorListsFactoryThenUserSlots)
{
    openEditor();
    auto& box = editor->presetComboBox;
    EXPECT_EQ (box.getNumItems(), TestProduct::factoryCount + TestProduct::userCount);
    EXPECT_EQ (box.getItemText (0), "Factory 1");
    EXPECT_EQ (box.getItemId (TestProduct::factoryCount), TestProduct::factoryCount + 1);
    EXPECT_FALSE (box.isItemEnabled (TestProduct::factoryCount + 1));
    EXPECT_EQ (box.getSelectedId(), 1);
}

TEST_F (EditorFixture, CommandCAndVCopyAndPasteWithAnyOtherModifiers)
{
    openEditor();
    using juce::ModifierKeys;
    // The command modifier is needed, and extra shift or alt does not stop it. C or V without
    // command, and any other key with command, are left unhandled.
    const struct { int key; int mods; bool handled; } cases[] =
    {
        { 'C', ModifierKeys::commandModifier, true },
        { 'V', ModifierKeys::commandModifier | ModifierKeys::shiftModifier | ModifierKeys::altModifier, true },
        { 'C', 0, false },
        { 'V', ModifierKeys::shiftModifier, false },
        { 'X', ModifierKeys::commandModifier, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (editor->keyPressed (juce::KeyPress (c.key, ModifierKeys (c.mods), 0), editor.get()), c.handled)
            << (char) c.key << " " << c.mods;
}
