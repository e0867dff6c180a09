#include "gui/lookandfeel/LookAndFeelToolbarAB.h"

LookAndFeelToolbarAB::LookAndFeelToolbarAB() = default;
