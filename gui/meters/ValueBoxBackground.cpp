/*
 * Handles clicks on a readout box and paints its frame and unit text. A left click below the top
 * band steps the mode forward with wrapping. A click on the band notifies the listeners with
 * numberBandClick set, so they can treat it apart from a mode change.
 */
#include "gui/meters/ValueBoxBackground.h"

#include "gui/meters/MeterDrawing.h"

using meterdrawing::px;

int ValueBoxBackground::topBandHeight() const
{
    return juce::jmax (0, px (24.0f, scale));
}

void ValueBoxBackground::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        openModeMenu (e.getPosition());
        return;
    }

    if (! e.mods.isLeftButtonDown())
        return;

    // Alt is checked before the band, so an Alt-click never counts as a band click.
    if (e.mods.isAltDown())
    {
        notifyAltClicked();
        return;
    }

    const auto p = e.getPosition();
    // Outside the band, every left click wraps forward and notifies, whatever stepStyle holds.
    if (! (p.x >= 0 && p.x < getWidth() && p.y >= 0 && p.y < topBandHeight()))
    {
        stepWrapping();
        notifyModeChanged();
        return;
    }

    // A listener may delete the box.
    const juce::Component::SafePointer<ValueBoxBackground> self (this);
    numberBandClick = true;
    notifyModeChanged();

    // Clearing the flag afterwards keeps isNumberBandClick true only while the listeners are being
    // notified.
    if (self != nullptr)
        numberBandClick = false;
}

void ValueBoxBackground::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto corner = (float) px (5.0f, scale);

    g.setColour (juce::Colour (0xff343434));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);

    // A dark box with a one-pixel lighter rim.
    const juce::Rectangle<float> inner (1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f));
    g.setColour (juce::Colour (0xff303030));
    g.fillRoundedRectangle (inner, corner);
    g.setColour (juce::Colour (0xff151515));
    g.fillRoundedRectangle (inner, corner);

    g.setColour (juce::Colour (0xfff2f2f2));
    g.setFont (getSemiBoldFont ((float) px (11.5f, scale)));
    g.drawText (unitText, juce::Rectangle<int> (0, getHeight() - px (17.0f, scale), getWidth(), juce::jmax (0, px (16.0f, scale))),
                juce::Justification::horizontallyCentred, false);
}
