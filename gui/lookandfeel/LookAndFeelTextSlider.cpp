#include "gui/lookandfeel/LookAndFeelTextSlider.h"

LookAndFeelTextSlider::LookAndFeelTextSlider() = default;
