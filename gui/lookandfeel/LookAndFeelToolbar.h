#pragma once

#include "gui/lookandfeel/ScalableLookAndFeel.h"

/** The look of the editor's toolbar and tooltips: bevelled button faces, the preset box and its
    list, tooltips below and right of the mouse. */
class LookAndFeelToolbar : public juce::ScalableLookAndFeel
{
public:
    LookAndFeelToolbar();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelToolbar)
};
