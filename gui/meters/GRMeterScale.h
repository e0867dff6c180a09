#pragma once

#include "gui/meters/ScalableView.h"

/** The scale beside a gain-reduction meter; the owner keeps its range on the meter's. */
class GRMeterScale : public ScalableView
{
public:
    GRMeterScale() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GRMeterScale)
};
