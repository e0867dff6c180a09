#include "gui/lookandfeel/LookAndFeelToolbar.h"
#include "gui/lookandfeel/ColourTables.h"

LookAndFeelToolbar::LookAndFeelToolbar()
{
    applyColourTable (*this, ColourTable::toolbar);
}

juce::Typeface::Ptr LookAndFeelToolbar::getTypefaceForFont (const juce::Font& font)
{
    return orvane::sharedRegularTypeface (*this, font);
}
