#include "gui/lookandfeel/LookAndFeelCustom.h"
#include "gui/lookandfeel/ColourTables.h"

LookAndFeelCustom::LookAndFeelCustom()
{
    applyColourTable (*this, ColourTable::custom);
}

juce::Typeface::Ptr LookAndFeelCustom::getTypefaceForFont (const juce::Font& font)
{
    return orvane::sharedRegularTypeface (*this, font);
}
