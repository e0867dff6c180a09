#pragma once

#include "gui/meters/ScalableComp.h"
#include "gui/widgets/ScalableButton.h"
#include "gui/widgets/ScalableLabel.h"

/** One panel of the product editor: a dynamics module, the meter section or the output section.
    It draws its face and, for the four movable modules, the grab strip along its bottom. */
class ModuleComponent : public ScalableComp
{
public:
    ModuleComponent();

    void paint (juce::Graphics& g) override;
    void resized() override { layoutDirty = true; }

    /** Alpha of the grab strip's arrows and stripes, hovered or not. */
    static juce::uint8 stripAlpha (bool hovered);

    /** Sets the opacity of the panel's image alone: the editor's background shows through it,
        while the controls on the panel keep their own opacity. Repaints when it changes. */
    void setImageAlpha (float alpha);
    float getImageAlpha() const noexcept { return imageAlpha; }

    /** The editor's background, behind the panels. */
    static constexpr juce::uint32 backdropColour = 0xff202020;

    int moduleId = 0;
    int layoutPosition = 0;
    bool moduleEnabled = true;
    bool isShown = true;
    bool isStripHovered = false;
    juce::Image backgroundImage;

private:
    void paintStrip (juce::Graphics& g, juce::Colour arrowColour, juce::Colour stripeColour, int offset);

    float imageAlpha = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleComponent)
};

/** The box over the meters that says why the output is not the processed signal. */
class BigDisplayMessage : public ScalableComp
{
public:
    BigDisplayMessage() = default;

    void paint (juce::Graphics& g) override;
    void resized() override {}

    juce::String messageText;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BigDisplayMessage)
};

/** The dark band across the top of the panels holding the panel visibility toggles; a click on
    the band itself closes it. */
class ModuleVisibilityOverlay : public ScalableButton
{
public:
    ModuleVisibilityOverlay() = default;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleVisibilityOverlay)
};

/** The markers of a module drag: the dragged panel covered by a checkerboard, and the bar where
    it would be inserted. Rectangles are in editor coordinates. */
class DragAndDropMarkers : public ScalableComp
{
public:
    DragAndDropMarkers();

    void paint (juce::Graphics& g) override;
    void resized() override {}

    juce::Rectangle<int> sourceRect;
    juce::Rectangle<int> barRect;
    juce::Rectangle<int> previousBarRect;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DragAndDropMarkers)
};

/** The caption drawn above a named control. */
class ControlLabel : public ScalableLabel
{
public:
    ControlLabel() = default;

    int widthReduction = 0;
    juce::Component* labelledControl = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlLabel)
};

/** The square button that shows and cycles a module's stereo mode: 0 linked, 1 unlinked,
    2 mid/side. */
class StereoModeButton : public ScalableButton
{
public:
    StereoModeButton() = default;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    int stereoMode = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoModeButton)
};

/** A square button showing one glyph of the icon font. */
class SymbolButton : public ScalableButton
{
public:
    SymbolButton() = default;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SymbolButton)
};
