/*
 * Each sample moves the follower state toward the input by the release step, plus an onset-shaped
 * attack term on rises, and the block then goes through the smoothing biquad. Every coefficient
 * starts at zero, and with them at zero the state never moves. setOnset and setTimes must
 * therefore both run before process.
 */
#include "dsp/modules/EnvelopeFollower.h"

#include "dsp/modules/CompressorDesign.h"

namespace vantel
{
namespace
{
// Onset blend width and the stored polynomial coefficients a_n / T^(n-1).
constexpr double defaultOnsetThreshold = 0.025;
constexpr double onsetCoefficients[8] = { 4.2172415999999976e16,   -1.0496245759999996e19,
                                          1.1335945420799993e21,   -6.870269951999996e22,
                                          2.5190989823999984e24,   -5.5807731302399966e25,
                                          6.909528637439995e26,    -3.6850819399679967e27 };
} // namespace

void EnvelopeFollower::setOnset() noexcept
{
    onsetThreshold = defaultOnsetThreshold;
    onset9 = onsetCoefficients[0];
    onset10 = onsetCoefficients[1];
    onset11 = onsetCoefficients[2];
    onset12 = onsetCoefficients[3];
    onset13 = onsetCoefficients[4];
    onset14 = onsetCoefficients[5];
    onset15 = onsetCoefficients[6];
    onset16 = onsetCoefficients[7];
}

void EnvelopeFollower::setTimes (double attackSeconds, double releaseSeconds, double sampleRate) noexcept
{
    // The argument is the reciprocal of the time in samples: 0.1 s at 44100 Hz passes 1/4410.
    attackCoefficient = compressor_design::followerCoefficient (1.0 / (attackSeconds * sampleRate));
    releaseCoefficient = compressor_design::followerCoefficient (1.0 / (releaseSeconds * sampleRate));
}

double EnvelopeFollower::onset (double d) const noexcept
{
    // A fall gets no attack term, so only the release step acts on it.
    if (d < 0.0)
        return 0.0;
    if (d > onsetThreshold)
        return d;
    // d^9 takes three multiplications, and the remaining factor is evaluated by Horner's rule in
    // d.
    const double d2 = d * d;
    const double d4 = d2 * d2;
    const double d9 = d4 * d4 * d;
    const double poly = onset9
                      + d * (onset10 + d * (onset11 + d * (onset12 + d * (onset13 + d * (onset14 + d * (onset15 + d * onset16))))));
    return d9 * poly;
}

double EnvelopeFollower::step (double input, double stepSize) noexcept
{
    const double d = input - value;
    // Above the threshold a rise moves the state by stepSize * d + attackCoefficient * d.
    value = value + stepSize * d + attackCoefficient * onset (d);
    return value;
}

void EnvelopeFollower::process (double* values, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        values[i] = step (values[i], releaseCoefficient);
    smoothing.processInPlace (values, n);
}

void EnvelopeFollower::resetTo (double restValue) noexcept
{
    value = restValue;
    // dcGain is the biquad's gain at 0 Hz. Seeding y1 and y2 with restValue times it lets a
    // constant input of restValue pass without a transient.
    const double dcGain = (smoothing.b0 + smoothing.b1 + smoothing.b2) / (1.0 - smoothing.c1 - smoothing.c2);
    smoothing.x1 = smoothing.x2 = restValue;
    smoothing.y1 = smoothing.y2 = restValue * dcGain;
}
} // namespace vantel
