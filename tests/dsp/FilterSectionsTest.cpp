// The three recursive sections against their difference equations, and their two-lane forms
// against two one-lane runs.
#include "dsp/core/BiquadFilter.h"
#include "dsp/core/FirstOrderSection.h"
#include "dsp/core/ThirdOrderSection.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Shared by every test; the zeros at positions 4 and 5 make the output there come from the
// section's history alone.
const std::vector<double> input { 1.0, -0.5, 0.25, 2.0, 0.0, 0.0, -1.0, 0.75, 0.3, -0.2 };

// y[n] = sum b[k] x[n-k] + sum c[k] y[n-k], written out directly on whole arrays.
std::vector<double> reference (const std::vector<double>& b, const std::vector<double>& c,
                               const std::vector<double>& x)
{
    // Feedback is added, c[k - 1] times y[n - k], and anything before the start counts as zero,
    // i.e. a section with cleared state. For b = {0.4, -0.3}, c = {0.7}: y[0] = 0.4 and y[1] = 0.4
    // * -0.5 - 0.3 * 1.0 + 0.7 * 0.4 = -0.22.
    std::vector<double> y (x.size(), 0.0);
    for (std::size_t n = 0; n < x.size(); ++n)
    {
        double acc = 0.0;
        for (std::size_t k = 0; k < b.size(); ++k)
            acc += n >= k ? b[k] * x[n - k] : 0.0;
        for (std::size_t k = 1; k <= c.size(); ++k)
            acc += n >= k ? c[k - 1] * y[n - k] : 0.0;
        y[n] = acc;
    }
    return y;
}

// Interleaves the two signals as left, right pairs; count is the number of pairs, and right must
// be at least as long as left.
vantel::SampleBlock stereoBlock (const std::vector<double>& left, const std::vector<double>& right)
{
    vantel::SampleBlock block {};
    block.count = static_cast<int32_t> (left.size());
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        block.data[2 * i] = left[i];
        block.data[2 * i + 1] = right[i];
    }
    return block;
}

// Gives the right lane a signal that differs from the left, so crossed lanes would show up.
std::vector<double> scaled (double factor)
{
    std::vector<double> out;
    for (double x : input)
        out.push_back (x * factor);
    return out;
}

template <typename Mono, typename Stereo>
void checkSection (Mono mono, Stereo stereo, const std::vector<double>& b, const std::vector<double>& c)
{
    const auto expected = reference (b, c, input);
    // A copy, so mono itself stays untouched and every later copy starts from the same state.
    Mono single = mono;
    for (std::size_t i = 0; i < input.size(); ++i)
        EXPECT_NEAR (single.process (input[i]), expected[i], 1e-12) << i;

    // Two lanes with different signals match two one-lane runs exactly.
    const auto right = scaled (-0.5);
    auto block = stereoBlock (input, right);
    // Lanes are compared with exact equality, unlike the 1e-12 tolerance against the reference.
    stereo.processInPlace (block);
    Mono leftLane = mono, rightLane = mono;
    auto l = input, r = right;
    leftLane.processInPlace (l.data(), static_cast<int> (l.size()));
    rightLane.processInPlace (r.data(), static_cast<int> (r.size()));
    for (std::size_t i = 0; i < input.size(); ++i)
    {
        EXPECT_EQ (block.data[2 * i], l[i]);
        EXPECT_EQ (block.data[2 * i + 1], r[i]);
    }
}

TEST (FilterSections, StepsFollowTheirDifferenceEquations)
{
    {
        vantel::FirstOrderSection m;
        vantel::StereoFirstOrderSection s;
        // Each coefficient is set on both forms in one statement, so the mono and stereo sections
        // run the same design.
        m.b0 = s.b0 = 0.4;
        m.b1 = s.b1 = -0.3;
        m.c1 = s.c1 = 0.7;
        checkSection (m, s, { 0.4, -0.3 }, { 0.7 });
    }
    {
        vantel::BiquadFilter m;
        vantel::StereoBiquad s;
        m.b0 = s.b0 = 0.2;
        m.b1 = s.b1 = 0.5;
        m.b2 = s.b2 = -0.1;
        m.c1 = s.c1 = 1.1;
        m.c2 = s.c2 = -0.4;
        checkSection (m, s, { 0.2, 0.5, -0.1 }, { 1.1, -0.4 });
    }
    {
        vantel::ThirdOrderSection m;
        vantel::StereoThirdOrderSection s;
        m.b0 = s.b0 = 0.1;
        m.b1 = s.b1 = 0.2;
        m.b2 = s.b2 = -0.3;
        m.b3 = s.b3 = 0.05;
        m.c1 = s.c1 = 0.6;
        m.c2 = s.c2 = -0.2;
        m.c3 = s.c3 = 0.1;
        checkSection (m, s, { 0.1, 0.2, -0.3, 0.05 }, { 0.6, -0.2, 0.1 });
    }
}

TEST (FilterSections, PassThroughBiquadIsIdentityAndFeedBlockOnlyAdvancesState)
{
    vantel::BiquadFilter f;
    f.setPassThrough();
    auto x = input;
    f.feedBlock (x.data(), static_cast<uint32_t> (x.size()));
    EXPECT_EQ (x, input);
    // feedBlock leaves the buffer as it is but keeps the last output in y1; through a pass-through
    // that is the last input, -0.2.
    EXPECT_EQ (f.y1, input.back());
    f.processInPlace (x.data(), static_cast<int> (x.size()));
    EXPECT_EQ (x, input);

    vantel::StereoBiquad s;
    s.setPassThrough();
    auto block = stereoBlock (input, scaled (2.0));
    // Only the left lane is checked against the input.
    s.processInPlace (block);
    for (std::size_t i = 0; i < input.size(); ++i)
        EXPECT_EQ (block.data[2 * i], input[i]);
}

TEST (FilterSections, ResetClearsStateAndKeepsCoefficients)
{
    vantel::BiquadFilter f;
    f.b0 = 0.5;
    f.c1 = 0.5;
    f.process (1.0);
    f.process (1.0);
    f.reset();
    // With b0 = 0.5 and c1 = 0.5, cleared state gives 0.5 * 2.0 = 1.0; the y1 of 0.75 left by the
    // two earlier steps would give 1.375.
    EXPECT_EQ (f.process (2.0), 1.0);
    EXPECT_EQ (f.c1, 0.5);
}
} // namespace
