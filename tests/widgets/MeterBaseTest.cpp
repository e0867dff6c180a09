/*
 * Tests `MeterBase`'s per-element value store, its peak hold and its layout, through
 * `CountingMeter`, which counts each `valuesChanged` call. `setValue` takes the element index
 * first and the value second, and a compile-time check makes the swapped order fail.
 * `updatePeakHold` raises each peak to its value at once; after `holdTime` updates without a rise,
 * it lowers the peak by 0.075 per update down to the value.
 */
#include "gui/meters/MeterBase.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

namespace
{
    // The specialisation is chosen only when `setValue (-12.5f, 1)` is well-formed. Since float
    // and int convert into each other implicitly, the assertion holds only if `MeterBase`'s own
    // declarations reject that call.
    template <typename Meter, typename = void>
    struct TakesValueThenIndex : std::false_type {};

    template <typename Meter>
    struct TakesValueThenIndex<Meter, std::void_t<decltype (std::declval<Meter&>().setValue (-12.5f, 1))>> : std::true_type {};

    // Value and index swapped would both convert silently: such a call must not compile.
    static_assert (! TakesValueThenIndex<MeterBase>::value, "setValue takes the index first");

    // `notifications` counts every `valuesChanged` call, whether caused by values, peaks or
    // layout.
    struct CountingMeter : MeterBase
    {
        void valuesChanged() override { ++notifications; }
        int notifications = 0;
    };

    // Copies the `juce::Array` into a `std::vector` so that `EXPECT_EQ` compares and prints it
    // element by element.
    std::vector<float> asVector (const juce::Array<float>& a)
    {
        return { a.begin(), a.end() };
    }
}

// Only a real change notifies. Writing 0 to the missing element 1 changes nothing, so the array
// stays at size 1. A negative index is dropped.
TEST (MeterBaseTest, SetValueNotifiesOnlyForChanges)
{
    CountingMeter meter;
    meter.setValue (0, -12.0f);
    meter.setValue (0, -12.0f);
    EXPECT_EQ (meter.notifications, 1) << "the same value twice notifies once";

    meter.setValue (1, 0.0f);
    EXPECT_EQ (meter.notifications, 1) << "a missing element reads as 0: pushing 0 changes nothing";
    EXPECT_EQ (meter.values.size(), 1);

    meter.setValue (-1, 5.0f);
    EXPECT_EQ (meter.notifications, 1) << "negative indices are ignored";

    meter.setValue (0, -6.0f);
    EXPECT_EQ (meter.notifications, 2);
    EXPECT_EQ (asVector (meter.values), (std::vector<float> { -6.0f }));
}

TEST (MeterBaseTest, AnElementBeyondTheEndKeepsItsIndex)
{
    // Index 3 on an empty meter is element 3, with zeros before it.
    CountingMeter meter;
    meter.setValue (3, 2.5f);
    EXPECT_EQ (meter.notifications, 1);
    EXPECT_EQ (asVector (meter.values), (std::vector<float> { 0.0f, 0.0f, 0.0f, 2.5f }));
}

// Right values 1, 3, 2 leave a peak of 3, set on the second update. The third update, with 2 below
// the peak, counts one held update. Element 0 gets peak 0 even when its value is -5, because the
// peaks array is padded up to element 1.
TEST (MeterBaseTest, OnlyTheRightChannelReducing)
{
    // A stereo gain-reduction meter whose left channel never reduces: the right channel's
    // values and peaks stay in element 1 and the left channel shows nothing.
    CountingMeter meter;

    for (float right : { 1.0f, 3.0f, 2.0f })
    {
        meter.setValue (0, 0.0f);
        meter.setValue (1, right);
        meter.updatePeakHold();
    }

    EXPECT_EQ (asVector (meter.values), (std::vector<float> { 0.0f, 2.0f }));
    EXPECT_EQ (asVector (meter.peaks), (std::vector<float> { 0.0f, 3.0f }));
    EXPECT_EQ (meter.holdCounters[1], 1);

    // A left channel below zero (it creates no peak) does not move the right one's peak either.
    CountingMeter signedMeter;
    signedMeter.setValue (0, -5.0f);
    signedMeter.setValue (1, 3.0f);
    signedMeter.updatePeakHold();
    EXPECT_EQ (asVector (signedMeter.peaks), (std::vector<float> { 0.0f, 3.0f }));
}

// Held for 100 updates, the peak falls 0.075 per update from the 101st. Update 233 gives 10 - 133
// × 0.075 = 0.025, and update 234 stops at the value 0. Updates 101 to 234 each moved the peak:
// 134 notifications.
TEST (MeterBaseTest, PeakHoldsForAHundredUpdatesThenFallsBy0075)
{
    CountingMeter meter;
    meter.setValue (0, 10.0f);
    meter.updatePeakHold();
    EXPECT_EQ (meter.peaks[0], 10.0f);

    meter.setValue (0, 0.0f);
    meter.notifications = 0;

    struct Expected { int update; float peak; };
    const Expected checkpoints[] = { { 1, 10.0f }, { 100, 10.0f }, { 101, 9.925f }, { 102, 9.85f },
                                     { 233, 0.025f }, { 234, 0.0f }, { 300, 0.0f } };

    int update = 0;

    for (const auto& c : checkpoints)
    {
        while (update < c.update)
        {
            meter.updatePeakHold();
            ++update;
        }

        EXPECT_NEAR (meter.peaks[0], c.peak, 1.0e-4f) << "update " << c.update << " after the drop";
    }

    EXPECT_EQ (meter.peaks[0], 0.0f) << "the fall stops at the value";
    EXPECT_EQ (meter.notifications, 134) << "one notification per update that moved the peak";
}

// With `holdTime` 0 the fall starts on the next update and stops at 0.96 rather than dropping the
// full 0.075. A higher value lifts the peak at once and resets its counter.
TEST (MeterBaseTest, PeakFallStopsAtTheCurrentValueAndRisesAtOnce)
{
    CountingMeter meter;
    meter.holdTime = 0;
    meter.setValue (0, 1.0f);
    meter.updatePeakHold();
    meter.setValue (0, 0.96f);
    meter.updatePeakHold();
    EXPECT_FLOAT_EQ (meter.peaks[0], 0.96f) << "falls by less than 0.075 when the value is closer";

    meter.setValue (0, 4.0f);
    meter.updatePeakHold();
    EXPECT_EQ (meter.peaks[0], 4.0f);
    EXPECT_EQ (meter.holdCounters[0], 0);
}

// A value of -3 creates no peak at all. A peak of 0 then stays at 0 through 300 updates with no
// notification.
TEST (MeterBaseTest, PeaksAtOrBelowZeroNeverFall)
{
    CountingMeter meter;
    meter.updatePeakHold();
    EXPECT_EQ (meter.notifications, 0) << "a meter without elements does nothing";

    meter.setValue (0, -3.0f);
    meter.notifications = 0;

    for (int i = 0; i < 300; ++i)
        meter.updatePeakHold();

    EXPECT_TRUE (meter.peaks.isEmpty()) << "a value below 0 creates no peak";
    EXPECT_EQ (meter.notifications, 0);

    meter.setValue (0, 0.0f);
    meter.updatePeakHold();
    meter.setValue (0, -3.0f);
    meter.notifications = 0;

    for (int i = 0; i < 300; ++i)
        meter.updatePeakHold();

    EXPECT_EQ (meter.peaks[0], 0.0f);
    EXPECT_EQ (meter.notifications, 0);
}

TEST (MeterBaseTest, ResizeComputesTheInnerAreaThenNotifies)
{
    CountingMeter meter;
    meter.insetTop = 5.0f;
    meter.insetBottom = 5.0f;
    // The inner area is the bounds minus the insets: y 5 and height 101 - 5 - 5 = 91. Setting the
    // bounds notifies once.
    meter.setBounds (0, 0, 60, 101);
    EXPECT_EQ (meter.innerArea, juce::Rectangle<float> (0.0f, 5.0f, 60.0f, 91.0f));
    EXPECT_EQ (meter.notifications, 1);

    meter.setScale (1.25f);
    EXPECT_EQ (meter.notifications, 2) << "a scale change lays the meter out, which notifies";
}
