/*
 * Tests behaviour shared by the scalable component, view, button and label: setScale lays out once
 * on a changed scale and not at all on an equal one. It also tests the view's inner area and click
 * pass-through, and uiscale's image pick and rounding. CountingLayout wraps a base to count
 * resized calls, and checkScaleSteps runs the scaleSteps table against each type.
 */
#include "gui/meters/ScalableView.h"
#include "gui/widgets/ScalableButton.h"
#include "gui/widgets/ScalableLabel.h"
#include "gui/widgets/UiScale.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    /** Counts the layouts the scale change asks for. */
    template <typename Base>
    struct CountingLayout : Base
    {
        void resized() override
        {
            // The base's layout still runs before the count, so the scaling under test is
            // unchanged.
            Base::resized();
            ++layouts;
        }

        void paintButton (juce::Graphics&, bool, bool) {}
        int layouts = 0;
    };

    struct CountingButton : ScalableButton
    {
        void resized() override { ++layouts; }
        void paintButton (juce::Graphics&, bool, bool) override {}
        int layouts = 0;
    };

    struct ScaleStep
    {
        float from, to;
        int layouts;
    };

    // An equal scale asks for no layout, and any other change asks for one, including a NaN, which
    // compares unequal to every scale.
    const ScaleStep scaleSteps[] = {
        { 1.25f, 1.25f, 0 },
        { 1.0f, 1.25f, 1 },
        { 1.25f, 1.5f, 1 },
        { 1.5f, 1.0f, 1 },
        { 1.0f, 1.1f, 1 },
        { 1.0f, std::numeric_limits<float>::quiet_NaN(), 1 },
    };

    template <typename Component>
    void checkScaleSteps (const char* kind)
    {
        for (const auto& step : scaleSteps)
        {
            Component c;
            // The start scale is written directly so that setting it doesn't count as a layout.
            c.scale = step.from;
            c.setScale (step.to);
            EXPECT_EQ (c.layouts, step.layouts) << kind << " " << step.from << " -> " << step.to;
            EXPECT_EQ (c.layoutDirty, step.layouts > 0) << kind;

            // step.to == step.to is false only for NaN, so the stored scale is checked only for
            // real numbers.
            if (step.layouts > 0 && step.to == step.to)
            {
                EXPECT_EQ (c.scale, step.to) << kind;
            }
        }
    }
}

TEST (ScalableComponentsTest, AScaleChangeLaysOutOnceAndAnEqualScaleNotAtAll)
{
    checkScaleSteps<CountingLayout<ScalableComp>> ("component");
    checkScaleSteps<CountingLayout<ScalableView>> ("view");
    checkScaleSteps<CountingButton> ("button");
    checkScaleSteps<CountingLayout<ScalableLabel>> ("label");

    // Once the scale is a NaN, setting a NaN again still counts as a change.
    CountingLayout<ScalableComp> c;
    c.setScale (std::numeric_limits<float>::quiet_NaN());
    c.setScale (std::numeric_limits<float>::quiet_NaN());
    // NaN never equals NaN, so both calls count as changes.
    EXPECT_EQ (c.layouts, 2);
}

TEST (ScalableComponentsTest, ViewInnerAreaIsTheBoundsLessTheInsets)
{
    ScalableView view;
    EXPECT_EQ (view.minDb, -40.0f);
    EXPECT_EQ (view.maxDb, 0.0f);
    EXPECT_TRUE (view.innerArea.isEmpty());

    view.insetLeft = 2.0f;
    view.insetTop = 5.0f;
    view.insetRight = 3.0f;
    view.insetBottom = 7.0f;
    view.setSize (60, 101);
    // 60 × 101 less the insets: width 60 − 2 − 3 = 55, height 101 − 5 − 7 = 89, placed at (2, 5).
    EXPECT_EQ (view.innerArea, juce::Rectangle<float> (2.0f, 5.0f, 55.0f, 89.0f));

    // Views let every click through to the component behind them.
    bool self = true, children = true;
    view.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

TEST (ScalableComponentsTest, ImagesArePickedByTheExactScale)
{
    struct Case { float scale; int picked; };

    // Only exactly 1.0, 1.25 or 1.5 picks its own image; anything else, even 1.2500001, falls back
    // to the 100 image.
    for (const auto& c : { Case { 1.0f, 100 }, Case { 1.25f, 125 }, Case { 1.5f, 150 },
                           Case { 1.2500001f, 100 }, Case { 1.49f, 100 }, Case { 2.0f, 100 },
                           Case { 0.0f, 100 }, Case { std::numeric_limits<float>::quiet_NaN(), 100 } })
        EXPECT_EQ (uiscale::pick (c.scale, 100, 125, 150), c.picked) << c.scale;
}

TEST (ScalableComponentsTest, SizesForScaleOneRoundHalfUp)
{
    struct Case { float size, scale; int rounded; };

    // Half up: 610 × 1.25 = 762.5 gives 763, 21 × 1.5 = 31.5 gives 32, and −21 × 1.25 = −26.25
    // gives −26.
    for (const auto& c : { Case { 610.0f, 1.25f, 763 }, Case { 610.0f, 1.5f, 915 }, Case { 5.0f, 1.25f, 6 },
                           Case { 10.0f, 1.25f, 13 }, Case { 21.0f, 1.5f, 32 }, Case { -21.0f, 1.25f, -26 } })
        EXPECT_EQ (uiscale::rounded (c.size, c.scale), c.rounded) << c.size << " x " << c.scale;
}
