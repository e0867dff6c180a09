/*
 * Picks the LED strip by an exact match of the scale and paints the unlit top frame. Over it, it
 * paints the lit frame chosen by ledState at the opacity level. Any scale other than 1.0, 1.25 or
 * 1.5, or a hidden LED, paints nothing.
 */
#include "gui/widgets/LEDComponent.h"

#include "BinaryData.h"
#include "gui/widgets/SharedImages.h"

LEDComponent::LEDComponent (const juce::String& name) : ScalableButton (name) {}

void LEDComponent::paintButton (juce::Graphics& g, bool, bool)
{
    if (! isVisible())
        return;

    struct Strip { const char* data; int size; int frame; };
    const Strip strips[] = {
        { BinaryData::ledStrip_100_png, BinaryData::ledStrip_100_pngSize, 26 },
        { BinaryData::ledStrip_125_png, BinaryData::ledStrip_125_pngSize, 32 },
        { BinaryData::ledStrip_150_png, BinaryData::ledStrip_150_pngSize, 39 },
    };

    // Unlike the other images, the strip has no fallback size: an odd scale shows nothing.
    const Strip* strip = scale == 1.0f ? &strips[0] : scale == 1.25f ? &strips[1] : scale == 1.5f ? &strips[2] : nullptr;

    if (strip == nullptr)
        return;

    const auto image = SharedImages::get (strip->data, strip->size);
    const int n = strip->frame;
    // Frames are stacked vertically, n pixels apart, and the frame at y 0 is the unlit one.
    g.drawImage (image, 0, 0, n, n, 0, 0, n, n);

    if (level > 0.01f)
    {
        g.setOpacity (level);
        // At scale 1.25, n is 32, so ledState 2 reads the frame whose top is at y 96.
        g.drawImage (image, 0, 0, n, n, 0, (ledState + 1) * n, n, n);
    }
}
