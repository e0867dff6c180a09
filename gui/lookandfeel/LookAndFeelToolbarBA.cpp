#include "gui/lookandfeel/LookAndFeelToolbarBA.h"

LookAndFeelToolbarBA::LookAndFeelToolbarBA() = default;
