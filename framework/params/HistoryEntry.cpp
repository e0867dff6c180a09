/*
 * Resets an undo record to empty while keeping a given time stamp, and tests whether it restores a
 * parameter.
 */
#include "framework/params/HistoryEntry.h"

void HistoryEntry::clear (juce::uint32 now)
{
    *this = HistoryEntry();
    timeStamp = now;
}

bool HistoryEntry::coversParameter (int index) const
{
    return (kind == parameterChange && parameterIndex == index)
        || (kind == multiParameterChange && parameterValues.count (index) != 0);
}
