/*
 * Groups the meter section's widgets as plain members that the editor owns, builds, lays out and
 * refreshes in its own steps. The two meter backgrounds and the two value-box backgrounds are
 * MeterBackground objects. The editor listens to all four, and its destructor removes itself from
 * each of them.
 */
#pragma once

#include "gui/meters/Histogram.h"
#include "gui/meters/LevelMeterComponent.h"
#include "gui/meters/LevelMeterScale.h"
#include "gui/meters/LoudnessMeter.h"
#include "gui/meters/LoudnessMeterScale.h"
#include "gui/meters/MeterBackground.h"
#include "gui/meters/ValueBoxBackground.h"
#include "gui/meters/ValueBoxEBU.h"
#include "gui/meters/ValueBoxPeak.h"
#include "gui/widgets/BetterSlider.h"
#include "gui/widgets/ComboSlider.h"
#include "product/editor/PanelWidgets.h"

/** The meter section's controls: the level and loudness meters with their scales and readouts,
    and the configuration view's selectors that take their place. */
struct MeterSectionControls
{
    juce::ToggleButton meterOnButton;
    SymbolButton meterConfigOnButton;
    juce::ImageButton meterFaceButton;
    MeterBackground levelMeterBackground, loudnessMeterBackground;
    ComboSlider peakMeterRangeCombo, ebuRangeCombo, ebuScaleCombo;
    BetterSlider ebuZeroSlider { {} };
    juce::Label peakLabel, loudnessLabel;
    LevelMeterComponent levelMeter;
    LevelMeterScale levelMeterScale;
    LoudnessMeter loudnessMeter;
    LoudnessMeterScale loudnessMeterScale;
    Histogram loudnessHistogram;
    /* A ValueBoxBackground converts to MeterBackground, so the editor handles both value boxes
       through the same listener calls as the two meter faces. */
    ValueBoxBackground peakValueBoxBackground;
    ValueBoxPeak peakValueBox;
    ValueBoxBackground loudnessValueBoxBackground;
    ValueBoxEBU loudnessValueBox;
    BigDisplayMessage bigDisplayMessage;
};
