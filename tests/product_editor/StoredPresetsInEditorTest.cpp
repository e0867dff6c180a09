// The product's preset box across instances: stored user presets and the stored default.
#include "ProductEditorFixture.h"

#include "product/processor/VantelParameterSet.h"

namespace
{
    /** Whether the preset box's menu, as the last frame left it, enables a command. */
    bool menuEnables (OrvaneVantelAudioProcessorEditor& editor, int command)
    {
        // The iterator refers to the menu, which must outlive it.
        const auto menu = editor.presetComboBox.createCommandMenu();

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID == command)
                return it.getItem().isEnabled;

        ADD_FAILURE() << "no command " << command;
        return false;
    }

    constexpr int revertDefaultCommand = 9;

    double compThreshold (OrvaneVantelAudioProcessor& p)
    {
        const auto* threshold = p.stateController.paramManager->get (compThresh);
        return threshold->roundToDecimals (threshold->getPlainValue());
    }

    void setCompThreshold (OrvaneVantelAudioProcessor& p, double dB)
    {
        const auto* threshold = p.stateController.paramManager->get (compThresh);
        p.setParameterFromGui (compThresh, threshold->toNormalised (dB));
    }
}

TEST_F (ProductEditor, RevertingTheDefaultIsOfferedOnlyWhileAStoredDefaultExistsAndStoringKeepsIt)
{
    auto& controller = processor->stateController;
    frames();
    EXPECT_FALSE (menuEnables (*editor, revertDefaultCommand));   // a fresh start: nothing stored

    setCompThreshold (*processor, -2.0);
    ASSERT_TRUE (controller.overwriteDefaultPreset());
    frames (1);
    EXPECT_TRUE (menuEnables (*editor, revertDefaultCommand));

    // A new user preset made from the stored default: the default stays the stored one.
    setCompThreshold (*processor, -8.0);
    ASSERT_TRUE (controller.storeUserPreset (controller.findFreeUserSlot(), "Mine"));
    frames (1);
    EXPECT_TRUE (menuEnables (*editor, revertDefaultCommand));
    controller.selectPreset (0);
    EXPECT_EQ (compThreshold (*processor), -2.0);

    controller.revertDefaultPreset();
    frames (1);
    EXPECT_FALSE (menuEnables (*editor, revertDefaultCommand));
    EXPECT_EQ (compThreshold (*processor), controller.paramManager->factorySlots[0].values[compThresh]);
}

TEST_F (ProductEditor, APresetStoredInOneInstanceIsListedByTheOtherAtItsNextFrame)
{
    auto other = std::make_unique<OrvaneVantelAudioProcessor>();
    auto otherEditor = std::make_unique<OrvaneVantelAudioProcessorEditor> (*other);
    otherEditor->refreshThread.stopThread (5000);
    frames();

    const int firstUserId = other->stateController.paramManager->factoryCount + 1;
    const auto& box = otherEditor->presetComboBox;
    EXPECT_EQ (box.getItemText (box.indexOfItemId (firstUserId)), "USER001");
    EXPECT_FALSE (box.isItemEnabled (firstUserId));

    setCompThreshold (*processor, -8.0);
    auto& controller = processor->stateController;
    ASSERT_TRUE (controller.storeUserPreset (controller.findFreeUserSlot(), "Mine"));
    otherEditor->tick();
    EXPECT_EQ (box.getItemText (box.indexOfItemId (firstUserId)), "Mine");
    EXPECT_TRUE (box.isItemEnabled (firstUserId));

    // Its arrow reaches it, with the stored values.
    other->stateController.selectPreset (other->stateController.paramManager->factoryCount - 1);
    otherEditor->tick();
    EXPECT_TRUE (otherEditor->nextPresetButton.isEnabled());
    ASSERT_TRUE (other->stateController.selectNextPreset());
    EXPECT_EQ (compThreshold (*other), -8.0);

    // A delete reaches it too (a preset the other instance has left: the current one is the
    // user's to keep working on).
    other->stateController.selectPreset (0);
    controller.deleteUserPreset();
    otherEditor->tick();
    EXPECT_EQ (box.getItemText (box.indexOfItemId (firstUserId)), "USER001");
    EXPECT_FALSE (box.isItemEnabled (firstUserId));

    otherEditor.reset();
    other.reset();
}
