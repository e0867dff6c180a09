#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The modifier that asks a control for its alternative behaviour (a context menu, snapping a drag
    to fixed points): the right button, or the Control key on every platform. JUCE counts Control
    as a popup-menu click on macOS only, so a Linux or Windows user would otherwise lose the
    Control gesture.
*/
inline bool hasPopupMenuModifier (const juce::ModifierKeys& mods) noexcept
{
    return mods.isRightButtonDown() || mods.isCtrlDown();
}

/** True when the component and every parent of it are enabled: the test every control makes
    before it acts on a drag or a wheel movement. */
inline bool isEnabledWithParents (const juce::Component& component) noexcept
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (! c->isEnabled())
            return false;
    return true;
}
