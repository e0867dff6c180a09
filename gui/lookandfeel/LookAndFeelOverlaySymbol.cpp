#include "gui/lookandfeel/LookAndFeelOverlaySymbol.h"

LookAndFeelOverlaySymbol::LookAndFeelOverlaySymbol() = default;
