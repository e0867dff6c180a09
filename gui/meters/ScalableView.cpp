/*
 * Keeps the inner area of the dB axis equal to the bounds less the insets, and lets clicks pass
 * through.
 */
#include "gui/meters/ScalableView.h"

ScalableView::ScalableView()
{
    setInterceptsMouseClicks (false, false);
}

void ScalableView::resized()
{
    updateInnerArea();
}

void ScalableView::updateInnerArea()
{
    innerArea = { insetLeft, insetTop,
                  (float) getWidth() - insetLeft - insetRight,
                  (float) getHeight() - insetTop - insetBottom };
}
