#pragma once

#include "gui/lookandfeel/LfBubbleTextEditor.h"
#include "gui/overlays/HelpRegion.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class DynamicHelpOverlay;

/**
    The bubble that the dynamic help shows beside the region under the mouse: a white rounded box
    with a soft shadow, an arrow pointing at the region, a bold headline and a word-wrapped
    description. It lives in its own always-on-top window so that it may reach beyond the editor,
    and keeps itself on the screens: it flips to the other side of its region or shifts when it
    would leave the displays' usable area, and moves its arrow back by the shift so that it still
    points at the region.

    The owning overlay fills it, sizes its description editor to the laid-out text, and places it
    with layoutText.
*/
class DynamicHelpTip : public juce::Component
{
public:
    DynamicHelpTip();
    ~DynamicHelpTip() override;

    /** Places the description editor inside the tip and returns the bubble body in the overlay's
        coordinates; sets arrowOffset to the shift that keeping it on the screens needed. The
        description editor must already have the size of its laid-out text. */
    juce::Rectangle<int> layoutText();

    /** The scale of every size and of the description's font. */
    void setScale (float newScale);

    /** The bubble, its shadow, the arrow and the headline. */
    void paint (juce::Graphics& g) override;
    void resized() override {}

    /** A size at the tip's scale: floor (v x scale + 0.5). */
    int r (float v) const noexcept;

    /** The bubble's margin around its body on every side, in which the shadow and the arrow lie. */
    int margin() const noexcept;

    /** The displays' usable areas (not covered by panels or docks), in screen coordinates. Tests
        replace it to lay the tip out on made-up display arrangements. */
    std::function<juce::Array<juce::Rectangle<int>>()> displayAreas;

    juce::Point<int> arrowOffset;
    LfBubbleTextEditor bubbleLookAndFeel;
    juce::TextEditor descriptionEditor;
    juce::String title;
    int placement = HelpTipPlacement::automatic;
    juce::Rectangle<int> regionBounds;
    int maxWidth = 300;
    DynamicHelpOverlay* overlay = nullptr;
    float scale = 1.0f;

private:
    /** Overlay coordinates to screen coordinates, through the overlay and all its ancestors. */
    juce::Point<int> toScreen (juce::Point<int> p) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicHelpTip)
};
