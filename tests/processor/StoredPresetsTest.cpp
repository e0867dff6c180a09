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

        static double gainOf (TestProduct& p)
        {
            return p.param (TestProduct::gain).roundToDecimals (p.param (TestProduct::gain).getPlainValue());
        }

        /** "Save As Default State", then "Yes, overwrite", in an instance of its own. */
        static void storeDefault (double dB)
        {
            TestProduct p;
            setGain (p, dB);
            ASSERT_TRUE (p.stateController.overwriteDefaultPreset());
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

// How an instance comes to choose "Default" after the product file's stored default changed:
// one that lived through the change (on "Default", or parked on a user slot), a new one, or a new
// one into which a host restores a session saved before the change. Each is tried with every way
// of choosing "Default", each time on an instance of its own, for a file that gains a stored
// default, then another one replacing it, then a revert. A restored session keeps exactly what
// was saved until "Default" is chosen; then "Default" is what the file holds at that moment.
TEST_F (StoredPresetsTest, DefaultGivesWhatTheProductFileHoldsInEveryInstanceAlsoAfterARestoredSession)
{
    const double factoryGain = gainOf (*product);
    const auto factoryDefault = product->getParameters()[TestProduct::gain]->getDefaultValue();

    {
        TestProduct other;
        storeNew (other, "Mine", 7.0);
    }

    /** Made before the file changes: an instance that lives on, or the session a host saved. */
    struct Before
    {
        std::unique_ptr<TestProduct> alive;
        juce::MemoryBlock session;
        std::vector<double> sessionValues;
        int sessionProgram = 0;
    };

    const auto saveSession = [] (std::function<void (TestProduct&)> setUp)
    {
        TestProduct p;
        setUp (p);
        Before b;
        b.session = stateOf (p);
        b.sessionValues = p.plainValues();
        b.sessionProgram = p.getCurrentProgram();
        return b;
    };

    const struct
    {
        const char* what;
        std::function<Before()> before;
    } starts[] =
    {
        { "a new instance", [] { return Before {}; } },
        { "an instance alive on Default", [] { Before b; b.alive = std::make_unique<TestProduct>(); return b; } },
        { "an instance parked on a user slot", []
          {
              Before b;
              b.alive = std::make_unique<TestProduct>();
              b.alive->setCurrentProgram (firstUser);
              return b;
          } },
        { "a session saved on another preset", [&] { return saveSession ([] (TestProduct& p) { p.setCurrentProgram (3); setGain (p, 2.0); }); } },
        { "a session saved on Default", [&] { return saveSession ([] (TestProduct&) {}); } },
        { "a session saved on Default with an edit", [&] { return saveSession ([] (TestProduct& p) { setGain (p, 1.0); }); } },
    };

    const struct
    {
        const char* how;
        bool fromDefaultOnly;   // takes the instance back to where it was, so only from "Default"
        std::function<void (TestProduct&)> chooseDefault;
    } choices[] =
    {
        { "the list", false, [] (TestProduct& p) { p.stateController.selectPreset (1); p.stateController.selectPreset (0); } },
        { "the arrows", false, [] (TestProduct& p) { p.stateController.selectPreset (1); ASSERT_TRUE (p.stateController.selectPreviousPreset()); } },
        { "an undo of another selection", true, [] (TestProduct& p) { p.stateController.selectPreset (1); ASSERT_TRUE (p.stateController.undo()); } },
        { "a program change", false, [] (TestProduct& p) { p.setCurrentProgram (0); } },
        { "a program change away and back", false, [] (TestProduct& p) { p.setCurrentProgram (1); p.setCurrentProgram (0); } },
    };

    const struct
    {
        const char* change;
        std::function<void()> changeFile;
        double expected;
    } phases[] =
    {
        { "a default stored", [] { storeDefault (-4.0); }, -4.0 },
        { "another default stored over it", [] { storeDefault (-1.5); }, -1.5 },
        { "the default reverted", [this] { product->stateController.revertDefaultPreset(); }, factoryGain },
    };

    for (const auto& phase : phases)
    {
        SCOPED_TRACE (phase.change);
        std::vector<Before> made;

        for (const auto& start : starts)
            for (size_t c = 0; c < std::size (choices); ++c)
                made.push_back (start.before());

        phase.changeFile();

        for (size_t s = 0, n = 0; s < std::size (starts); ++s)
            for (const auto& choice : choices)
            {
                SCOPED_TRACE (juce::String (starts[s].what) + ", by " + choice.how);
                auto& b = made[n++];
                auto p = std::move (b.alive);

                if (p != nullptr)
                {
                    p->stateController.followStoredPresets();   // as the editor's next frame does
                }
                else
                {
                    p = std::make_unique<TestProduct>();

                    if (b.session.getSize() > 0)
                    {
                        p->setStateInformation (b.session.getData(), (int) b.session.getSize());
                        EXPECT_EQ (p->plainValues(), b.sessionValues);
                        EXPECT_EQ (p->getCurrentProgram(), b.sessionProgram);
                    }
                    else
                    {
                        EXPECT_EQ (gainOf (*p), phase.expected);
                    }
                }

                if (choice.fromDefaultOnly && p->getCurrentProgram() != 0)
                    continue;

                choice.chooseDefault (*p);
                EXPECT_EQ (p->getCurrentProgram(), 0);
                EXPECT_EQ (gainOf (*p), phase.expected);
                // What a host reads as the default stays the factory one.
                EXPECT_EQ (p->getParameters()[TestProduct::gain]->getDefaultValue(), factoryDefault);
            }
    }
}

// A host state block that cannot be read resets an instance to the default as the user stored it.
TEST_F (StoredPresetsTest, AnUnreadableHostStateResetsToTheStoredDefault)
{
    const double factoryGain = gainOf (*product);
    setGain (*product, 2.0);
    storeDefault (-1.5);
    product->setStateInformation (nullptr, 0);
    EXPECT_EQ (product->getCurrentProgram(), 0);
    EXPECT_EQ (gainOf (*product), -1.5);

    product->stateController.revertDefaultPreset();
    setGain (*product, 2.0);
    product->setStateInformation (nullptr, 0);
    EXPECT_EQ (gainOf (*product), factoryGain);
}
