#include "gui/lookandfeel/LookAndFeelGold.h"
#include "gui/lookandfeel/ColourTables.h"

LookAndFeelGold::LookAndFeelGold()
{
    applyColourTable (*this, ColourTable::custom);
}
