#include "gui/lookandfeel/LookAndFeelOverlayCheckbox.h"
#include "gui/lookandfeel/ColourTables.h"

LookAndFeelOverlayCheckbox::LookAndFeelOverlayCheckbox()
{
    applyColourTable (*this, ColourTable::overlayCheckbox);
}
