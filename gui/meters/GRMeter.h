#pragma once

#include "gui/meters/MeterBase.h"

/**
    A gain-reduction meter: the reduction of each channel (element 0 left or mid, element 1 right
    or side) in dB, never negative, drawn as a bar hanging from the top. When the reduction goes
    beyond the meter's range it tells its listeners at once, and again every 26th update while it
    stays there, so that the owner can switch to a larger range.
*/
class GRMeter : public MeterBase,
                public juce::ChangeBroadcaster
{
public:
    /** Told when the meter's reduction exceeds its range. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void grMeterOverloaded (GRMeter* meter) = 0;
    };

    /** Changes of this size or less are not stored: they cause no repaint. */
    static constexpr float changeThreshold = 0.01f;

    GRMeter();

    void paint (juce::Graphics& g) override;
    void valuesChanged() override;

    /** Stores the gain change of channel 0 or 1 (dB, 0 or negative while reducing) as a reduction
        amount, then runs the over-range rule. Channel c is always element c. */
    void setValue (int channel, float value);
    /** Switches between one and two channels; a change rebuilds the display. */
    void setStereo (bool shouldBeStereo);
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** True when the meter shows two channels: the flag is set and both have been stored. */
    bool isShowingStereo() const noexcept { return stereo && values.size() >= 2; }

    juce::Colour colour1 { 0xffffffff };
    juce::Colour colour2 { 0xffffffff };
    int overloadCount = 25;
    int overloadReload = 25;
    bool stereo = false;
    bool mirrored = false;
    bool reversed = false;

protected:
    float valueOr0 (int index) const;
    float peakOr0 (int index) const;

private:
    bool isOverRange() const;

    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GRMeter)
};
