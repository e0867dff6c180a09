#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The selector for a parameter with a few named choices. Besides the popup list (opened on
    release of a plain click) it steps through its items when dragged vertically, 51 pixels of
    travel a step, or turned with a notched wheel, and an Alt-click selects its default item.
    Every change it makes reaches listeners as an asynchronous notification.
*/
class ComboSlider : public juce::ComboBox
{
public:
    /** Vertical travel in pixels that selects the next or the previous item. */
    static constexpr int dragStepPixels = 51;

    ComboSlider();
    ~ComboSlider() override;

    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    juce::Point<int> dragAnchor;
    int defaultItemIndex = 0;
    bool steppedByDrag = false;     ///< the current press has stepped the selection
    bool popupShown = false;        ///< the last release opened the popup
    bool altReset = false;          ///< the current press was an Alt-click reset

private:
    void selectIndex (int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboSlider)
};
