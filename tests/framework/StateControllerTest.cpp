/*
 * Tests the controller's undo history: when parameter changes merge into one entry over a clock
 * the test moves by hand, how gestures group steps, how the ring drops its oldest entries, and how
 * every kind of entry is undone and redone with its tooltip text. Preset selection, preset reload,
 * A/B selection, A/B copies and renames each get a case. Further tests cover how long descriptions
 * are cut, whether undo and redo hold the controller's lock, and the inverse of the host's
 * parameter order.
 */
#include "framework/params/StateController.h"

#include "PresetTestSet.h"
#include "TempFolders.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using Set = PresetTestSet;

/** A controller over the small preset set, with a clock the test moves by hand. */
struct Rig
{
    // Members are built in declaration order, so the temporary HOME is in place before the
    // controller below looks for its files.
    TempConfigHome home;
    // The controller reads the clock only through the lambda, so after() changes what it sees at
    // its next reading.
    juce::uint32 time = 100000;
    StateController controller { Set::make(), Set::fileName, [this] { return time; } };
    // These bind into the controller, so they must stay declared after it.
    ParamManager& m = *controller.paramManager;
    UndoHistory& history = controller.history;

    void after (juce::uint32 ms) { time += ms; }
    void set (int index, float position) { controller.setParameterWithUndo (index, position); }
    float position (int index) const { return m.get (index)->getNormalisedValue(); }

    /** Number of undoable entries. */
    int undoable() const { return (history.write - history.oldest + UndoHistory::capacity) % UndoHistory::capacity; }

    // undoEntry is what undo would apply next, redoEntry what redo would apply; the text describes
    // the values that step would set.
    juce::String undoText() const { return controller.describeHistoryEntry (history.undoEntry()); }
    juce::String redoText() const { return controller.describeHistoryEntry (history.redoEntry()); }
};

// Joins gtest's Test with Rig, so TEST_F bodies call set, after and the controller directly.
struct StateControllerTest : ::testing::Test, Rig {};
} // namespace

//==================================================================================================
// Recording and merging

TEST (StateControllerMerging, WindowsAroundAChange)
{
    // Gap between two changes, whether the second touches the same parameter, the expected count
    // of undoable entries and the kind of the newest.
    struct Case { juce::uint32 gapMs; bool sameParameter; int entries; HistoryEntryKind newest; };
    const Case cases[] = {
        { 30,   true,  1, parameterChange },
        { 49,   false, 1, multiParameterChange },   // within 49 ms any parameter merges
        { 50,   false, 2, parameterChange },
        { 50,   true,  1, parameterChange },        // the same parameter continues under 1000 ms
        { 999,  true,  1, parameterChange },
        { 1000, true,  2, parameterChange },
    };

    // Read together, the cases give the rule: under 50 ms any two parameters merge into a
    // multiParameterChange entry; from 50 ms only the same parameter merges, and only below 1000
    // ms.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.gapMs) + (c.sameParameter ? " ms, same" : " ms, other"));
        // A fresh Rig per case, so no history or clock carries over between cases.
        Rig r;
        r.set (Set::gain, 0.6f);
        r.after (c.gapMs);
        r.set (c.sameParameter ? Set::gain : Set::ratio, 0.7f);

        EXPECT_EQ (r.undoable(), c.entries);
        EXPECT_EQ (r.history.undoEntry().kind, c.newest);
    }
}

TEST_F (StateControllerTest, AControlThatKeepsMovingMakesOneEntry)
{
    set (Set::gain, 0.6f);
    // 30 ms after the first change, well inside both windows.
    after (30); set (Set::gain, 0.62f);
    after (30); set (Set::gain, 0.64f);
    after (600); set (Set::gain, 0.66f);     // continues: the entry's stamp was renewed
    // 1200 ms since the previous change is past the 1000 ms window.
    after (1200); set (Set::gain, 0.7f);    // starts a new entry

    EXPECT_EQ (undoable(), 2);
    EXPECT_TRUE (controller.undo());
    // The newest entry holds the value from before its first change, 0.66, and the older one goes
    // back to gain's starting 0.5.
    EXPECT_FLOAT_EQ (position (Set::gain), 0.66f);
    EXPECT_TRUE (controller.undo());
    EXPECT_FLOAT_EQ (position (Set::gain), 0.5f);
    EXPECT_FALSE (controller.undo());
}

TEST_F (StateControllerTest, ParametersMovedTogetherMakeOneMultiParameterEntry)
{
    // Read first, since the test does not assume where ratio starts.
    const auto ratioBefore = position (Set::ratio);
    set (Set::gain, 0.75f);
    after (20); set (Set::ratio, 0.8f);
    after (20); set (Set::gain, 0.9f);     // gain's value from before the group stays

    ASSERT_EQ (undoable(), 1);
    const auto& e = history.undoEntry();
    EXPECT_EQ (e.kind, multiParameterChange);
    // Each parameter keeps its value from before its first change in the group, so gain is 0.5,
    // not the 0.75 of its first move.
    EXPECT_EQ (e.parameterValues, (std::map<juce::int32, float> { { Set::gain, 0.5f }, { Set::ratio, ratioBefore } }));
    // The text gives the entry's stored values in plain units: gain's 0.5 shows as 0.0 dB.
    EXPECT_EQ (undoText(), "Change \"Comp Gain\" to 0.0 dB and \"Comp Ratio\" to 2.0 :1");

    EXPECT_TRUE (controller.undo());
    EXPECT_FLOAT_EQ (position (Set::gain), 0.5f);
    EXPECT_FLOAT_EQ (position (Set::ratio), ratioBefore);

    EXPECT_TRUE (controller.redo());
    EXPECT_FLOAT_EQ (position (Set::gain), 0.9f);
    EXPECT_FLOAT_EQ (position (Set::ratio), 0.8f);
}

TEST_F (StateControllerTest, WritingTheCurrentValueRecordsNothingButMarksTheChange)
{
    auto* gain = m.get (Set::gain);
    // Cleared first, so the check below sees only flags raised by this write.
    gain->testAndClearChangeFlag (Parameter::allConsumers);
    // Set so the test can see the write clear it.
    controller.abEqual = true;

    set (Set::gain, position (Set::gain));

    // A write of the value already held adds no entry, yet still raises every change flag and
    // marks the preset modified.
    EXPECT_EQ (undoable(), 0);
    EXPECT_TRUE (gain->isChangeFlagSet (Parameter::engineChange | Parameter::editorChange | Parameter::hostChange));
    EXPECT_TRUE (controller.presetModified);
    EXPECT_FALSE (controller.abEqual);
}

TEST_F (StateControllerTest, ChangesWithoutUndoAndIndicesOutsideTheList)
{
    // masterBypass takes the value but records no undo step.
    set (Set::masterBypass, 1.0f);
    EXPECT_EQ (m.get (Set::masterBypass)->getPlainValue(), 1.0);
    EXPECT_EQ (undoable(), 0);

    // One below the first index and one past the last.
    for (int index : { -1, (int) Set::numParameters })
    {
        set (index, 0.7f);
        controller.beginGesture (index);
        controller.endGesture (index);
    }

    EXPECT_EQ (undoable(), 0);
    // The 0.7 written to the out-of-range indices did not change this object.
    EXPECT_EQ (invalidParameter().getNormalisedValue(), 0.0f);
}

TEST_F (StateControllerTest, AGestureIsOneUndoStep)
{
    controller.beginGesture (Set::gain);
    set (Set::gain, 0.6f);
    // A 5000 ms gap would split entries outside a gesture; inside it gain keeps one entry.
    after (5000); set (Set::gain, 0.7f);
    after (5000); set (Set::ratio, 0.9f);   // another control still records
    after (5000); set (Set::gain, 0.8f);
    controller.endGesture (Set::gain);

    EXPECT_EQ (undoable(), 2);
    EXPECT_TRUE (controller.undo());   // the ratio change
    EXPECT_TRUE (controller.undo());
    // Both undos together bring gain back to its starting 0.5.
    EXPECT_FLOAT_EQ (position (Set::gain), 0.5f);

    // A drag that ends where it started leaves nothing.
    Rig r;
    r.controller.beginGesture (Set::gain);
    r.set (Set::gain, 0.9f);
    r.set (Set::gain, 0.5f);
    // Cleared so the check below shows endGesture raising it even though no entry stays.
    r.controller.historyChanged = false;
    r.controller.endGesture (Set::gain);
    EXPECT_EQ (r.undoable(), 0);
    EXPECT_TRUE (r.controller.historyChanged);

    // A drag of a parameter without undo records nothing.
    r.controller.beginGesture (Set::masterBypass);
    r.set (Set::masterBypass, 1.0f);
    r.controller.endGesture (Set::masterBypass);
    EXPECT_EQ (r.undoable(), 0);
}

TEST_F (StateControllerTest, TheRingKeepsTheNewest255Entries)
{
    // Each change comes 2000 ms after the last, so none merge.
    constexpr int changes = 300;

    for (int i = 0; i < changes; ++i)
    {
        after (2000);
        // Change i sets gain to (i + 1) / 1000: change 46 sets 0.046, and the value before it is
        // 0.045.
        set (Set::gain, (float) (i + 1) / 1000.0f);
    }

    int undone = 0;

    while (controller.undo())
        ++undone;

    // 300 entries into a ring that keeps 255 leaves 45 dropped.
    EXPECT_EQ (undone, 255);
    // The 45 oldest entries were dropped: the oldest left restores the value before change 46.
    EXPECT_FLOAT_EQ (position (Set::gain), 45.0f / 1000.0f);

    int redone = 0;

    while (controller.redo())
        ++redone;

    EXPECT_EQ (redone, 255);
    // Redo walks all 255 entries back to the last change, 300 / 1000.
    EXPECT_FLOAT_EQ (position (Set::gain), 300.0f / 1000.0f);
}

TEST_F (StateControllerTest, ANewChangeAfterUndoDiscardsRedo)
{
    set (Set::gain, 0.6f);
    after (2000); set (Set::gain, 0.7f);
    EXPECT_TRUE (controller.undo());
    EXPECT_TRUE (history.canRedo());
    // Gain's 0.7 shows as 7.2 dB.
    EXPECT_EQ (redoText(), "Change \"Comp Gain\" parameter value back to 7.2 dB");

    EXPECT_TRUE (controller.redo());
    EXPECT_FLOAT_EQ (position (Set::gain), 0.7f);
    EXPECT_FALSE (controller.redo());

    EXPECT_TRUE (controller.undo());
    // A new change after an undo clears what redo could reapply.
    after (2000); set (Set::ratio, 0.9f);
    EXPECT_FALSE (history.canRedo());
    EXPECT_FALSE (controller.redo());
}

//==================================================================================================
// Undo and redo of every kind, with the tooltip texts

TEST_F (StateControllerTest, UndoAndRedoOfAPresetSelection)
{
    // Slot 1, "Loud", sets gain to 6 dB; its entry would return to "Default".
    controller.selectPreset (1);
    EXPECT_EQ (m.get (Set::gain)->getPlainValue(), 6.0);
    EXPECT_EQ (undoText(), "Change the current preset back to \"Default\"");

    EXPECT_TRUE (controller.undo());
    EXPECT_EQ (m.currentSlot, 0);
    EXPECT_EQ (m.get (Set::gain)->getPlainValue(), 0.0);
    EXPECT_EQ (redoText(), "Change the current preset back to \"Loud\"");

    EXPECT_TRUE (controller.redo());
    EXPECT_EQ (m.currentSlot, 1);
    EXPECT_EQ (m.get (Set::gain)->getPlainValue(), 6.0);
}

TEST_F (StateControllerTest, UndoAndRedoOfPresetValues)
{
    controller.selectPreset (1);
    // 0.75 is 9 dB.
    after (2000); set (Set::gain, 0.75f);
    controller.reloadPresetFile();
    EXPECT_EQ (m.get (Set::gain)->getPlainValue(), 6.0);
    // Reloading restores the stored 6 dB and clears the modified mark; the undo below brings back
    // both the 9 dB and the mark.
    EXPECT_FALSE (controller.presetModified);
    EXPECT_EQ (undoText(), "Restore \"Loud\" preset values");

    EXPECT_TRUE (controller.undo());
    EXPECT_DOUBLE_EQ (m.get (Set::gain)->getPlainValue(), 9.0);
    EXPECT_TRUE (controller.presetModified);

    EXPECT_TRUE (controller.redo());
    EXPECT_EQ (m.get (Set::gain)->getPlainValue(), 6.0);
}

TEST_F (StateControllerTest, UndoAndRedoOfAnABSelection)
{
    controller.copyAToB();          // A and B become independent
    controller.selectB();
    after (2000); set (Set::gain, 0.75f);
    controller.selectA();
    EXPECT_EQ (m.get (Set::gain)->getPlainValue(), 0.0);
    // Selecting A records an entry whose undo returns to B with its 9 dB.
    EXPECT_EQ (undoText(), "Restore A/B back to B");

    EXPECT_TRUE (controller.undo());
    EXPECT_EQ (m.activeRecord, 1);
    EXPECT_DOUBLE_EQ (m.get (Set::gain)->getPlainValue(), 9.0);
    EXPECT_EQ (redoText(), "Restore A/B back to A");

    EXPECT_TRUE (controller.redo());
    EXPECT_EQ (m.activeRecord, 0);
    EXPECT_EQ (m.get (Set::gain)->getPlainValue(), 0.0);
}

TEST_F (StateControllerTest, UndoOfTheFirstCopyRestoresTheLink)
{
    // The records start linked; only the first copy unlinks them, so its undo relinks.
    EXPECT_TRUE (m.abLinked);
    controller.copyAToB();
    EXPECT_FALSE (m.abLinked);
    EXPECT_TRUE (controller.abEqual);
    EXPECT_EQ (undoText(), "Revert A>B to initial state");

    EXPECT_TRUE (controller.undo());
    EXPECT_TRUE (m.abLinked);
    EXPECT_EQ (redoText(), "Restore overwritten values by copy A>B operation");
    EXPECT_TRUE (controller.redo());
    EXPECT_FALSE (m.abLinked);

    Rig r;
    r.controller.copyBToA();
    EXPECT_EQ (r.undoText(), "Revert B>A to initial state");
    EXPECT_TRUE (r.controller.undo());
    EXPECT_TRUE (r.m.abLinked);
}

TEST_F (StateControllerTest, UndoOfACopyIntoTheActiveRecordRestoresTheLiveValues)
{
    struct Case { bool aToB; const char* text; };

    for (const auto& c : { Case { true, "Restore overwritten values by copy A>B operation" },
                           Case { false, "Restore overwritten values by copy B>A operation" } })
    {
        Rig r;
        auto& ctl = r.controller;
        ctl.copyAToB();                      // unlink
        // Makes the copy's target the active record before giving it its own value.
        c.aToB ? ctl.selectB() : ctl.selectA();
        r.after (2000); r.set (Set::gain, 0.75f);   // the active record's own value: 9 dB
        c.aToB ? ctl.selectA() : ctl.selectB();
        r.after (2000); r.set (Set::gain, 0.25f);   // the source's: -9 dB
        c.aToB ? ctl.selectB() : ctl.selectA();
        // Setup check: the target is active and holds its own 9 dB.
        ASSERT_DOUBLE_EQ (r.m.get (Set::gain)->getPlainValue(), 9.0);

        c.aToB ? ctl.copyAToB() : ctl.copyBToA();
        EXPECT_DOUBLE_EQ (r.m.get (Set::gain)->getPlainValue(), -9.0);
        EXPECT_EQ (r.undoText(), c.text);

        EXPECT_TRUE (ctl.undo());
        EXPECT_DOUBLE_EQ (r.m.get (Set::gain)->getPlainValue(), 9.0);
        EXPECT_TRUE (ctl.redo());
        EXPECT_DOUBLE_EQ (r.m.get (Set::gain)->getPlainValue(), -9.0);
    }
}

TEST_F (StateControllerTest, UndoOfACopyIntoTheInactiveRecordRestoresThatRecord)
{
    controller.copyAToB();                     // unlinked, both at 0 dB
    after (2000); set (Set::gain, 0.25f);      // A, the active record, goes to -9 dB
    controller.copyAToB();
    // The copy reaches the inactive record B, while A stays live.
    EXPECT_DOUBLE_EQ (m.recordB.values[Set::gain], -9.0);

    EXPECT_TRUE (controller.undo());
    EXPECT_DOUBLE_EQ (m.recordB.values[Set::gain], 0.0);
    EXPECT_DOUBLE_EQ (m.get (Set::gain)->getPlainValue(), -9.0);   // the live A is untouched
    EXPECT_TRUE (controller.redo());
    EXPECT_DOUBLE_EQ (m.recordB.values[Set::gain], -9.0);
}

TEST_F (StateControllerTest, UndoAndRedoOfARename)
{
    // Slot 0 is not the current preset yet, so the rename is ignored.
    controller.renamePreset (0, "Start");   // slot 0 before any selection: nothing
    EXPECT_EQ (m.slots[0].name, "Default");
    EXPECT_EQ (undoable(), 0);

    controller.selectPreset (1);
    controller.renamePreset (1, "Louder");
    EXPECT_EQ (m.slots[1].name, "Louder");
    EXPECT_TRUE (controller.presetModified);
    EXPECT_EQ (undoText(), "Restore the preset name back to \"Loud\"");

    controller.renamePreset (1, "Louder");  // the same name records nothing
    // One entry for the selection and one for the first rename.
    EXPECT_EQ (undoable(), 2);

    EXPECT_TRUE (controller.undo());
    EXPECT_EQ (m.slots[1].name, "Loud");
    EXPECT_TRUE (controller.redo());
    EXPECT_EQ (m.slots[1].name, "Louder");
}

TEST (StateControllerDescriptions, ListsAtMostSixParameters)
{
    TempConfigHome home;
    auto manager = std::make_unique<ParamManager> (8, 1, 0);

    // Each ranges from 0 to 100; only p0 has a unit, so only its value reads "25 %".
    for (int i = 0; i < 8; ++i)
        manager->set (i, new Parameter ("p" + juce::String (i), "P" + juce::String (i), i == 0 ? "%" : "", 0, {}, 0.0, 100.0, 50.0, 0));

    // A fixed clock, since no change is recorded here.
    StateController controller (std::move (manager), "Test Strip.conf", [] { return 5000u; });
    HistoryEntry e;
    e.kind = multiParameterChange;

    for (int i = 0; i < 8; ++i)
    {
        e.parameterValues[i] = 0.25f;
        const auto text = controller.describeHistoryEntry (e);

        // Entries of one to five parameters are listed whole; from six on the text ends in "
        // <...>", and the P5 ending for seven and eight parameters shows later ones are left out.
        if (i < 5)
            EXPECT_FALSE (text.endsWith (" <...>")) << text;
        else
            EXPECT_TRUE (text.endsWith ("\"P5\" to 25 <...>")) << text;
    }

    EXPECT_EQ (controller.describeHistoryEntry (e),
               "Change \"P0\" to 25 % and \"P1\" to 25 and \"P2\" to 25 and \"P3\" to 25 and \"P4\" to 25 and \"P5\" to 25 <...>");

    e.kind = emptyEntry;
    // An empty entry describes as an empty string.
    EXPECT_EQ (controller.describeHistoryEntry (e), "");
}

//==================================================================================================

TEST (StateControllerLocking, UndoAndRedoHoldTheControllerLock)
{
    // A host thread may restore the state while the editor undoes. The clock is read while an
    // entry is applied: from there another thread tries the controller's lock.
    TempConfigHome home;
    // Filled in after construction, once the controller exists; probing starts only after that.
    StateController* self = nullptr;
    bool probing = false;
    std::vector<bool> lockWasFree;
    juce::uint32 time = 100000;

    StateController controller (Set::make(), Set::fileName, [&] {
        if (probing)
        {
            bool free = false;
            // The try comes from a thread that does not hold the lock, so it reflects whether the
            // controller holds it; join makes the result visible before it is pushed.
            std::thread other ([&] { if ((free = self->lock.tryEnter())) self->lock.exit(); });
            other.join();
            lockWasFree.push_back (free);
        }
        return time;
    });
    self = &controller;

    // Gives undo an entry to apply before probing starts.
    controller.setParameterWithUndo (Set::gain, 0.7f);
    probing = true;
    EXPECT_TRUE (controller.undo());
    EXPECT_TRUE (controller.redo());
    probing = false;

    // Without this the loop below would pass if the clock were never read during undo or redo.
    ASSERT_FALSE (lockWasFree.empty());

    for (bool free : lockWasFree)
        EXPECT_FALSE (free);
}

TEST_F (StateControllerTest, HostOrderAndItsInverse)
{
    // A reversal is its own inverse.
    controller.setHostParameterOrder ({ 5, 4, 3, 2, 1, 0 });
    EXPECT_TRUE (controller.hostOrderSet);
    EXPECT_EQ (controller.hostOrder, (std::vector<int> { 5, 4, 3, 2, 1, 0 }));
    EXPECT_EQ (controller.hostOrderInverse, (std::vector<int> { 5, 4, 3, 2, 1, 0 }));

    controller.setHostParameterOrder ({ 1, 2, 0, 3, 4, 5 });
    // The inverse maps each host position back: order[0] is 1, so inverse[1] is 0; order[1] is 2,
    // so inverse[2] is 1; order[2] is 0, so inverse[0] is 2.
    EXPECT_EQ (controller.hostOrderInverse, (std::vector<int> { 2, 0, 1, 3, 4, 5 }));
}
