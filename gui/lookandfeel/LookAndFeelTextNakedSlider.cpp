#include "gui/lookandfeel/LookAndFeelTextNakedSlider.h"

LookAndFeelTextNakedSlider::LookAndFeelTextNakedSlider() = default;
