#pragma once

#include "gui/lookandfeel/ScalableLookAndFeel.h"

/** The look of the overlays and dialogs, and the process-wide default look of an open editor:
    light push buttons, radio-style tick boxes, alert boxes, fields, tooltips and title bars. */
class LookAndFeelOverlay : public juce::ScalableLookAndFeel
{
public:
    LookAndFeelOverlay();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelOverlay)
};
