#pragma once

#include "framework/params/HistoryEntry.h"
#include "framework/params/ParamManager.h"

/**
    The A and B records of the parameter manager as the user compares them: selecting one, copying
    one over the other, and what an undo of a copy needs (the state a copy overwrites, and putting
    it back).

    The live parameters always stand for the active record. While A/B is linked every capture of
    the live state writes both records; the first copy ends the link for good.

    It takes no lock, keeps no flags and records no undo: the state controller does all three
    around these calls.
*/
class ABComparison
{
public:
    explicit ABComparison (ParamManager& manager);

    /** Captures the live state into the record being left and applies the chosen one
        (0 A, 1 B). */
    void select (juce::uint8 record);

    /** Copies A to B (or B to A), applying the copy in full when its target is the active record,
        and ends the link. */
    void copy (bool aToB);

    /** An entry of the copy's kind holding the link mark and, when not linked, the values and
        extra attributes that the copy would overwrite. Not stamped. */
    HistoryEntry captureBeforeCopy (bool aToB) const;

    /** Puts back what a copy entry holds: the link mark and, when not linked, the overwritten
        record. True when that record is the active one: its values then belong to the live
        parameters, which the caller sets. */
    bool restoreBeforeCopy (const HistoryEntry& entry);

private:
    ParamManager& params;
};
