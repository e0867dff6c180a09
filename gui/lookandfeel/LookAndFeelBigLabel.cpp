#include "gui/lookandfeel/LookAndFeelBigLabel.h"

LookAndFeelBigLabel::LookAndFeelBigLabel() = default;
