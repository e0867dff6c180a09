/*
 * Runs the dynamic help's ten-per-second poll. Each tick reads focus, the click and wheel
 * counters, the pointer and the buttons through the desktop probe, finds the first registered
 * region under the pointer, and decides whether to hide a tip, wait, or show one. lookUpHelpText
 * fills the tip from both documents and sizes its description editor. placeTip then has the tip
 * lay itself out and moves its window to the screen. hoveredRegion, shownRegion, waitTicks and
 * idleTicks carry the hover state from one tick to the next.
 */
#include "gui/overlays/DynamicHelpOverlay.h"

#include "gui/widgets/SharedFonts.h"

#include <BinaryData.h>

namespace
{
    // The tip's own desktop window takes no clicks or keys, so input passes through to the editor
    // beneath it.
    constexpr int windowStyle = juce::ComponentPeer::windowIsTemporary
                              | juce::ComponentPeer::windowIgnoresMouseClicks
                              | juce::ComponentPeer::windowIgnoresKeyPresses;

    // Ticks a tip waits before it shows, and the ticks after a tip disappeared within which the
    // next one shows at once.
    constexpr int waitBeforeShowing = 5;
    constexpr int quickFollowTicks = 2;

    /** The first entry whose tag is the id, ignoring case; null when there is none. */
    const juce::XmlElement* findEntry (const juce::XmlElement* root, const juce::String& id)
    {
        // A document that failed to parse has a null root and matches nothing.
        if (root != nullptr)
            for (auto* entry : root->getChildIterator())
                if (entry->getTagName().equalsIgnoreCase (id))
                    return entry;

        return nullptr;
    }

    DynamicHelpOverlay::DesktopProbe realDesktop (juce::Component& layer)
    {
        DynamicHelpOverlay::DesktopProbe probe;
        probe.windowHasFocus = [&layer]
        {
            auto* peer = layer.getPeer();
            return peer != nullptr && peer->isFocused();
        };
        probe.clickCount = [] { return juce::Desktop::getInstance().getMouseButtonClickCounter(); };
        probe.wheelCount = [] { return juce::Desktop::getInstance().getMouseWheelMoveCounter(); };
        probe.mousePosition = [] { return juce::Desktop::getInstance().getMainMouseSource().getScreenPosition(); };
        probe.anyButtonDown = []
        {
            return juce::ModifierKeys::getCurrentModifiersRealtime().testFlags (juce::ModifierKeys::leftButtonModifier
                                                                               | juce::ModifierKeys::rightButtonModifier
                                                                               | juce::ModifierKeys::middleButtonModifier);
        };
        return probe;
    }
}

juce::String DynamicHelpOverlay::getFrameworkHelpDocument()
{
    return juce::String::fromUTF8 (BinaryData::defaultHelp_xml, BinaryData::defaultHelp_xmlSize);
}

DynamicHelpOverlay::DynamicHelpOverlay (const juce::String& productHelpDocument, const juce::String& frameworkHelpDocument)
    : desktop (realDesktop (*this)),
      helpDocument (productHelpDocument),
      defaultHelpDocument (frameworkHelpDocument)
{
    tip.overlay = this;

    helpRoot = helpDocument.getDocumentElement();
    defaultHelpRoot = defaultHelpDocument.getDocumentElement();
    setInterceptsMouseClicks (false, false);

    tip.addToDesktop (windowStyle);
    tip.setAlwaysOnTop (true);

    startTimer (tickMs);
}

DynamicHelpOverlay::~DynamicHelpOverlay()
{
    // The timer stops first so that no tick shows or moves the tip while it leaves the desktop.
    stopTimer();
    tip.removeFromDesktop();
}

void DynamicHelpOverlay::addRegion (juce::Rectangle<int> bounds, const juce::String& id, int placement)
{
    regions.add ({ bounds, id, placement });
}

void DynamicHelpOverlay::removeAllRegions()
{
    regions.clearQuick();
}

void DynamicHelpOverlay::placeTip()
{
    // This is the tip's margin. At scale 1, a 200 x 100 body at (50, 40) becomes a 228 x 128
    // window at (36, 26) in overlay coordinates, which is then moved to the screen.
    const int grow = (int) (14.5f * scale);
    auto body = tip.layoutText().expanded (grow);
    body.setSize (juce::jmax (0, body.getWidth()), juce::jmax (0, body.getHeight()));

    tip.setBounds (body.withPosition (localPointToGlobal (body.getPosition())));
}

void DynamicHelpOverlay::forgetRegions()
{
    tip.setVisible (false);
    hoveredRegion = -1;
    shownRegion = -1;
}

void DynamicHelpOverlay::timerCallback()
{
    // Losing focus hides the tip and forgets the regions, so after focus returns the pointer must
    // move before anything shows again.
    if (! desktop.windowHasFocus())
    {
        forgetRegions();
        waitTicks = 0;
        return;
    }

    const int clicks = desktop.clickCount();
    const int wheels = desktop.wheelCount();
    // Comparing the desktop's running counters with the last tick's catches any click or wheel
    // movement in between, wherever it happened.
    const bool clicked = clicks != lastClickCount || wheels != lastWheelCount;
    lastClickCount = clicks;
    lastWheelCount = wheels;

    const auto position = getLocalPoint (nullptr, desktop.mousePosition().roundToInt());

    // The tip is placed again every tick so that it follows the editor window when that moves.
    placeTip();

    // A click is the user at work: the tip gets out of the way until the pointer moves on.
    if (clicked)
        tip.setVisible (false);

    // Regions are re-examined only when the pointer moved, so a tip hidden by a click stays hidden
    // while the pointer rests.
    if (position != lastMousePosition)
    {
        lastMousePosition = position;

        int index = -1;
        // The loop stops at the first match, so the earliest registered of overlapping regions
        // wins.
        for (int i = 0; i < regions.size() && index < 0; ++i)
            if (regions.getReference (i).bounds.contains (position))
                index = i;

        if (index != hoveredRegion)
        {
            if (index == -1 || desktop.anyButtonDown())
            {
                forgetRegions();
                tip.arrowOffset = {};
            }
            else
            {
                hoveredRegion = index;

                // When nothing is shown yet, the wait starts from zero. When shownRegion is set,
                // even for a tip hidden by a click, the tip switches straight to the new region.
                if (shownRegion == -1)
                    waitTicks = 0;
                else
                {
                    shownRegion = index;
                    lookUpHelpText();
                }
            }
        }
    }

    if (hoveredRegion != -1 && hoveredRegion != shownRegion && ! tip.isVisible())
    {
        // Entering a region sets waitTicks to 0 and each waiting tick adds one, so the tip shows
        // on the sixth tick after entry. An idleTicks of 2 or less skips the wait; it starts at 0,
        // so opening the mode over a region shows the tip at once.
        if (waitTicks > waitBeforeShowing || idleTicks <= quickFollowTicks)
        {
            waitTicks = 0;
            idleTicks = 0;
            shownRegion = hoveredRegion;
            lookUpHelpText();
        }
        else
        {
            ++waitTicks;
        }
    }
    else if (! tip.isVisible())
    {
        // This counts ticks with no tip up and none pending, and showing a tip resets it.
        ++idleTicks;
    }
}

void DynamicHelpOverlay::lookUpHelpText()
{
    // After removeAllRegions, hoveredRegion can point past the list; such an index gives an empty
    // id and an early return.
    const bool known = juce::isPositiveAndBelow (hoveredRegion, regions.size());
    const auto id = known ? regions.getReference (hoveredRegion).id : juce::String();

    if (id.isEmpty())
        return;

    juce::String title, description;

    // The framework's entry is looked up last, so that it replaces the product's.
    for (auto* root : { helpRoot.get(), defaultHelpRoot.get() })
    {
        if (auto* entry = findEntry (root, id))
        {
            description = entry->getAllSubText();
            title = entry->hasAttribute ("title") ? entry->getStringAttribute ("title") : juce::String (missingHeadline);
        }
    }

    // When neither document has an entry, or the entry's title attribute is empty, the title stays
    // empty and the tip is left as it was.
    if (title.isEmpty())
        return;

    tip.placement = known ? regions.getReference (hoveredRegion).placement : (int) HelpTipPlacement::automatic;
    tip.regionBounds = regions.getReference (hoveredRegion).bounds;
    tip.title = title;

    // The editor lays the text out at the widest bubble, then takes the height it needed.
    auto& editor = tip.descriptionEditor;
    editor.setText (description, true);
    // With maxWidth 300 at scale 1, the description wraps at 282 pixels.
    const int width = (int) (((float) tip.maxWidth - 17.5f) * scale);
    editor.setSize (width, (int) (200.5f * scale));
    editor.setSize (width, editor.getTextHeight() + 2);
    editor.setScrollbarsShown (false);

    placeTip();
    tip.setVisible (true);
    editor.setVisible (true);
    tip.repaint();
}

void DynamicHelpOverlay::resized()
{
    // The bubble's width is the layer's width divided by 2.4, capped at 360: a width of 600 gives
    // 250, and 1000 gives 360.
    tip.maxWidth = juce::jmin ((int) (getWidth() / 2.4), 360);
    repaint();
    hoveredRegion = -1;
    shownRegion = -1;
}

void DynamicHelpOverlay::setScale (float newScale)
{
    AbstractOverlay::setScale (newScale);
    scaleLooks (newScale);
    tip.setScale (newScale);
}
