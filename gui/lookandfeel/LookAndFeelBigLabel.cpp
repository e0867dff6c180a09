/*
 * The large label look draws engraved SemiBold text at 24 px times the look's scale.
 */
#include "gui/lookandfeel/LookAndFeelBigLabel.h"

LookAndFeelBigLabel::LookAndFeelBigLabel() = default;

#include "gui/lookandfeel/EngravedText.h"
#include "gui/widgets/SharedFonts.h"

void LookAndFeelBigLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    orvane::drawEngravedLabel (g, label, getSemiBoldFont (24.0f * scale), juce::Colour (0xff111111));
}
