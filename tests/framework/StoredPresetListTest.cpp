#include "framework/params/SettingsStore.h"
#include "framework/params/StateController.h"

#include "PresetTestSet.h"
#include "TempFolders.h"

#include <gtest/gtest.h>

namespace
{
using Set = PresetTestSet;

/** Controllers over the small preset set sharing one product file, as instances of one process do. */
struct StoredPresetList : ::testing::Test
{
    TempConfigHome home;

    ~StoredPresetList() override { SettingsStore::releaseDocument(); }

    static std::unique_ptr<StateController> make()
    {
        return std::make_unique<StateController> (Set::make(), Set::fileName);
    }

    static void setGain (StateController& c, double dB)
    {
        const auto* p = c.paramManager->get (Set::gain);
        c.setParameterWithUndo (Set::gain, p->toNormalised (dB));
    }

    static double gain (const StateController& c)
    {
        const auto* p = c.paramManager->get (Set::gain);
        return p->roundToDecimals (p->getPlainValue());
    }

    /** What a list shows: each slot's name, with "-" before a slot that cannot be selected. */
    static juce::StringArray listed (StateController& c)
    {
        juce::StringArray names;

        for (const auto& [name, selectable] : c.getPresetView (false).items)
            names.add ((selectable ? "" : "-") + name);

        return names;
    }

    /** Stores the live state, with the gain given, as a new user preset. */
    static void storeNew (StateController& c, const juce::String& name, double dB)
    {
        setGain (c, dB);
        ASSERT_TRUE (c.storeUserPreset (c.findFreeUserSlot(), name));
    }
};
} // namespace

TEST_F (StoredPresetList, AFreshControllerListsTheStoredPresetsAndReadsTheirValuesWhenSelected)
{
    {
        auto first = make();
        storeNew (*first, "Mine", -3.0);
        storeNew (*first, "Yours", 5.0);
    }

    auto c = make();
    EXPECT_EQ (listed (*c), juce::StringArray ({ "Default", "Loud", "Mine", "Yours", "-USER003" }));
    EXPECT_EQ (c->findFreeUserSlot(), 4);

    // The values stay in the file until the slot is selected; the arrows reach the slots.
    EXPECT_TRUE (c->paramManager->slots[2].unread);
    EXPECT_TRUE (c->selectNextPreset());
    EXPECT_TRUE (c->selectNextPreset());
    EXPECT_EQ (c->getCurrentPreset().name, "Mine");
    EXPECT_EQ (gain (*c), -3.0);

    c->selectPreset (3);
    EXPECT_EQ (gain (*c), 5.0);
    EXPECT_FALSE (c->selectNextPreset());

    // An edit of a slot survives leaving it, as for any slot already read.
    setGain (*c, 7.0);
    c->selectPreset (0);
    c->selectPreset (3);
    EXPECT_EQ (gain (*c), 7.0);
}

TEST_F (StoredPresetList, AStoreOrADeleteReachesTheOtherControllersAtTheirNextLook)
{
    auto a = make();
    auto b = make();
    EXPECT_FALSE (b->followStoredPresets());   // nothing was written since b looked

    storeNew (*a, "Mine", -3.0);
    storeNew (*a, "Yours", 5.0);
    EXPECT_EQ (listed (*b), juce::StringArray ({ "Default", "Loud", "-USER001", "-USER002", "-USER003" }));

    ASSERT_TRUE (b->followStoredPresets());
    EXPECT_EQ (listed (*b), juce::StringArray ({ "Default", "Loud", "Mine", "Yours", "-USER003" }));
    EXPECT_FALSE (b->getPresetView (true).items.empty());   // the list is shown again once
    EXPECT_TRUE (b->getPresetView (true).items.empty());

    // a deletes "Mine" (its current preset is "Yours": select "Mine" first).
    a->selectPreset (2);
    a->deleteUserPreset();
    ASSERT_TRUE (b->followStoredPresets());
    EXPECT_EQ (listed (*b), juce::StringArray ({ "Default", "Loud", "-USER001", "Yours", "-USER003" }));

    b->selectPreset (3);
    EXPECT_EQ (gain (*b), 5.0);
}

TEST_F (StoredPresetList, ASlotSelectedAfterItsPresetWasReplacedGetsWhatTheFileHoldsThen)
{
    auto a = make();
    auto b = make();
    storeNew (*a, "Mine", -3.0);
    ASSERT_TRUE (b->followStoredPresets());

    // a deletes the preset and stores another in the same slot before b selects it.
    a->deleteUserPreset();
    storeNew (*a, "Other", 9.0);
    b->selectPreset (2);

    EXPECT_EQ (b->getCurrentPreset().name, "Other");
    EXPECT_EQ (gain (*b), 9.0);
}

TEST_F (StoredPresetList, AStoredDefaultStaysWhenANewUserPresetIsStoredFromIt)
{
    auto c = make();
    EXPECT_FALSE (c->getPresetView (false).hasStoredDefault);   // nothing stored: no revert

    setGain (*c, -2.0);
    ASSERT_TRUE (c->overwriteDefaultPreset());
    EXPECT_TRUE (c->getPresetView (false).hasStoredDefault);

    // A new user preset from the edited default: the default is its stored self again.
    storeNew (*c, "Mine", 4.0);
    EXPECT_EQ (c->getCurrentPreset().name, "Mine");
    EXPECT_TRUE (c->getPresetView (false).hasStoredDefault);
    EXPECT_EQ (c->paramManager->slots[0].values[Set::gain], -2.0);

    c->selectPreset (0);
    EXPECT_EQ (gain (*c), -2.0);
    setGain (*c, 1.0);
    c->reloadPresetFile();
    EXPECT_EQ (gain (*c), -2.0);

    // Another controller made now knows the stored default; a revert in one reaches the other.
    auto other = make();
    EXPECT_TRUE (other->getPresetView (false).hasStoredDefault);

    c->revertDefaultPreset();
    EXPECT_FALSE (c->getPresetView (false).hasStoredDefault);
    EXPECT_EQ (gain (*c), 0.0);
    ASSERT_TRUE (other->followStoredPresets());
    EXPECT_FALSE (other->getPresetView (false).hasStoredDefault);
}

TEST_F (StoredPresetList, AnUnreadableFileLeavesTheListAsItIs)
{
    auto a = make();
    storeNew (*a, "Mine", -3.0);
    auto b = make();
    a->selectPreset (0);

    ASSERT_TRUE (home.makerFile (Set::fileName).replaceWithText ("<Orvane><presets>"));
    b->listStoredPresets();
    EXPECT_EQ (listed (*b), juce::StringArray ({ "Default", "Loud", "Mine", "-USER002", "-USER003" }));
}
