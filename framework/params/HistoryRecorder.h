#pragma once

#include "framework/params/ABComparison.h"
#include "framework/params/PresetLibrary.h"
#include "framework/params/UndoHistory.h"

#include <functional>

/**
    Everything the undo ring means: building and stamping its entries, merging rapid parameter
    changes into the newest entry, stepping back and forth (each step leaves the reverse entry in
    the place of the one it applied), the tooltip texts, and the rewrite after a user preset is
    deleted.

    It works on a ring its owner keeps and reaches the preset slots and the A/B records through
    their collaborators. It takes no lock and keeps no flags: the state controller decides whether
    to record at all, and sets its flags after each call.
*/
class HistoryRecorder
{
public:
    /** The monotonic millisecond counter entries are stamped with; differences are taken as
        unsigned 32-bit values, so it may wrap. */
    using Clock = std::function<juce::uint32()>;

    /** An empty clock means JUCE's millisecond counter. */
    HistoryRecorder (ParamManager& manager, UndoHistory& ring, PresetLibrary& presets,
                     ABComparison& ab, Clock clock);

    /** The clock's present time. */
    juce::uint32 now() const { return clock(); }

    /** Appends a copy of the entry at the write position, dropping every redoable entry. */
    void pushHistoryEntry (const HistoryEntry& entry);
    /** Removes the newest entry. */
    void popHistoryEntry();

    /** Pushes a parameter-change entry holding the parameter's previous position. */
    void recordParameterChange (int index, float oldValue);
    /** Pushes a preset-selection entry holding the slot that was current. */
    void recordPresetChange (int slot);
    /** Pushes a preset-values entry: a preset name, every plain value and the extra attributes. */
    void recordPresetValues (const juce::String& presetName, const std::vector<double>& values,
                             const std::map<juce::String, juce::String>& extraAttributes);
    /** A preset-values entry of the current slot's name and the live state. */
    void recordCurrentPresetValues();
    /** Pushes an A/B-selection entry holding the record that was active. */
    void recordABSelection (juce::uint8 activeRecord);
    /** Pushes a preset-rename entry holding the current slot's present name. */
    void recordPresetRename();
    /** Pushes a copy entry holding what copying A to B (or B to A) would overwrite. */
    void recordCopy (bool aToB);

    /**
        Records that parameter index is about to leave oldValue. Within 49 ms of the newest
        parameter entry the change merges into it (several parameters make a multi-parameter
        entry); under 1000 ms an entry that already holds the parameter is continued; otherwise
        a new entry is pushed. True when a new entry was pushed.
    */
    bool recordOrMergeParameterChange (int index, float oldValue);

    /** Applies the newest entry and leaves its reverse for redo; false when there is none. */
    bool undo();
    /** Applies the entry undone last and leaves its reverse for undo; false when there is none. */
    bool redo();

    /** The tooltip text of an entry. */
    juce::String describeHistoryEntry (const HistoryEntry& entry) const;

    /** Drops every redoable entry and every entry that leads back into the deleted slot; returns
        the slot that was current before the deleted one was chosen, or -1. */
    int rewriteHistoryAfterDeleting (int deletedSlot);

private:
    bool isValidParameter (int index) const { return index >= 0 && index < params.size(); }

    /** An entry of the given entry's kind holding the present state of what it would change. */
    HistoryEntry captureReverseEntry (const HistoryEntry& entry) const;
    /** Applies an entry's stored state. */
    void applyHistoryEntry (const HistoryEntry& entry);
    /** Sets every parameter's plain value (force) and puts the entry's extra attributes into the
        live map. */
    void applyPresetValues (const HistoryEntry& entry);

    ParamManager& params;
    UndoHistory& history;
    PresetLibrary& presets;
    ABComparison& ab;
    Clock clock;
};
