#include "gui/lookandfeel/LookAndFeelNakedButton.h"
#include "gui/lookandfeel/ColourTables.h"

LookAndFeelNakedButton::LookAndFeelNakedButton()
{
    applyColourTable (*this, ColourTable::custom);
}
