#include "gui/lookandfeel/LookAndFeelOverlay.h"
#include "gui/lookandfeel/ColourTables.h"

LookAndFeelOverlay::LookAndFeelOverlay()
{
    applyColourTable (*this, ColourTable::overlay);
}

juce::Typeface::Ptr LookAndFeelOverlay::getTypefaceForFont (const juce::Font& font)
{
    return orvane::sharedRegularTypeface (*this, font);
}
