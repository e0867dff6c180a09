// Preset stores racing other writers of the product file: a second process (another host, or
// one host's sandboxed plug-in processes), a settings writer in another process, and a second
// instance in the same process storing from another thread. Every store that reports success
// must be in the file, under the slot it reports, and nobody's preset may be lost.
#include "product/processor/VantelParameterSet.h"

#include "framework/params/ConfigFile.h"
#include "framework/params/SettingsStore.h"
#include "tests/framework/TempFolders.h"
#include "tests/support/ForkedChild.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace
{
const juce::String productFile ("QVZ Vantel.conf");
/** Stores per writer: two writers fill all 24 user slots. */
constexpr int storesPerWriter = 12;

/**
    One instance storing new presets as the editor's store dialog does: it looks for a free slot
    (under the file lock alone), then stores into it. Returns the stores that were not done as
    reported: refused, or reported in a slot whose file entry holds another name.
*/
int storePresets (const juce::String& prefix)
{
    StateController controller (createVantelParameterSet(), productFile);
    auto& m = *controller.paramManager;
    int failures = 0;

    for (int i = 0; i < storesPerWriter; ++i)
    {
        m.get (compGain)->setPlainValue (true, (double) i);
        int slot = -1;
        {
            const juce::ScopedLock fileLock (presetFileLock);
            slot = m.findFreeUserSlot (productFile);
        }

        const auto name = prefix + juce::String (i);

        if (! controller.storeUserPreset (slot, name) || controller.getPresetName (m.currentSlot) != name)
            ++failures;
    }

    return failures;
}

/** The live presets in the product file: "_No_" number to name. */
std::multimap<int, juce::String> storedPresets (const juce::File& file)
{
    std::multimap<int, juce::String> presets;

    if (auto root = ConfigFile::read (file))
        if (auto* list = ConfigFile::findChild (*root, "presets"))
            for (auto* preset : list->getChildIterator())
                if (! ConfigFile::isTrue (preset->getStringAttribute ("_Deleted_")))
                    presets.emplace (preset->getIntAttribute ("_No_"), preset->getStringAttribute ("_Name_"));

    return presets;
}

struct PresetStoreConcurrency : ::testing::Test
{
    PresetStoreConcurrency() { SettingsStore::releaseDocument(); }
    ~PresetStoreConcurrency() override { SettingsStore::releaseDocument(); }

    TempConfigHome home;

    /** Every name of both writers is stored exactly once, each in a slot of its own. */
    void expectEveryPresetOfBothWriters()
    {
        const auto presets = storedPresets (home.makerFile (productFile));
        std::set<int> numbers;
        std::set<juce::String> names;

        for (const auto& [number, name] : presets)
        {
            numbers.insert (number);
            names.insert (name);
        }

        EXPECT_EQ (presets.size(), 2u * storesPerWriter);
        EXPECT_EQ (numbers.size(), presets.size());

        for (int i = 0; i < storesPerWriter; ++i)
            for (const char* prefix : { "first ", "second " })
                EXPECT_EQ (names.count (prefix + juce::String (i)), 1u) << prefix << i;
    }
};
} // namespace

TEST_F (PresetStoreConcurrency, TwoProcessesStoringAtOnceKeepEveryPreset)
{
    ForkedChild other ([] { return storePresets ("second "); });
    ASSERT_TRUE (other.started());
    EXPECT_EQ (storePresets ("first "), 0);
    EXPECT_EQ (other.waitForExit(), std::optional<int> (0));
    expectEveryPresetOfBothWriters();
}

TEST_F (PresetStoreConcurrency, TwoInstancesOfOneProcessStoringFromTwoThreadsKeepEveryPreset)
{
    int secondFailures = -1;
    std::thread second ([&secondFailures] { secondFailures = storePresets ("second "); });
    EXPECT_EQ (storePresets ("first "), 0);
    second.join();
    EXPECT_EQ (secondFailures, 0);
    expectEveryPresetOfBothWriters();
}

TEST_F (PresetStoreConcurrency, ASettingsWriterInAnotherProcessLosesNoPreset)
{
    const auto done = home.makerFolder().getSiblingFile ("stores done");

    // The other process keeps changing a setting until every preset is stored.
    ForkedChild settingsWriter ([done] {
        SettingsStore store (productFile);
        int n = 0;

        for (; ! done.exists(); ++n)
        {
            if (! store.writeSetting ("ui", "scale", juce::String (n)))
                return 1;

            // A writer, however busy, leaves the lock free between two writes.
            juce::Thread::sleep (1);
        }

        return store.writeSetting ("ui", "scale", "last") ? 0 : 1;
    });
    ASSERT_TRUE (settingsWriter.started());

    EXPECT_EQ (storePresets ("first "), 0);
    EXPECT_EQ (storePresets ("second "), 0);
    ASSERT_TRUE (done.create());
    EXPECT_EQ (settingsWriter.waitForExit(), std::optional<int> (0));

    expectEveryPresetOfBothWriters();
    juce::String scale;
    SettingsStore::releaseDocument();
    EXPECT_TRUE (SettingsStore (productFile).readSetting ("ui", "scale", {}, scale));
    EXPECT_EQ (scale, "last");
}

TEST_F (PresetStoreConcurrency, AStoreOutwaitsAnotherProcessThatKeepsWritingLongerThanAStuckOneIsWaitedFor)
{
    StateController controller (createVantelParameterSet(), productFile);
    auto& m = *controller.paramManager;
    const auto holding = home.makerFolder().getSiblingFile ("holding");

    // Another process holding the folder lock through a long run of writes, as a second host
    // storing one preset after another does on a machine whose disk syncs are slow.
    ForkedChild busyWriter ([holding] {
        const ConfigFileLock fileLock;

        if (! fileLock.isLocked() || ! holding.create())
            return 1;

        const juce::File file (makeMakerDataPath ("busy.conf"));
        juce::XmlElement root (ConfigFile::rootTag);

        for (int i = 0; i < 60; ++i)
        {
            root.setAttribute ("write", i);

            if (! ConfigFile::write (root, file))
                return 1;

            juce::Thread::sleep (200);
        }

        return 0;
    });
    ASSERT_TRUE (busyWriter.started());

    for (const auto start = juce::Time::getMillisecondCounter(); ! holding.exists();)
    {
        ASSERT_LT (juce::Time::getMillisecondCounter() - start, 60000u);
        juce::Thread::sleep (5);
    }

    EXPECT_TRUE (controller.storeUserPreset (m.findFreeUserSlot (productFile), "after the wait")) << m.fileProblem;
    EXPECT_EQ (busyWriter.waitForExit(), std::optional<int> (0));
    EXPECT_EQ (storedPresets (home.makerFile (productFile)).size(), 1u);
}
