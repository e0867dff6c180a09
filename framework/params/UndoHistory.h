#pragma once

#include "framework/params/HistoryEntry.h"

/**
    The undo ring: a fixed array of entries with three indices. Undo takes the entry before
    `write`, redo the entry at `write`; `top` is one past the newest redoable entry. One slot always
    stays free, so at most capacity - 1 entries are undoable; a push that fills the ring drops the
    oldest entry.
*/
struct UndoHistory
{
    /** Number of entries in the ring. */
    static constexpr int capacity = 256;

    /** An empty ring of capacity empty entries stamped `now`, for parameterCount parameters. */
    UndoHistory (int parameterCount, juce::uint32 now);

    /** The index after i, wrapping at the end of the ring. */
    static int next (int i) { return i + 1 < capacity ? i + 1 : 0; }
    /** The index before i, wrapping at the start of the ring. */
    static int previous (int i) { return i > 0 ? i - 1 : capacity - 1; }

    /** True when an entry can be undone. */
    bool canUndo() const { return write != oldest; }
    /** True when an undone entry can be redone. */
    bool canRedo() const { return write != top; }

    /** The entry undo would take (meaningful while canUndo()). */
    HistoryEntry& undoEntry() { return entries[(size_t) previous (write)]; }
    const HistoryEntry& undoEntry() const { return entries[(size_t) previous (write)]; }
    /** The entry redo would take (meaningful while canRedo()). */
    const HistoryEntry& redoEntry() const { return entries[(size_t) write]; }

    /** Appends a copy of the entry at `write`, discarding every redoable entry. */
    void push (const HistoryEntry& entry, juce::uint32 now);
    /** Removes the newest entry; nothing when the ring holds none. */
    void pop();
    /** Empties the ring and puts the given entries at its front, oldest first. */
    void reset (const std::vector<HistoryEntry>& kept, juce::uint32 now);

    std::vector<HistoryEntry> entries;
    int parameterCount = 0;
    int oldest = 0;   ///< the oldest entry still undoable
    int write = 0;    ///< one past the newest undoable entry
    int top = 0;      ///< one past the newest redoable entry
};
