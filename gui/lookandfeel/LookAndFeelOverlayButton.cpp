#include "gui/lookandfeel/LookAndFeelOverlayButton.h"
#include "gui/lookandfeel/ColourTables.h"

LookAndFeelOverlayButton::LookAndFeelOverlayButton()
{
    applyColourTable (*this, ColourTable::overlayButton);
}
