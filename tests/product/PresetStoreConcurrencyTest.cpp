// Preset stores racing other writers of the product file: a second process (another host, or
// one host's sandboxed plug-in processes), a settings writer in another process, and a second
// instance in the same process storing from another thread. Every store that reports success
// must be in the file, under the slot it reports, and nobody's preset may be lost.
#include "product/processor/VantelParameterSet.h"

#include "framework/params/ConfigFile.h"
#include "framework/params/FileStamp.h"
#include "framework/params/SettingsStore.h"
#include "tests/framework/TempFolders.h"
#include "tests/support/ForkedChild.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include <poll.h>
#include <unistd.h>

namespace
{
const juce::String vantelFile ("QVZ Vantel.conf");
/** Stores per writer: two writers fill all 24 user slots. */
constexpr int storesPerWriter = 12;

/**
    One instance storing new presets as the editor's store dialog does: it looks for a free slot
    (under the file lock alone), then stores into it. Returns the stores that were not done as
    reported: refused, or reported in a slot whose file entry holds another name.
*/
int storePresets (const juce::String& prefix)
{
    StateController controller (createVantelParameterSet(), vantelFile);
    auto& m = *controller.paramManager;
    int failures = 0;

    for (int i = 0; i < storesPerWriter; ++i)
    {
        m.get (compGain)->setPlainValue (true, (double) i);
        int slot = -1;
        {
            const juce::ScopedLock fileLock (presetFileLock);
            slot = m.findFreeUserSlot (vantelFile);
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

/**
    The turns of a process holding the folder lock and of the test process waiting for it, passed
    through two pipes: each side blocks until the other has spoken. A side that hears nothing for a
    minute (the other crashed or hangs) hears none.
*/
class Turns
{
public:
    enum Turn : char { none = 0, holding = 'h', write = 'w', written = 'd', letGo = 'l', released = 'r' };

    Turns()
    {
        if (::pipe (toHolder) != 0 || ::pipe (toWaiter) != 0)
            ADD_FAILURE() << "no pipes";
    }

    ~Turns()
    {
        for (int fd : { toHolder[0], toHolder[1], toWaiter[0], toWaiter[1] })
            if (fd >= 0)
                ::close (fd);
    }

    /** Each process keeps only its own ends, so a side that ends is heard as the end of input. */
    void becomeTheHolder() { keep (toHolder[0], toWaiter[1]); }
    void becomeTheWaiter() { keep (toWaiter[0], toHolder[1]); }

    bool tell (Turn turn) { return ::write (out, &turn, 1) == 1; }

    Turn next()
    {
        pollfd ready { in, POLLIN, 0 };
        char turn = none;

        if (::poll (&ready, 1, 60000) != 1 || ::read (in, &turn, 1) != 1)
            return none;

        return (Turn) turn;
    }

private:
    void keep (int readEnd, int writeEnd)
    {
        for (int* fd : { &toHolder[0], &toHolder[1], &toWaiter[0], &toWaiter[1] })
            if (*fd != readEnd && *fd != writeEnd)
            {
                ::close (*fd);
                *fd = -1;
            }

        in = readEnd;
        out = writeEnd;
    }

    int toHolder[2] { -1, -1 };
    int toWaiter[2] { -1, -1 };
    int in = -1;
    int out = -1;
};

/** The holder's side: takes the folder lock and, at every turn of the waiter's clock, writes a
    file until the folder's stamp shows it (the file system's clock is coarse), or, stuck, writes
    nothing; true when it was told to let go (the lock is released on return). */
bool holdTheFolderLock (Turns& turns, bool writes)
{
    const ConfigFileLock fileLock;

    if (! fileLock.isLocked() || ! turns.tell (Turns::holding))
        return false;

    const juce::File folder (makeMakerDataPath ({}));
    const juce::File file (makeMakerDataPath ("busy.conf"));
    juce::XmlElement root (ConfigFile::rootTag);

    for (int i = 0;; ++i)
    {
        const auto turn = turns.next();

        if (turn != Turns::write)
            return turn == Turns::letGo;

        for (const auto before = FileStamp::of (folder); writes && FileStamp::of (folder) == before;)
        {
            root.setAttribute ("write", i);

            if (! ConfigFile::write (root, file))
                return false;
        }

        if (! turns.tell (Turns::written))
            return false;
    }
}

struct PresetStoreConcurrency : ::testing::Test
{
    PresetStoreConcurrency() { SettingsStore::releaseDocument(); }
    ~PresetStoreConcurrency() override { SettingsStore::releaseDocument(); }

    TempConfigHome home;

    /** Every name of both writers is stored exactly once, each in a slot of its own. */
    void expectEveryPresetOfBothWriters()
    {
        const auto presets = storedPresets (home.makerFile (vantelFile));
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
        SettingsStore store (vantelFile);
        const juce::File folder (makeMakerDataPath ({}));
        int n = 0;

        for (; ! done.exists(); ++n)
        {
            if (! store.writeSetting ("ui", "scale", juce::String (n)))
                return 1;

            // A writer, however busy, leaves the lock free between two writes: this one writes
            // again once the stores have written (the folder changed) or are all done.
            for (const auto written = FileStamp::of (folder); FileStamp::of (folder) == written && ! done.exists();)
                std::this_thread::yield();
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
    EXPECT_TRUE (SettingsStore (vantelFile).readSetting ("ui", "scale", {}, scale));
    EXPECT_EQ (scale, "last");
}

TEST_F (PresetStoreConcurrency, AStoreOutwaitsAnotherProcessThatKeepsWritingButNotOneThatIsStuck)
{
    // The waiting store's clock is the test's: every reading is a second later, and before it
    // answers, the other process (holding the folder lock throughout) takes its turn: a busy one
    // writes, so the folder changes between any two readings; a stuck one writes nothing. The
    // busy one lets go after a minute of the store's clock, six stall limits.
    struct Case { const char* what; bool writes; };
    const Case cases[] = { { "busy", true }, { "stuck", false } };
    constexpr juce::uint32 secondPerReading = 1000;
    constexpr juce::uint32 busyHoldMs = 6 * ConfigFileLock::stallMs;

    for (const auto& c : cases)
    {
        SettingsStore::releaseDocument();
        home.makerFile (vantelFile).deleteFile();
        StateController controller (createVantelParameterSet(), vantelFile);
        auto& m = *controller.paramManager;
        const int slot = m.findFreeUserSlot (vantelFile);

        Turns turns;
        ForkedChild holder ([&turns, writes = c.writes] {
            turns.becomeTheHolder();
            return holdTheFolderLock (turns, writes) && turns.tell (Turns::released) ? 0 : 1;
        });
        ASSERT_TRUE (holder.started()) << c.what;
        turns.becomeTheWaiter();
        ASSERT_EQ (turns.next(), Turns::holding) << c.what;

        juce::uint32 now = 0;
        bool holding = true;
        ConfigFileLock::clock = [&] {
            now += secondPerReading;

            if (holding)
            {
                holding = ! c.writes || now < busyHoldMs;
                const auto answer = holding ? Turns::written : Turns::released;

                if (! turns.tell (holding ? Turns::write : Turns::letGo) || turns.next() != answer)
                    ADD_FAILURE() << "the holder did not take its turn";
            }

            return now;
        };
        const bool stored = controller.storeUserPreset (slot, "after the wait");
        ConfigFileLock::clock = [] { return juce::Time::getMillisecondCounter(); };

        if (c.writes)
        {
            EXPECT_TRUE (stored) << c.what << ": " << m.fileProblem;
            EXPECT_GE (now, busyHoldMs) << c.what << ": the store waited less than the holder held";
        }
        else
        {
            EXPECT_FALSE (stored) << c.what;
            EXPECT_EQ (m.fileProblem, ConfigFileLock::busyProblem) << c.what;
            EXPECT_GT (now, ConfigFileLock::stallMs) << c.what << ": the store gave up early";
            EXPECT_TRUE (turns.tell (Turns::letGo));
            EXPECT_EQ (turns.next(), Turns::released);
        }

        EXPECT_EQ (holder.waitForExit(), std::optional<int> (0)) << c.what;
        EXPECT_EQ (storedPresets (home.makerFile (vantelFile)).size(), c.writes ? 1u : 0u) << c.what;
    }
}
