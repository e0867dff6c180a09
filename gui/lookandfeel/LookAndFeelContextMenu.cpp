#include "gui/lookandfeel/LookAndFeelContextMenu.h"
#include "gui/lookandfeel/ColourTables.h"

LookAndFeelContextMenu::LookAndFeelContextMenu()
{
    applyColourTable (*this, ColourTable::contextMenu);
}

juce::Typeface::Ptr LookAndFeelContextMenu::getTypefaceForFont (const juce::Font& font)
{
    return orvane::sharedRegularTypeface (*this, font);
}
