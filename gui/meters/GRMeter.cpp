/*
 * Turns gain changes into stored reduction amounts and draws channel 0 as one bar hanging from the
 * maxDb row. setValue converts each reading, skips changes of 0.01 dB or less, and then counts
 * over-range updates against overloadReload to decide when to notify listeners. Any change to the
 * stereo flag triggers valuesChanged, which repaints the whole meter.
 */
#include "gui/meters/GRMeter.h"

#include "gui/meters/MeterDrawing.h"

GRMeter::GRMeter() = default;

float GRMeter::valueOr0 (int index) const
{
    return index < values.size() ? values.getUnchecked (index) : 0.0f;
}

float GRMeter::peakOr0 (int index) const
{
    return index < peaks.size() ? peaks.getUnchecked (index) : 0.0f;
}

void GRMeter::setValue (int channel, float value)
{
    // A gain of -3 dB with maxDb 0 gives a reduction of 3; a gain above maxDb is first cut down to
    // maxDb.
    const auto reduction = -juce::jmin (value, maxDb);
    if (std::abs (reduction - valueOr0 (channel)) > changeThreshold)
        MeterBase::setValue (channel, reduction);

    // The over-range check still runs when the new value was too small to store, and it uses the
    // value stored before.
    if (! isOverRange())
    {
        overloadCount = overloadReload;
        return;
    }

    // Within range the counter is reloaded to 25, so the first over-range update finds held = 25
    // and notifies at once. The counter then restarts at 0, and the next notice comes when held
    // reaches 25 again, 26 updates later.
    const auto held = overloadCount++;
    if (held < overloadReload)
        return;

    overloadCount = 0;
    // A listener may delete this meter; the checker stops the remaining calls if that happens.
    const juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [this] (Listener& l) { l.grMeterOverloaded (this); });
}

bool GRMeter::isOverRange() const
{
    // Element 1 counts only while the stereo flag is set.
    return valueOr0 (0) > range || (stereo && valueOr0 (1) > range);
}

void GRMeter::setStereo (bool shouldBeStereo)
{
    if (stereo == shouldBeStereo)
        return;

    stereo = shouldBeStereo;
    valuesChanged();
}

void GRMeter::addListener (Listener* listener)
{
    listeners.add (listener);
}

void GRMeter::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void GRMeter::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    // k is pixels per dB, so the bar's height is channel 0's reduction times k.
    const auto k = innerArea.getHeight() / range;
    g.setColour (colour1);
    g.fillRoundedRectangle ({ 0.0f, insetTop + maxDb * k, (float) getWidth(), valueOr0 (0) * k },
                            (float) meterdrawing::px (1.0f, scale));
}

void GRMeter::valuesChanged()
{
    repaint();
}
