#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

/** What an undo entry restores. */
enum HistoryEntryKind : juce::int32
{
    emptyEntry           = 0,
    parameterChange      = 1,   ///< one parameter's previous position
    presetSelection      = 2,   ///< the slot that was current
    presetValues         = 3,   ///< a preset's name, every plain value and the extra attributes
    abSelection          = 4,   ///< the A/B record that was active
    copyAToB             = 5,   ///< B before a copy A>B, or only the linked mark
    copyBToA             = 6,   ///< A before a copy B>A, or only the linked mark
    presetRename         = 7,   ///< the preset's previous name
    multiParameterChange = 8    ///< several parameters' previous positions
};

/** One record of the undo ring. Which fields an entry uses depends on its kind. */
struct HistoryEntry
{
    /** Empties every field; the entry becomes kind emptyEntry with the given time stamp. */
    void clear (juce::uint32 now);

    /** True when the entry restores parameter index i (a parameter change of i, or a
        multi-parameter change holding i). */
    bool coversParameter (int index) const;

    juce::String text;                                   ///< presetValues: the preset name; presetRename: the old name
    juce::int32 parameterIndex = 0;                      ///< parameterChange
    float oldValue = 0.0f;                               ///< parameterChange: normalised 0..1
    std::vector<double> values;                          ///< presetValues, copyAToB, copyBToA: plain values
    juce::int32 slot = 0;                                ///< presetSelection: the slot that was current
    juce::uint8 abIndex = 0;                             ///< abSelection: 0 A, 1 B
    bool linked = false;                                 ///< copyAToB, copyBToA: A/B was linked
    std::map<juce::int32, float> parameterValues;        ///< multiParameterChange: index -> normalised value
    std::map<juce::String, juce::String> extraAttributes;  ///< presetValues, copyAToB, copyBToA
    HistoryEntryKind kind = emptyEntry;
    juce::uint32 timeStamp = 0;                          ///< milliseconds of the monotonic counter
};
