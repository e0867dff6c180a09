#pragma once

#include "gui/lookandfeel/ScalableLookAndFeel.h"

/** The settings dialog's product-name label: large engraved SemiBold text. */
class LookAndFeelBigLabel : public juce::ScalableLookAndFeel
{
public:
    LookAndFeelBigLabel();

    void drawLabel (juce::Graphics&, juce::Label&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelBigLabel)
};
