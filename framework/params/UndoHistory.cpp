/*
 * Maintains the ring's three indices through pushes, pops and wholesale resets.
 */
#include "framework/params/UndoHistory.h"

UndoHistory::UndoHistory (int count, juce::uint32 now)
    : entries ((size_t) capacity), parameterCount (count)
{
    for (auto& e : entries)
        e.clear (now);
}

void UndoHistory::push (const HistoryEntry& entry, juce::uint32 now)
{
    top = write;
    auto& target = entries[(size_t) write];
    target.clear (now);
    target = entry;

    // Top follows write, so redo is discarded; when write reaches oldest, oldest advances so that
    // one slot stays free and the oldest entry is lost.
    write = next (write);
    top = write;

    if (write == oldest)
        oldest = next (oldest);
}

void UndoHistory::pop()
{
    if (top == oldest)
        return;

    top = previous (top);
    write = top;
}

void UndoHistory::reset (const std::vector<HistoryEntry>& kept, juce::uint32 now)
{
    for (auto& e : entries)
        e.clear (now);

    // At most capacity - 1 kept entries fit, keeping one slot free; write and top both end after
    // them.
    const auto count = juce::jmin ((int) kept.size(), capacity - 1);

    for (int i = 0; i < count; ++i)
        entries[(size_t) i] = kept[(size_t) i];

    oldest = 0;
    write = top = count;
}
