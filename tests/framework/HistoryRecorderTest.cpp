#include "framework/params/HistoryRecorder.h"

#include "PresetTestSet.h"

#include <gtest/gtest.h>

namespace
{
using Set = PresetTestSet;

/** The recorder on its own: a ring, the collaborators it reaches, and a clock moved by hand. */
struct RecorderRig
{
    std::unique_ptr<ParamManager> manager = Set::make();
    ParamManager& m = *manager;
    juce::uint32 time = 5000;
    UndoHistory ring { m.size(), time };
    PresetLibrary presets { m, Set::fileName };
    ABComparison ab { m };
    HistoryRecorder recorder { m, ring, presets, ab, [this] { return time; } };

    /** The undoable entries, oldest first. */
    std::vector<HistoryEntry> undoable() const
    {
        std::vector<HistoryEntry> entries;

        for (int i = ring.oldest; i != ring.write; i = UndoHistory::next (i))
            entries.push_back (ring.entries[(size_t) i]);

        return entries;
    }
};

/** An entry as the test writes it: its kind and, for a selection, the slot it holds. */
struct Step
{
    HistoryEntryKind kind;
    int slot = 0;
};

void push (RecorderRig& r, const Step& step)
{
    if (step.kind == presetSelection)
        r.recorder.recordPresetChange (step.slot);
    else if (step.kind == abSelection)
        r.recorder.recordABSelection (0);
    else
        r.recorder.recordParameterChange (Set::gain, 0.5f);
}
} // namespace

//==================================================================================================
// Merging: the pushed flag drives the controller's history-changed flag, and a merged entry keeps
// each parameter's value from before the group

TEST (HistoryRecorderMerging, PushesOnlyWhatDoesNotMerge)
{
    struct Change { juce::uint32 gapMs; int index; float oldValue; bool pushed; };
    const Change changes[] = {
        { 0,    Set::gain,   0.50f, true },
        { 20,   Set::ratio,  0.30f, false },   // merges: the entry becomes a multi-parameter one
        { 20,   Set::gain,   0.55f, false },   // gain is held already: its first value stays
        { 900,  Set::ratio,  0.40f, false },   // continues: the entry holds ratio
        { 900,  Set::attack, 0.10f, true },    // too late to merge and not held
    };

    RecorderRig r;

    for (const auto& c : changes)
    {
        SCOPED_TRACE (juce::String (c.gapMs) + " ms, parameter " + juce::String (c.index));
        r.time += c.gapMs;
        EXPECT_EQ (r.recorder.recordOrMergeParameterChange (c.index, c.oldValue), c.pushed);
    }

    const auto entries = r.undoable();
    ASSERT_EQ (entries.size(), 2u);
    EXPECT_EQ (entries[0].kind, multiParameterChange);
    EXPECT_EQ (entries[0].parameterValues, (std::map<juce::int32, float> { { Set::gain, 0.50f }, { Set::ratio, 0.30f } }));
    EXPECT_EQ (entries[0].timeStamp, 5000u + 20 + 20 + 900);
    EXPECT_EQ (entries[1].kind, parameterChange);
    EXPECT_EQ (entries[1].parameterIndex, Set::attack);
}

//==================================================================================================
// The rewrite after a user preset is deleted, on hand-written histories

TEST (HistoryRecorderRewrite, NoEntryLeadsBackIntoTheDeletedSlot)
{
    constexpr int deleted = 3;

    struct Case
    {
        const char* what;
        std::vector<Step> history;   // oldest first; a selection holds the slot left
        std::vector<Step> kept;
        int previous;
    };

    const Case cases[] = {
        { "the deleted preset was chosen from slot 1",
          { { presetSelection, 1 }, { parameterChange }, { presetValues } },
          {},
          1 },
        { "changes made in slot 1 stay, the way back into 3 goes",
          { { presetSelection, 0 }, { parameterChange }, { presetSelection, 3 }, { parameterChange },
            { presetSelection, 1 }, { parameterChange } },
          { { presetSelection, 0 }, { parameterChange } },
          1 },
        { "A/B entries stay whichever slot was current",
          { { abSelection }, { parameterChange }, { abSelection } },
          { { abSelection }, { abSelection } },
          -1 },
        { "a selection that, with 3 gone, leads from a slot to itself goes",
          { { presetSelection, 1 }, { presetSelection, 0 }, { presetSelection, 3 },
            { presetSelection, 0 }, { abSelection } },
          { { presetSelection, 1 }, { presetSelection, 0 }, { abSelection } },
          0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RecorderRig r;

        for (const auto& step : c.history)
            push (r, step);

        EXPECT_EQ (r.recorder.rewriteHistoryAfterDeleting (deleted), c.previous);

        const auto entries = r.undoable();
        ASSERT_EQ (entries.size(), c.kept.size());
        EXPECT_FALSE (r.ring.canRedo());

        for (size_t i = 0; i < entries.size(); ++i)
        {
            EXPECT_EQ (entries[i].kind, c.kept[i].kind) << i;

            if (c.kept[i].kind == presetSelection)
            {
                EXPECT_EQ (entries[i].slot, c.kept[i].slot) << i;
            }
        }
    }
}

TEST (HistoryRecorderRewrite, RedoEntriesAreDropped)
{
    RecorderRig r;
    r.recorder.recordABSelection (0);
    r.recorder.recordABSelection (1);
    ASSERT_TRUE (r.recorder.undo());
    ASSERT_TRUE (r.ring.canRedo());

    EXPECT_EQ (r.recorder.rewriteHistoryAfterDeleting (3), -1);
    EXPECT_EQ (r.undoable().size(), 1u);
    EXPECT_FALSE (r.ring.canRedo());
}
