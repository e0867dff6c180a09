/*
 * Draws the banner in its colour lightened towards white, with one line of text and a close
 * button. Every dismissal runs timerCallback, which stops the timer and sends the change message.
 * That covers the timer, the close button, and a click on the body when there is no action.
 */
#include "gui/overlays/InfoBanner.h"

InfoBanner::InfoBanner (juce::Colour bannerColour, const juce::String& message, const juce::String& actionName)
    : colour (bannerColour), action (actionName), text (message)
{
    closeButton.setLookAndFeel (&closeLookAndFeel);
    closeButton.setButtonText (juce::String::charToString ((juce::juce_wchar) 0xf00d));
    closeButton.addListener (this);
    closeButton.setVisible (true);
    addAndMakeVisible (closeButton);
    setOpaque (true);
}

InfoBanner::~InfoBanner()
{
    // No self-dismissal may fire once destruction starts, and the button drops the look-and-feel
    // before the members are destroyed.
    stopTimer();
    closeButton.setLookAndFeel (nullptr);
}

void InfoBanner::timerCallback()
{
    stopTimer();
    sendChangeMessage();
}

void InfoBanner::setScale (float newScale)
{
    AbstractOverlay::setScale (newScale);
    closeLookAndFeel.scale = newScale;
    repaint();
}

juce::Colour InfoBanner::lightened (juce::Colour c)
{
    constexpr float third = 0.33333334f;
    // Each channel moves two thirds of the way to 255, so 0 becomes 170 and 255 stays 255; alpha
    // is kept.
    const auto towardsWhite = [] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (float) (255 - v) * third); };
    return juce::Colour (towardsWhite (c.getRed()), towardsWhite (c.getGreen()), towardsWhite (c.getBlue()), c.getAlpha());
}

void InfoBanner::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    g.setColour (lightened (colour));
    g.fillRect (0, 0, w, h);

    drawText (g, text, 6, 3, w - (int) (40.5f * scale), h - (int) (6.5f * scale), 15.5f * scale, false,
              juce::Justification::centredLeft, true, juce::Colour (0xff000000));
}

void InfoBanner::resized()
{
    if (closeButton.getParentComponent() != this)
        return;

    // At scale 1 the button is 20 wide, sits 3 from the top and right edges, and is 6 shorter than
    // the banner.
    const int size = (int) (20.5f * scale);
    closeButton.setBounds (getWidth() - size - (int) (3.5f * scale), (int) (3.5f * scale),
                           size, getHeight() - (int) (6.5f * scale));
}

void InfoBanner::mouseUp (const juce::MouseEvent& e)
{
    // Clicks in the close strip at the right are left to the button.
    if (juce::roundToInt (e.position.x) >= getWidth() - closeArea)
        return;

    if (action.isNotEmpty())
        sendActionMessage (action);
    else
        timerCallback();
}

void InfoBanner::buttonClicked (juce::Button* button)
{
    if (juce::Desktop::getInstance().getAnimator().isAnimating())
        return;

    if (button == &closeButton)
        timerCallback();
}
