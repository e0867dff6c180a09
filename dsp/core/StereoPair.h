#pragma once

namespace vantel
{
/** A left/right pair of values, as the stereo delay rings and two-lane filters return them. */
struct StereoPair
{
    double left;
    double right;
};
} // namespace vantel
