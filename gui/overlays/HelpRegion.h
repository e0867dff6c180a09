#pragma once

#include <juce_graphics/juce_graphics.h>

/** The side of its region on which a help tip prefers to appear. Regions are registered with
    automatic, below, left or above; right arises only from the automatic choice. */
struct HelpTipPlacement
{
    enum : int
    {
        automatic = -1,
        below = 0,
        left = 1,
        above = 2,
        right = 3
    };
};

/** One area of the editor that the dynamic help explains: where it is, which entry of the help
    documents explains it, and where its tip prefers to go. */
struct HelpRegion
{
    /** In the help overlay's coordinates, which are the editor's. */
    juce::Rectangle<int> bounds;
    /** The entry's tag in a help document (a control's name), matched ignoring case. */
    juce::String id;
    /** A HelpTipPlacement. */
    int placement = HelpTipPlacement::automatic;
};
