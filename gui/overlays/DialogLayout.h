#pragma once

#include "gui/overlays/WindowOverlay.h"

/** Placements shared by the small preset and instance dialogs, in the overlay's coordinates. */
namespace DialogLayout
{
    /** The name field of the name dialogs. */
    inline juce::Rectangle<int> nameField (const WindowOverlay& o)
    {
        const int t = o.scaled (14.0f);
        return { o.getWidth() - t - o.scaled (232.0f), o.scaled (66.0f), o.scaled (230.0f), o.scaled (20.0f) };
    }

    /** The label before the name field. */
    inline juce::Rectangle<int> nameLabel (const WindowOverlay& o)
    {
        return { o.scaled (14.0f), o.scaled (67.0f), o.scaled (110.0f), o.scaled (21.0f) };
    }

    /** The wide confirm button of the name dialogs and the overwrite-default dialog. */
    inline juce::Rectangle<int> wideConfirm (const WindowOverlay& o)
    {
        const int t = o.scaled (14.0f);
        return { o.getWidth() - t - o.scaled (120.0f), o.getHeight() - o.scaled (13.0f) - o.scaled (25.0f),
                 o.scaled (120.0f), o.scaled (26.0f) };
    }

    /** The confirm button of the revert and delete dialogs (it reaches a little into the margin). */
    inline juce::Rectangle<int> shortConfirm (const WindowOverlay& o)
    {
        const int t = o.scaled (14.0f);
        return { o.getWidth() - t - o.scaled (105.0f), o.getHeight() - t - o.scaled (23.0f),
                 o.scaled (110.0f), o.scaled (26.0f) };
    }

    /** The cancel button left of a confirm button. */
    inline juce::Rectangle<int> cancelBeside (const WindowOverlay& o, juce::Rectangle<int> confirm)
    {
        return { confirm.getX() - o.scaled (2.0f) - o.scaled (80.0f), confirm.getY(), o.scaled (80.0f), o.scaled (26.0f) };
    }

    /** The message's baseline in every dialog but the delete dialog. */
    inline int messageBaseline (const WindowOverlay& o) { return o.scaled (30.0f); }

    /** The characters a name may hold, and how many. */
    inline constexpr const char* nameCharacters = "1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ()-+,";
    inline constexpr int maxNameLength = 32;

    /** True when the name could have been typed into a name field: only allowed characters, and
        not too many of them. */
    inline bool isTypeableName (const juce::String& name)
    {
        return name.length() <= maxNameLength && name.containsOnly (nameCharacters);
    }

    /** Sets up a name field: one line, restricted input, keyboard focus. */
    inline void setUpNameField (juce::TextEditor& field)
    {
        field.setMultiLine (false);
        field.setInputRestrictions (maxNameLength, nameCharacters);
        field.setWantsKeyboardFocus (true);
    }
}
