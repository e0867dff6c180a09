#pragma once

namespace vantel
{
/** Two-lane first-order low-pass through which a module's input gains glide (2 Hz at the chain
    rate), so that a gain change does not step. Lane 0 carries the left or mid gain, lane 1 the
    right or side gain. A new record passes the targets straight through (b0 1, the rest 0). */
struct GainSmoother
{
    double b0 = 1.0;
    double b1 = 0.0;
    double a1 = 0.0;  // feedback coefficient, added
    double previousInput[2] {};
    double previousOutput[2] {};

    /** Designs the 2 Hz low-pass for the chain rate; the state is kept. */
    void prepare (double rate) noexcept;

    /** Sets the state to the steady state for the targets, so that no glide follows. */
    void settle (double target0, double target1) noexcept;

    /** Feeds one frame's targets and writes the smoothed gains of both lanes to out. */
    void step (double target0, double target1, double out[2]) noexcept
    {
        const double targets[2] = { target0, target1 };
        for (int lane = 0; lane < 2; ++lane)
        {
            const double y = next (lane, targets[lane]);
            previousInput[lane] = targets[lane];
            previousOutput[lane] = y;
            out[lane] = y;
        }
    }

    /** True when the glide has arrived: the last inputs are the targets and a step would put out
        the last outputs again, bit for bit. Every further step with these targets then leaves
        the state as it is and puts out `previousOutput`, so a block needs no steps. */
    bool holds (double target0, double target1) const noexcept;

private:
    double next (int lane, double target) const noexcept
    {
        return b0 * target + b1 * previousInput[lane] + a1 * previousOutput[lane];
    }
};
} // namespace vantel
