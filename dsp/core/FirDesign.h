#pragma once
#include <cstdint>

namespace vantel
{
/** Window applied to the ideal low-pass by the windowed-sinc designers; any other value gives
    the rectangular window. */
enum class SincWindow : int
{
    Rectangular = 0,
    BlackmanHarris4 = 1,
    BlackmanHarris7 = 2,
    Hann = 3,
    Lanczos = 4
};

/** The window's value at u = i / (N − 1), 0 ≤ u ≤ 1, over the whole designed length. */
double sincWindowValue (SincWindow window, double u) noexcept;

/** Linear-phase windowed-sinc low-pass of `length` taps, `trim` taps dropped from each end,
    normalised to unit DC gain, in single precision. Zero crossings fall every divisor / 2 taps,
    so the cut-off lies at 1 / divisor of the rate the kernel runs at. Returns a new array of
    length − 2·trim taps that the caller releases with delete[].
    Requires length ≥ 2, 2·trim < length, divisor > 0. */
float* designWindowedSincFir (uint32_t length, SincWindow window, uint32_t trim, double divisor);

/** The same design in double precision. */
double* designWindowedSincKernel (uint32_t length, SincWindow window, uint32_t trim, double divisor);

/** The seven-term Blackman-Harris design without trimming: the same taps as
    designWindowedSincKernel (length, SincWindow::BlackmanHarris7, 0, divisor). */
double* designBlackmanHarrisSincKernel (uint32_t length, double divisor);
} // namespace vantel
