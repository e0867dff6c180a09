// The toolbar layout, the user-interface scale and the sliders' drag behaviour.
#include "gui/editor/EditorSettings.h"
#include "gui/editor/OrvaneEditor.h"

#include "framework/params/StateController.h"

void OrvaneEditor::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int y = u (3);
    const int icon = u (24);
    const int height = u (22);
    const int gap = u (1);
    const int groupGap = u (14);
    const int wide = u (36);

    curtain.setBounds (0, 0, w, h);
    presetComboBox.setScale (scale);

    productPageButton.setBounds (w - gap - u (3) - icon, y, icon, height);
    settingsButton.setBounds (productPageButton.getX() - (icon + gap), y, icon, height);
    helpButton.setBounds (settingsButton.getX() - (icon + gap), y, icon, height);

    undoButton.setBounds (u (3), y, icon, height);
    redoButton.setBounds (undoButton.getRight() + gap, y, icon, height);

    // The selector gives up width first, so that the A/B group stays clear of whatever lies
    // left of help: with the product's own controls there, its room is measured up to them.
    const int limit = helpButton.getRight() - productToolbarWidth();
    const int room = limit - redoButton.getRight() + gap - icon - 2 * wide - 5 * groupGap;
    const int presetWidth = juce::jmin (room, presetComboBox.fixedWidth < 0 ? u (214) : presetComboBox.fixedWidth);
    presetComboBox.setBounds (redoButton.getRight() + groupGap, y, presetWidth, height);

    const int arrowHeight = u (11);
    previousPresetButton.setBounds (presetComboBox.getRight() + gap, y, icon, arrowHeight);
    nextPresetButton.setBounds (presetComboBox.getRight() + gap, y + arrowHeight, icon, arrowHeight);

    stateAButton.setBounds (previousPresetButton.getRight() + groupGap, y, wide, height);
    stateBButton.setBounds (stateAButton.getBounds());
    copyAToBButton.setBounds (stateAButton.getRight() + gap, y, wide, height);
    copyBToAButton.setBounds (copyAToBButton.getBounds());

    if (helpOverlay != nullptr)
    {
        helpOverlay->setBounds (0, 0, w, h);
        helpOverlay->repaint();
    }

    if (banner != nullptr)
        banner->setBounds (0, 0, w, toolbarHeight);
}

void OrvaneEditor::setScale (float newScale)
{
    scale = EditorSettings::snapScale (newScale);
    toolbarHeight = EditorSettings::toolbarHeightFor (scale);

    applyScale();

    sizeCorrectionsLeft = maxSizeCorrections;
    const auto size = computeEditorSize();
    setBounds (getX(), getY(), size.getWidth(), size.getHeight());

    stateController.writeSetting ("ui_scale", "scale", EditorSettings::formatScale (scale));
    rescaleOverlays();
}

void OrvaneEditor::keepScaledSize()
{
    // The editor does not resize, yet a host may size it: JUCE's LV2 host, taking over the
    // plug-in's window, now and then gives it the embedding window's placeholder size after the
    // editor asked for its own. Setting the size again is a request the wrappers pass on to the
    // host; only a few times, so that a host that insists on its own size is not fought each frame.
    const auto size = computeEditorSize();

    if (size != getLocalBounds() && sizeCorrectionsLeft > 0)
    {
        --sizeCorrectionsLeft;
        setSize (size.getWidth(), size.getHeight());
    }
}

juce::Rectangle<int> OrvaneEditor::computeEditorSize() const
{
    return { u (baseWidth), u (baseHeight) + toolbarHeight };
}

void OrvaneEditor::rescaleOverlays()
{
    if (helpOverlay != nullptr)
        helpOverlay->setScale (scale);

    if (banner != nullptr)
        banner->setScale (scale);

    if (dialog != nullptr)
    {
        if (dialog->getScale() != scale)
            dialog->setScale (scale);

        if (dialogOverlay != nullptr)
            dialogOverlay->setScale (scale);

        // The window took its overlay's new size from its top-left corner, and the editor may
        // have grown from its own: the dialog goes back over the editor's centre.
        dialog->centreAroundComponent (this, dialog->getWidth(), dialog->getHeight());
    }

    repaint();
}

void OrvaneEditor::applyScale()
{
    for (juce::ScalableLookAndFeel* look : { static_cast<juce::ScalableLookAndFeel*> (&toolbarLookAndFeel),
                                              static_cast<juce::ScalableLookAndFeel*> (&stateALookAndFeel),
                                              static_cast<juce::ScalableLookAndFeel*> (&stateBLookAndFeel),
                                              static_cast<juce::ScalableLookAndFeel*> (&symbolLookAndFeel),
                                              static_cast<juce::ScalableLookAndFeel*> (&overlayLookAndFeel),
                                              static_cast<juce::ScalableLookAndFeel*> (&contextMenuLookAndFeel) })
        look->scale = scale;

    // A slider added since the last change keeps its own scale until the next one.
    for (auto* slider : sliders)
        if (slider->scale != scale)
            slider->setScale (scale);
}

void OrvaneEditor::applySliderSettings (int sliderMode, int mouseSensitivity, int incrementMode)
{
    const auto drag = EditorSettings::computeSliderDrag (sliderMode, mouseSensitivity, incrementMode);

    for (auto* slider : sliders)
    {
        slider->setVelocityBasedMode (drag.velocityMode);
        slider->setMouseDragSensitivity (drag.dragDistance);
        slider->setVelocityModeParameters (drag.velocitySensitivity, 1, 0.02, false,
                                           juce::ModifierKeys::ctrlAltCommandModifiers);
        // Stepped increments swap the roles: a plain drag snaps, a Control drag runs free.
        slider->steppedMode = incrementMode == 1;
    }
}
