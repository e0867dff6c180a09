/*
 * Designs linear-phase windowed-sinc low-pass kernels. designKept samples the ideal sinc at a
 * spacing set by the divisor and multiplies it by a window from sincWindowValue. It then drops
 * trim taps from each end and divides by the sum of the rest. The three public designers all go
 * through it, differing only in output precision and fixed arguments, and each returns a new array
 * the caller frees with delete[].
 */
#include "dsp/core/FirDesign.h"

#include "dsp/core/EngineConstants.h"

#include <cmath>
#include <memory>

namespace vantel
{
namespace
{
// Multiples of pi as the window sums use them (u is multiplied by these constants).
constexpr double twoPi = 2.0 * pi;
constexpr double fourPi = 4.0 * pi;
constexpr double sixPi = 6.0 * pi;
constexpr double eightPi = 8.0 * pi;
constexpr double tenPi = 10.0 * pi;
constexpr double twelvePi = 12.0 * pi;

// Four-term Blackman-Harris coefficients.
constexpr double bh4[] = { 0.358750287312166, 0.4882901074726, 0.141279712970519, 0.011679892244715 };
// Seven-term Blackman-Harris coefficients.
constexpr double bh7[] = { 0.2712203605850388, 0.4334446123274422, 0.2180041228929303,
                           0.06578534329560609, 0.01076186730534183, 0.0007700127105808265,
                           0.00001368088305992921 };

// Ideal low-pass times window, trimmed and normalised, in a new double array of
// length − 2·trim taps.
std::unique_ptr<double[]> designKept (uint32_t length, SincWindow window, uint32_t trim, double divisor)
{
    std::unique_ptr<double[]> work (new double[length]());
    const double centre = static_cast<double> (length - 1) * 0.5;
    const double halfDivisor = divisor * 0.5;
    for (uint32_t i = 0; i < length; ++i)
    {
        // t counts sinc periods from the centre: with length 9 and divisor 4, centre is 4 and
        // halfDivisor 2, so tap 6 gives t = 1 (a zero) and tap 5 gives t = 0.5, sin(pi/2)/(pi/2) ≈
        // 0.637.
        const double t = (static_cast<double> (i) - centre) / halfDivisor;
        double tap;
        if (t == 0.0)
            tap = 1.0;
        else if (t == std::floor (t))
            tap = 0.0;  // an exact zero crossing of the sinc, not a rounding residue
        else
        {
            const double x = t * pi;
            tap = std::sin (x) / x;
        }
        // The window spans the full designed length before trimming, so trimming cuts the windowed
        // kernel rather than reshaping the window.
        work[i] = tap * sincWindowValue (window, static_cast<double> (i) / static_cast<double> (length - 1));
    }

    // Normalising over the kept taps alone gives the trimmed kernel itself a DC gain of 1.
    const uint32_t kept = length - 2 * trim;
    std::unique_ptr<double[]> taps (new double[kept]);
    double sum = 0.0;
    for (uint32_t i = 0; i < kept; ++i)
        sum += work[trim + i];
    for (uint32_t i = 0; i < kept; ++i)
        taps[i] = work[trim + i] / sum;
    return taps;
}
} // namespace

double sincWindowValue (SincWindow window, double u) noexcept
{
    switch (window)
    {
        // Each Blackman-Harris sum alternates sign term by term, a0 − a1 cos 2πu + a2 cos 4πu − …;
        // at u = 0.5 every term adds, giving the window's peak.
        case SincWindow::BlackmanHarris4:
        {
            double w = -bh4[1] * std::cos (u * twoPi) + bh4[0];
            w += bh4[2] * std::cos (u * fourPi);
            w -= bh4[3] * std::cos (u * sixPi);
            return w;
        }
        case SincWindow::BlackmanHarris7:
        {
            double w = -bh7[1] * std::cos (u * twoPi) + bh7[0];
            w += bh7[2] * std::cos (u * fourPi);
            w -= bh7[3] * std::cos (u * sixPi);
            w += bh7[4] * std::cos (u * eightPi);
            w -= bh7[5] * std::cos (u * tenPi);
            w += bh7[6] * std::cos (u * twelvePi);
            return w;
        }
        case SincWindow::Hann:
            return 0.5 * (1.0 - std::cos (u * twoPi));
        case SincWindow::Lanczos:
        {
            // v runs from −pi at u = 0 through 0 at the middle to pi at u = 1, so the window is 1
            // at the centre and near 0 at both ends.
            const double v = (2.0 * u - 1.0) * pi;
            return v == 0.0 ? 1.0 : std::sin (v) / v;
        }
        case SincWindow::Rectangular:
        default:
            return 1.0;
    }
}

float* designWindowedSincFir (uint32_t length, SincWindow window, uint32_t trim, double divisor)
{
    const auto taps = designKept (length, window, trim, divisor);
    const uint32_t kept = length - 2 * trim;
    float* out = new float[kept];
    for (uint32_t i = 0; i < kept; ++i)
        out[i] = static_cast<float> (taps[i]);
    return out;
}

double* designWindowedSincKernel (uint32_t length, SincWindow window, uint32_t trim, double divisor)
{
    return designKept (length, window, trim, divisor).release();
}

double* designBlackmanHarrisSincKernel (uint32_t length, double divisor)
{
    return designWindowedSincKernel (length, SincWindow::BlackmanHarris7, 0, divisor);
}
} // namespace vantel
