#pragma once

#include "gui/lookandfeel/ScalableLookAndFeel.h"

/** The look of the right-click menus: flat captions with a one-pixel shadow, menus that follow the
    scale. */
class LookAndFeelContextMenu : public juce::ScalableLookAndFeel
{
public:
    LookAndFeelContextMenu();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelContextMenu)
};
