#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The eight colour tables of the editor's looks. Each is an ordered list of (colour id, ARGB)
    pairs; a look's constructor applies its base's tables and then its own, so a later table wins
    for the ids it lists and earlier values survive for the ids it leaves out. Ids are JUCE 7's
    enumerators: the keyboard's up/down button colours live on `KeyboardComponentBase` there.
*/
enum class ColourTable
{
    custom,
    overlay,
    textEditor,
    bubbleTextEditor,
    overlayCheckbox,
    contextMenu,
    overlayButton,
    toolbar
};

struct ColourPair
{
    int colourId;
    juce::uint32 argb;
};

/** The pairs of one table, in table order. */
std::vector<ColourPair> colourTablePairs (ColourTable table);

/** Sets every pair of the table on the look, in table order. */
void applyColourTable (juce::LookAndFeel& look, ColourTable table);
