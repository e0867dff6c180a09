#include "gui/lookandfeel/LookAndFeelSmallSlider.h"

LookAndFeelSmallSlider::LookAndFeelSmallSlider() = default;
