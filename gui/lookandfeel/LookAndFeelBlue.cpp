#include "gui/lookandfeel/LookAndFeelBlue.h"
#include "gui/lookandfeel/ColourTables.h"

LookAndFeelBlue::LookAndFeelBlue()
{
    applyColourTable (*this, ColourTable::custom);
}
