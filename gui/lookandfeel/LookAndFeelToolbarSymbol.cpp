#include "gui/lookandfeel/LookAndFeelToolbarSymbol.h"

LookAndFeelToolbarSymbol::LookAndFeelToolbarSymbol() = default;
