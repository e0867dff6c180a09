#include "framework/params/SettingsStore.h"
#include "product/processor/VantelParameterSet.h"

#include "../framework/TempFolders.h"

#include <gtest/gtest.h>

namespace
{
const juce::String productFile ("QVZ Vantel.conf");

/** The product's parameters behind a state controller, in a temporary config folder. */
struct PresetOperationsTest : ::testing::Test
{
    TempConfigHome home;
    juce::uint32 time = 100000;

    std::unique_ptr<StateController> makeController()
    {
        return std::make_unique<StateController> (createVantelParameterSet(), productFile, [this] { return time; });
    }

    std::unique_ptr<StateController> controller = makeController();
    ParamManager& m = *controller->paramManager;

    // The product file's document is process-wide; without a processor, whose last instance
    // would let it go, the case does so itself rather than leave it to the exit.
    ~PresetOperationsTest() override { SettingsStore::releaseDocument(); }

    /** A live value as the editor shows it: set through a position, it is exact only to its decimals. */
    double value (int index) const { return m.get (index)->roundToDecimals (m.get (index)->getPlainValue()); }

    /** A change made by hand in the editor, a while after the previous one. */
    void change (int index, double plainValue)
    {
        time += 2000;
        const auto* p = m.get (index);
        controller->setParameterWithUndo (index, p->toNormalised (plainValue));
    }

    std::vector<HistoryEntryKind> undoKinds() const
    {
        std::vector<HistoryEntryKind> kinds;
        const auto& h = controller->history;

        for (int i = h.oldest; i != h.write; i = UndoHistory::next (i))
            kinds.push_back (h.entries[(size_t) i].kind);

        return kinds;
    }

    std::unique_ptr<juce::XmlElement> readProductFile() const
    {
        return juce::XmlDocument::parse (home.makerFile (productFile));
    }

    /** The "preset" element stored for a "_No_" number, or null. */
    static const juce::XmlElement* storedPreset (const juce::XmlElement* root, int number)
    {
        if (root == nullptr)
            return nullptr;

        if (const auto* presets = root->getChildByName ("presets"))
            for (const auto* preset : presets->getChildWithTagNameIterator ("preset"))
                if (preset->getIntAttribute ("_No_") == number)
                    return preset;

        return nullptr;
    }
};
} // namespace

TEST_F (PresetOperationsTest, NextAndPreviousSkipFreeUserSlots)
{
    m.slots[14].used = true;
    controller->selectPreset (10);

    EXPECT_TRUE (controller->selectNextPreset());
    EXPECT_EQ (m.currentSlot, 14);

    const auto entries = undoKinds().size();
    EXPECT_FALSE (controller->selectNextPreset());
    EXPECT_EQ (m.currentSlot, 14);
    EXPECT_EQ (undoKinds().size(), entries);   // the entry is taken back

    EXPECT_TRUE (controller->selectPreviousPreset());
    EXPECT_EQ (m.currentSlot, 10);

    controller->selectPreset (0);
    EXPECT_FALSE (controller->selectPreviousPreset());
    EXPECT_EQ (m.currentSlot, 0);
}

TEST_F (PresetOperationsTest, SelectingAPresetLeavesQualityAndMeterScales)
{
    m.get (compMeterScale)->setPlainValue (true, 7.0);
    controller->selectPreset (9);   // "Drum Bus" stores quality "Insane"

    EXPECT_EQ (m.slots[9].values[quality], 2.0);
    EXPECT_EQ (value (quality), 1.0);
    EXPECT_EQ (value (compMeterScale), 7.0);
    EXPECT_EQ (value (compThresh), -20.0);
    EXPECT_EQ (m.get (quality)->getDefault(), 2.0);   // defaults still follow the preset
}

TEST_F (PresetOperationsTest, StoreAUserPresetAndReloadItInAFreshManager)
{
    controller->selectPreset (3);
    change (compThresh, -12.0);
    EXPECT_TRUE (controller->presetModified);

    const auto slot = m.findFreeUserSlot (productFile);
    ASSERT_EQ (slot, 11);
    ASSERT_TRUE (controller->storeUserPreset (slot, "Mine"));

    // The edited values moved into the new preset, which is current; slot 3 is itself again.
    EXPECT_EQ (m.currentSlot, 11);
    EXPECT_EQ (value (compThresh), -12.0);
    EXPECT_TRUE (m.slots[11].used);
    EXPECT_EQ (m.slots[11].name, "Mine");
    EXPECT_EQ (m.slots[3].values, m.factorySlots[3].values);

    const auto file = readProductFile();
    const auto* stored = storedPreset (file.get(), 1000);
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->getStringAttribute ("_Name_"), "Mine");
    EXPECT_EQ (stored->getStringAttribute ("compThresh"), "-12.0");
    EXPECT_FALSE (stored->hasAttribute ("MasterBypass"));

    // A new instance lists the slot by its stored name and reads its values when it is selected.
    auto fresh = makeController();
    auto& fm = *fresh->paramManager;
    EXPECT_EQ (fm.slots[11].name, "Mine");
    EXPECT_TRUE (fm.slots[11].used);
    EXPECT_EQ (fm.findFreeUserSlot (productFile), 12);

    fresh->selectPreset (11);
    EXPECT_EQ (fm.get (compThresh)->roundToDecimals (fm.get (compThresh)->getPlainValue()), -12.0);
    EXPECT_EQ (fm.get (compMode)->getPlainValue(), m.factorySlots[3].values[compMode]);
    fresh->reloadPresetFile();
    EXPECT_EQ (fm.get (compThresh)->roundToDecimals (fm.get (compThresh)->getPlainValue()), -12.0);
}

TEST_F (PresetOperationsTest, RenameSaveAndReload)
{
    controller->renamePreset (0, "Start");   // slot 0 keeps its name before any selection
    EXPECT_EQ (controller->getPresetName (0), "Default");

    ASSERT_TRUE (controller->storeUserPreset (11, "Mine"));
    controller->renamePreset (11, "Renamed");
    change (outputDrive, 3.0);
    ASSERT_TRUE (controller->saveCurrentPreset());
    EXPECT_FALSE (controller->presetModified);

    EXPECT_TRUE (controller->findPresetByName ("renamed"));
    EXPECT_TRUE (controller->findPresetByName ("GOOD MORNING ME"));
    EXPECT_FALSE (controller->findPresetByName ("Mine"));
    EXPECT_EQ (controller->getPresetName (12), "USER002");
    m.slots[12].name = {};
    EXPECT_EQ (controller->getPresetName (12), "N/A");

    auto fresh = makeController();
    fresh->selectPreset (11);
    fresh->reloadPresetFile();
    EXPECT_EQ (fresh->getPresetName (11), "Renamed");
    EXPECT_DOUBLE_EQ (fresh->paramManager->get (outputDrive)->getPlainValue(), 3.0);

    // Renaming slot 0 works once a preset was selected, and is undone.
    controller->selectPreset (0);
    controller->renamePreset (0, "Start");
    EXPECT_EQ (controller->getPresetName (0), "Start");
    EXPECT_TRUE (controller->undo());
    EXPECT_EQ (controller->getPresetName (0), "Default");
}

TEST_F (PresetOperationsTest, StoringIsRefusedWhenNoUserSlotIsFree)
{
    for (int s = 11; s < 35; ++s)
        ASSERT_TRUE (controller->storeUserPreset (s, "P" + juce::String (s)));

    EXPECT_EQ (m.findFreeUserSlot (productFile), -1);

    controller->selectPreset (2);
    change (compGain, 5.0);
    const auto slotsBefore = m.slots;
    const auto fileBefore = home.makerFile (productFile).loadFileAsString();

    EXPECT_FALSE (controller->storeUserPreset (m.findFreeUserSlot (productFile), "One too many"));
    EXPECT_FALSE (controller->storeUserPreset (3, "A factory slot"));

    EXPECT_EQ (m.currentSlot, 2);
    EXPECT_EQ (value (compGain), 5.0);
    EXPECT_EQ (home.makerFile (productFile).loadFileAsString(), fileBefore);

    for (size_t s = 0; s < slotsBefore.size(); ++s)
    {
        EXPECT_EQ (m.slots[s].name, slotsBefore[s].name);
        EXPECT_EQ (m.slots[s].values, slotsBefore[s].values);
    }

    // After one is deleted, its slot is free again.
    controller->selectPreset (20);
    controller->deleteUserPreset();
    EXPECT_EQ (m.findFreeUserSlot (productFile), 20);
}

TEST_F (PresetOperationsTest, AFailedStoreIsReportedAndLeavesTheSlotFree)
{
    // A product file this instance cannot read is never written over.
    ASSERT_TRUE (home.makerFolder().createDirectory());
    ASSERT_TRUE (home.makerFile (productFile).replaceWithText ("<Orvane><presets>"));

    change (compGain, 5.0);
    EXPECT_FALSE (controller->storeUserPreset (11, "Mine"));
    EXPECT_FALSE (m.slots[11].used);
    EXPECT_EQ (home.makerFile (productFile).loadFileAsString(), "<Orvane><presets>");
    EXPECT_FALSE (controller->saveCurrentPreset());

    // Once the file is readable again, storing into the same slot keeps the edits.
    ASSERT_TRUE (home.makerFile (productFile).deleteFile());
    EXPECT_EQ (m.findFreeUserSlot (productFile), 11);
    EXPECT_TRUE (controller->storeUserPreset (11, "Mine"));
    EXPECT_TRUE (m.slots[11].used);
    EXPECT_EQ (value (compGain), 5.0);
    EXPECT_EQ (m.slots[11].values[compGain], m.get (compGain)->getPlainValue());
}

TEST_F (PresetOperationsTest, StoringFromAStoredDefaultKeepsTheStoredDefault)
{
    EXPECT_FALSE (m.slots[0].used);   // nothing stored yet
    change (compGain, 4.0);
    ASSERT_TRUE (controller->overwriteDefaultPreset());
    EXPECT_TRUE (m.slots[0].used);
    ASSERT_NE (storedPreset (readProductFile().get(), 1), nullptr);

    // A reload of slot 0 now reads the file.
    change (compGain, -4.0);
    controller->reloadPresetFile();
    EXPECT_EQ (value (compGain), 4.0);

    // Storing a new user preset from slot 0 puts slot 0 back to its stored version.
    change (compGain, 2.0);
    ASSERT_TRUE (controller->storeUserPreset (11, "Mine"));
    EXPECT_EQ (value (compGain), 2.0);
    EXPECT_TRUE (m.slots[0].used);
    controller->selectPreset (0);
    EXPECT_EQ (value (compGain), 4.0);
    change (compGain, 1.0);
    controller->reloadPresetFile();
    EXPECT_EQ (value (compGain), 4.0);
}

TEST_F (PresetOperationsTest, RevertTheDefaultPreset)
{
    change (compGain, 4.0);
    ASSERT_TRUE (controller->overwriteDefaultPreset());
    change (compGain, 6.0);

    controller->revertDefaultPreset();
    EXPECT_EQ (m.currentSlot, 0);
    EXPECT_EQ (value (compGain), 0.0);
    EXPECT_FALSE (m.slots[0].used);
    const auto file = readProductFile();
    const auto* stored = storedPreset (file.get(), 1);
    ASSERT_NE (stored, nullptr);
    EXPECT_TRUE (stored->getBoolAttribute ("_Deleted_"));

    // A fresh instance's reload of slot 0 finds no stored default.
    auto fresh = makeController();
    fresh->selectPreset (0);
    fresh->reloadPresetFile();
    EXPECT_EQ (fresh->paramManager->get (compGain)->getPlainValue(), 0.0);

    // The revert is undone to the values before it.
    EXPECT_EQ (undoKinds().back(), presetValues);
    EXPECT_TRUE (controller->undo());
    EXPECT_EQ (value (compGain), 6.0);
}

TEST_F (PresetOperationsTest, DeletingAUserPresetRewritesTheHistory)
{
    ASSERT_TRUE (controller->storeUserPreset (14, "Fourteen"));
    const auto afterStore = undoKinds().size();

    controller->selectPreset (2);     // from 14
    change (compGain, 3.0);           // made in slot 2: stays
    controller->selectPreset (14);    // from 2
    change (compGain, -3.0);          // made in the deleted preset: goes
    controller->selectA();            // A/B selections stay

    controller->deleteUserPreset();

    EXPECT_EQ (m.currentSlot, 2);
    EXPECT_FALSE (m.slots[14].used);
    EXPECT_EQ (m.slots[14].name, "USER004");
    EXPECT_EQ (value (compGain), 3.0);
    EXPECT_TRUE (storedPreset (readProductFile().get(), 1003)->getBoolAttribute ("_Deleted_"));
    EXPECT_FALSE (controller->history.canRedo());

    const std::vector<HistoryEntryKind> expected { parameterChange, presetSelection, abSelection };
    const auto kinds = undoKinds();
    EXPECT_EQ (std::vector<HistoryEntryKind> (kinds.begin() + (long) afterStore, kinds.end()), expected);

    EXPECT_TRUE (controller->undo());   // the A/B selection
    EXPECT_TRUE (controller->undo());   // the selection of 14 from 2 lands in 2
    EXPECT_EQ (m.currentSlot, 2);
    EXPECT_TRUE (controller->undo());   // the change made in slot 2
    EXPECT_EQ (value (compGain), m.factorySlots[2].values[compGain]);
}

TEST_F (PresetOperationsTest, DeletingDropsASelectionThatWouldOnlyReturnToTheSameSlot)
{
    ASSERT_TRUE (controller->storeUserPreset (14, "Fourteen"));
    controller->selectPreset (2);
    controller->selectPreset (14);
    change (compGain, -3.0);

    controller->deleteUserPreset();
    EXPECT_EQ (m.currentSlot, 2);
    EXPECT_FALSE (controller->history.canUndo());
}

TEST_F (PresetOperationsTest, DeletingAFactoryPresetDoesNothing)
{
    controller->selectPreset (4);
    const auto entries = undoKinds();
    controller->deleteUserPreset();
    EXPECT_EQ (m.currentSlot, 4);
    EXPECT_EQ (undoKinds(), entries);
    EXPECT_FALSE (home.makerFile (productFile).exists());
}

TEST_F (PresetOperationsTest, ABStartsLinkedAndCopiesSeparateTheRecords)
{
    change (compGain, 5.0);
    controller->selectB();           // linked: both records follow the live state
    EXPECT_EQ (value (compGain), 5.0);

    controller->copyAToB();
    EXPECT_FALSE (m.abLinked);
    EXPECT_TRUE (controller->abEqual);

    change (compGain, -5.0);         // B's own value
    EXPECT_FALSE (controller->abEqual);
    controller->selectA();
    EXPECT_EQ (value (compGain), 5.0);
    EXPECT_TRUE (m.get (compGain)->isChangeFlagSet (Parameter::engineChange));

    controller->selectB();
    EXPECT_EQ (value (compGain), -5.0);

    controller->copyBToA();
    controller->selectA();
    EXPECT_EQ (value (compGain), -5.0);

    // A preset selection changes the active record only.
    controller->copyAToB();
    controller->selectPreset (7);
    controller->selectB();
    EXPECT_EQ (value (compGain), -5.0);
    controller->selectA();
    EXPECT_EQ (value (compThresh), -12.0);
}

TEST_F (PresetOperationsTest, StateXmlHoldsEveryStoredParameter)
{
    change (compGain, 1.5);
    juce::XmlElement element ("QVZVantel");
    controller->createStateXml (element);

    // Every parameter but the host's bypass.
    EXPECT_EQ (element.getNumAttributes(), numVantelParams - 1);
    EXPECT_FALSE (element.hasAttribute ("MasterBypass"));
    EXPECT_EQ (element.getNumChildElements(), 0);
    EXPECT_EQ (element.getStringAttribute ("compGain"), "1.5");
    EXPECT_EQ (element.getStringAttribute ("meterPeakBoxMode"), "TRUE PEAK max");
    EXPECT_EQ (element.getStringAttribute ("clippervisible"), "On");
}

TEST_F (PresetOperationsTest, InstalledSnapPointsPreferTheUsersList)
{
    installVantelSnapPoints (*controller);
    EXPECT_EQ (m.get (compRatio)->getSnapPoints().size(), 15);

    // The file now lists every parameter's points, ready to be edited by hand.
    juce::String stored;
    ASSERT_TRUE (controller->readSetting ("snap", "compRatio", {}, stored));
    EXPECT_EQ (stored, "1.1,1.2,1.3,1.4,1.5,1.7,2.0,2.5,3.0,4.0,5.0,7.0,8.0,9.0,10.0");
    ASSERT_TRUE (controller->writeSetting ("snap", "compRatio", "1.1,2.0,10.0"));

    auto fresh = makeController();
    installVantelSnapPoints (*fresh);
    EXPECT_EQ (fresh->paramManager->get (compRatio)->getSnapPoints(), (juce::Array<double> { 1.1, 2.0, 10.0 }));
}
