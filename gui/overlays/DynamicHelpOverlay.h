#pragma once

#include "gui/overlays/AbstractOverlay.h"
#include "gui/overlays/DynamicHelpTip.h"
#include "gui/overlays/HelpRegion.h"

#include <functional>
#include <memory>

/**
    The dynamic help mode: a transparent layer over the whole editor that follows the mouse over
    a list of help regions and, once the pointer has rested on one for a moment, shows a tip with
    the region's headline and description from the help documents. Neither the layer nor the tip
    takes mouse clicks, so the controls below keep working while help is on.

    Two documents explain the regions: the product's own and the framework's (the toolbar's). Ids
    are matched ignoring case; an entry of the framework's document wins over the product's.

    Ten times a second the layer looks at the pointer, the mouse buttons and the window focus:
    - opening the mode over a region shows its tip at the first look;
    - after the pointer has been outside every region for more than two looks, a region's tip
      shows six looks after the pointer entered it; within two looks of a tip disappearing, at once;
    - moving from one region to another while a tip is up switches it at once;
    - a click or wheel movement anywhere hides the tip until the pointer reaches another region;
      leaving every region, arriving with a button held or the window losing the focus hides it.
*/
class DynamicHelpOverlay : public AbstractOverlay,
                           public juce::Timer
{
public:
    /** What the layer reads of the desktop; tests replace the functions to drive it. */
    struct DesktopProbe
    {
        /** Whether the window holding the layer has the keyboard focus. */
        std::function<bool()> windowHasFocus;
        /** The desktop's counters of mouse clicks and wheel movements. */
        std::function<int()> clickCount, wheelCount;
        /** The pointer's position on the screen. */
        std::function<juce::Point<float>()> mousePosition;
        /** Whether the left, right or middle button is held. */
        std::function<bool()> anyButtonDown;
    };

    /** A layer that explains its regions from the product's help document and the framework's;
        a text that is no help document explains nothing. The tip goes on the desktop and the
        ticks start. */
    explicit DynamicHelpOverlay (const juce::String& productHelpDocument,
                                 const juce::String& frameworkHelpDocument = getFrameworkHelpDocument());
    ~DynamicHelpOverlay() override;

    /** The framework's help document (the toolbar's entries), as embedded. */
    static juce::String getFrameworkHelpDocument();

    /** Appends a region; the first registered of overlapping regions is the one explained. */
    void addRegion (juce::Rectangle<int> bounds, const juce::String& id, int placement);
    /** Forgets every region. */
    void removeAllRegions();

    /** One look at the pointer (every 100 ms). */
    void timerCallback() override;

    /** Fills the tip for the hovered region and shows it; an id found in neither document shows
        nothing and leaves the tip as it was. */
    void lookUpHelpText();

    /** The tip's widest bubble follows the layer's width; nothing is hovered after a resize. */
    void resized() override;
    /** Gives the scale to the layer, its looks and the tip. */
    void setScale (float newScale) override;

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override {}

    /** The headline shown for an entry that has no title. */
    static constexpr const char* missingHeadline = "Warning: Missing headline";
    /** Milliseconds between two looks at the pointer. */
    static constexpr int tickMs = 100;

    DesktopProbe desktop;

    DynamicHelpTip tip;
    juce::XmlDocument helpDocument, defaultHelpDocument;
    std::unique_ptr<juce::XmlElement> helpRoot, defaultHelpRoot;
    juce::Array<HelpRegion> regions;
    juce::Point<int> lastMousePosition;
    int lastClickCount = 0;
    int lastWheelCount = 0;
    int hoveredRegion = -1;
    int shownRegion = -1;
    int waitTicks = 5;
    int idleTicks = 0;

private:
    /** The tip window's bounds on the screen for its laid-out body. */
    void placeTip();
    /** Hides the tip and forgets which region was hovered and shown. */
    void forgetRegions();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicHelpOverlay)
};
