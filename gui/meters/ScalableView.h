#pragma once

#include "gui/meters/ScalableComp.h"

/**
    A scalable component with a vertical value axis in decibels: the range shown from the bottom
    (`minDb`) to the top (`maxDb`) of an inner area that lies inside the bounds by the insets.
    Scales and meters stand on it. It lets every mouse click through, for itself and its
    children, to the component behind it.
*/
class ScalableView : public ScalableComp
{
public:
    ScalableView();

    /** `innerArea` = the bounds less the insets. */
    void resized() override;

    float insetLeft = 0.0f, insetTop = 0.0f, insetRight = 0.0f, insetBottom = 0.0f;

    /** The values at the bottom and the top of the inner area, and their span (always
        `maxDb` − `minDb`; owners assign the three together). */
    float minDb = -40.0f, maxDb = 0.0f, range = 40.0f;

    juce::Rectangle<float> innerArea;

protected:
    void updateInnerArea();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScalableView)
};
