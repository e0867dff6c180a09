/*
 * Selects, copies and undoes copies between the parameter manager's A and B records, working
 * directly on its records, active index and link mark. A copy captures the live state first and
 * applies the copy to the live parameters only when its target is the active record.
 * captureBeforeCopy must run before copy to keep what the copy overwrites; restoreBeforeCopy puts
 * it back, or leaves it to the caller when the record is active.
 */
#include "framework/params/ABComparison.h"

#include <algorithm>

ABComparison::ABComparison (ParamManager& manager)
    : params (manager)
{
}

void ABComparison::select (juce::uint8 record)
{
    params.selectAB (record);
}

void ABComparison::copy (bool aToB)
{
    auto& source = aToB ? params.recordA : params.recordB;
    auto& target = aToB ? params.recordB : params.recordA;

    // Captured first so that the source record holds the latest live edits before it is copied.
    params.captureLiveState();
    target = source;

    // True when the target is the active record: copying A to B while B (record 1) is active gives
    // 1 == 1.
    if ((params.activeRecord == 1) == aToB)
        params.applyPresetStateInFull (target, true);

    params.abLinked = false;
}

HistoryEntry ABComparison::captureBeforeCopy (bool aToB) const
{
    HistoryEntry e;
    e.kind = aToB ? HistoryEntryKind::copyAToB : HistoryEntryKind::copyBToA;
    e.linked = params.abLinked;

    if (! e.linked)
    {
        const auto& overwritten = aToB ? params.recordB : params.recordA;
        e.values = overwritten.values;
        e.extraAttributes = overwritten.extraAttributes;
    }

    return e;
}

bool ABComparison::restoreBeforeCopy (const HistoryEntry& entry)
{
    params.abLinked = entry.linked;

    if (entry.linked)
        return false;

    const bool targetIsB = entry.kind == HistoryEntryKind::copyAToB;

    if ((params.activeRecord == 1) == targetIsB)
        return true;

    auto& record = targetIsB ? params.recordB : params.recordA;
    // Only the values both the record and the entry hold are restored; extra ones on either side
    // are left alone.
    const auto n = juce::jmin (record.count, (int) entry.values.size());

    for (int i = 0; i < n; ++i)
    {
        if (record.values[(size_t) i] != entry.values[(size_t) i])
        {
            record.values[(size_t) i] = entry.values[(size_t) i];
            // The record counts as modified only when a value actually changes.
            record.modified = true;
        }
    }

    std::fill (record.present.begin(), record.present.end(), true);
    record.extraAttributes = entry.extraAttributes;
    return false;
}
