#include "ProcessorFixture.h"


namespace
{
    /** Instances of one process sharing the product file of a temporary home. */
    struct StoredPresetsTest : ProcessorFixture
    {
        static constexpr int firstUser = TestProduct::factoryCount;

        static juce::String defaultName (int slot)
        {
            return "USER" + juce::String (slot - firstUser + 1).paddedLeft ('0', 3);
        }

        /** The user slots as the product file holds them: a live preset's name, or "-" and the
            slot's default name for a slot the file does not hold. Read straight from the file. */
        juce::StringArray fileList() const
        {
            juce::StringArray names;

            for (int slot = firstUser; slot < firstUser + TestProduct::userCount; ++slot)
                names.add ("-" + defaultName (slot));

            const auto root = juce::XmlDocument::parse (home.makerFile ("Test Strip.conf"));
            const auto* presets = root != nullptr ? root->getChildByName ("presets") : nullptr;

            if (presets != nullptr)
                for (const auto* preset : presets->getChildWithTagNameIterator ("preset"))
                    if (! preset->getBoolAttribute ("_Deleted_") && preset->getIntAttribute ("_No_") >= 1000)
                        names.set (preset->getIntAttribute ("_No_") - 1000, preset->getStringAttribute ("_Name_"));

            return names;
        }

        /** The user slots as an instance offers them to a host: the program name, with "-" before
            a program that a program change does not select. */
        static juce::StringArray programList (TestProduct& p)
        {
            juce::StringArray names;

            for (int slot = firstUser; slot < p.getNumPrograms(); ++slot)
            {
                const auto name = p.getProgramName (slot);
                p.setCurrentProgram (slot);
                names.add (p.getCurrentProgram() == slot ? name : "-" + name);
            }

            p.setCurrentProgram (0);
            return names;
        }

        static void setGain (TestProduct& p, double dB)
        {
            p.setParameterFromGui (TestProduct::gain, p.param (TestProduct::gain).toNormalised (dB));
        }

        static void storeNew (TestProduct& p, const juce::String& name, double dB)
        {
            setGain (p, dB);
            ASSERT_TRUE (p.stateController.storeUserPreset (p.stateController.findFreeUserSlot(), name));
        }

        static juce::MemoryBlock stateOf (TestProduct& p)
        {
            juce::MemoryBlock block;
            p.getStateInformation (block);
            return block;
        }
    };
}

TEST_F (StoredPresetsTest, EveryInstanceListsWhatTheProductFileHoldsAcrossStoresDeletesAndRestores)
{
    auto second = std::make_unique<TestProduct>();   // alive while the first one works

    storeNew (*product, "Mine", -3.0);
    storeNew (*product, "Yours", 4.0);
    storeNew (*product, "Theirs", 9.0);
    product->setCurrentProgram (firstUser + 1);
    product->stateController.deleteUserPreset();   // "Yours"

    auto expected = fileList();
    ASSERT_EQ (expected[0], "Mine");
    ASSERT_EQ (expected[1], "-USER002");
    ASSERT_EQ (expected[2], "Theirs");

    EXPECT_EQ (programList (*product), expected);
    EXPECT_EQ (programList (*second), expected);
    auto third = std::make_unique<TestProduct>();
    EXPECT_EQ (programList (*third), expected);

    // A program change in the instance that was alive selects the stored values.
    second->setCurrentProgram (firstUser + 2);
    EXPECT_EQ (second->getCurrentProgram(), firstUser + 2);
    EXPECT_EQ (second->param (TestProduct::gain).roundToDecimals (second->param (TestProduct::gain).getPlainValue()), 9.0);

    // A host state restore, of a saved session or of a block it does not know, keeps the list.
    const auto saved = stateOf (*second);
    third->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (third->getCurrentProgram(), firstUser + 2);
    EXPECT_EQ (programList (*third), expected);

    second->setStateInformation (nullptr, 0);
    EXPECT_EQ (second->getCurrentProgram(), 0);
    EXPECT_EQ (programList (*second), expected);

    // A preset stored after the restore reaches the restored instance too.
    storeNew (*product, "Later", 1.0);
    expected = fileList();
    ASSERT_EQ (expected[1], "Later");
    EXPECT_EQ (programList (*second), expected);
    EXPECT_EQ (programList (*third), expected);
}

TEST_F (StoredPresetsTest, AStoredDefaultIsTheDefaultOfEveryInstanceUntilItIsReverted)
{
    auto& hostGain = *product->getParameters()[TestProduct::gain];
    const auto factoryGain = product->param (TestProduct::gain).getPlainValue();
    const auto factoryDefault = hostGain.getDefaultValue();
    const auto gainOf = [] (TestProduct& p) { return p.param (TestProduct::gain).roundToDecimals (p.param (TestProduct::gain).getPlainValue()); };

    auto alive = std::make_unique<TestProduct>();   // made before the default was stored

    // "Save As Default State", then "Yes, overwrite".
    setGain (*product, -1.5);
    ASSERT_TRUE (product->stateController.overwriteDefaultPreset());
    ASSERT_NE (factoryGain, -1.5);

    // A new instance that no host state restores starts from it; the defaults a host reads stay.
    auto fresh = std::make_unique<TestProduct>();
    EXPECT_EQ (fresh->getCurrentProgram(), 0);
    EXPECT_EQ (gainOf (*fresh), -1.5);
    EXPECT_EQ (fresh->getParameters()[TestProduct::gain]->getDefaultValue(), factoryDefault);

    // "Default" chosen again gives it, by selection, undo and a host program change, in the new
    // instance and in one alive before the store (where it is still the current slot).
    const struct
    {
        const char* how;
        std::function<void (TestProduct&)> chooseDefault;
    } choices[] =
    {
        { "a selection", [] (TestProduct& p) { p.stateController.selectPreset (1); p.stateController.selectPreset (0); } },
        { "an undo of another selection", [] (TestProduct& p) { p.stateController.selectPreset (1); ASSERT_TRUE (p.stateController.undo()); } },
        { "a program change", [] (TestProduct& p) { p.setCurrentProgram (1); p.setCurrentProgram (0); } },
        { "a program change to the current program", [] (TestProduct& p) { p.setCurrentProgram (0); } },
    };

    for (auto* p : { fresh.get(), alive.get() })
        for (const auto& c : choices)
        {
            SCOPED_TRACE (juce::String (p == alive.get() ? "alive: " : "fresh: ") + c.how);
            p->stateController.followStoredPresets();   // as the editor's next frame does
            c.chooseDefault (*p);
            EXPECT_EQ (p->getCurrentProgram(), 0);
            EXPECT_EQ (gainOf (*p), -1.5);
        }

    // A host that restores a saved state gets exactly what it saved, never the stored default.
    setGain (*fresh, 2.0);
    const auto saved = stateOf (*fresh);
    auto restored = std::make_unique<TestProduct>();
    restored->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (gainOf (*restored), 2.0);
    EXPECT_EQ (restored->getCurrentProgram(), 0);

    // A block it does not know resets it to the default preset, as the user has it.
    restored->setStateInformation (nullptr, 0);
    EXPECT_EQ (gainOf (*restored), -1.5);

    // A revert gives the factory default back here and, at "Default", in the others.
    product->stateController.revertDefaultPreset();
    EXPECT_EQ (gainOf (*product), factoryGain);

    for (auto* p : { fresh.get(), alive.get(), restored.get() })
        for (const auto& c : choices)
        {
            SCOPED_TRACE (juce::String ("after the revert: ") + c.how);
            p->stateController.followStoredPresets();
            c.chooseDefault (*p);
            EXPECT_EQ (gainOf (*p), factoryGain);
        }

    EXPECT_EQ (gainOf (*std::make_unique<TestProduct>()), factoryGain);
    EXPECT_EQ (hostGain.getDefaultValue(), factoryDefault);
}
