#pragma once

#include "gui/lookandfeel/ScalableLookAndFeel.h"

/** The main look of the product editor: toggle buttons and value labels on pre-drawn dark faces,
    knobs by the shared knob painter, dark popup menus. */
class LookAndFeelCustom : public juce::ScalableLookAndFeel
{
public:
    LookAndFeelCustom();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelCustom)
};
