/*
 * Rounds scaled sizes half up: 13 at 1.25 gives 16.
 */
#include "gui/widgets/UiScale.h"

#include <cmath>

namespace uiscale
{
    int rounded (float size, float scale) noexcept
    {
        return (int) std::floor (size * scale + 0.5f);
    }
}
