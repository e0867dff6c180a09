/*
 * Lays out and paints a name dialog: a message, a labelled one-line field, and confirm and cancel
 * buttons. The subclass supplies the texts, the rule for an acceptable name and what confirming
 * does. Every edit runs that rule again to enable or disable the confirm button, and both Return
 * and the button lead to confirm. Cancel only sends a change message to whoever listens to the
 * dialog.
 */
#include "gui/overlays/NameDialogOverlay.h"

#include "gui/overlays/DialogLayout.h"
#include "gui/widgets/SharedFonts.h"

NameDialogOverlay::NameDialogOverlay (const juce::String& dialogTitle, const juce::String& fieldName,
                                      const juce::String& confirmText)
    : nameEditor (fieldName), confirmButton (confirmText)
{
    title = dialogTitle;
    // Each child gets the overlay's look, and the destructor takes it away again so no child keeps
    // pointing at it.
    for (juce::Component* child : { static_cast<juce::Component*> (&nameEditor), static_cast<juce::Component*> (&confirmButton),
                                    static_cast<juce::Component*> (&cancelButton) })
        child->setLookAndFeel (&overlayLookAndFeel);

    DialogLayout::setUpNameField (nameEditor);
    nameEditor.addListener (this);
    confirmButton.addListener (this);
    cancelButton.addListener (this);
    addAndMakeVisible (nameEditor);
    addAndMakeVisible (confirmButton);
    addAndMakeVisible (cancelButton);
    // Changing the size from nothing to 360 by 140 scaled units runs resized, which places the
    // children.
    setSize (scaled (360.0f), scaled (140.0f));
}

NameDialogOverlay::~NameDialogOverlay()
{
    for (juce::Component* child : { static_cast<juce::Component*> (&nameEditor), static_cast<juce::Component*> (&confirmButton),
                                    static_cast<juce::Component*> (&cancelButton) })
        child->setLookAndFeel (nullptr);
}

void NameDialogOverlay::paint (juce::Graphics& g)
{
    paintFrame (g, title);
    drawShadowedText (g, getMessage(), scaled (14.0f), DialogLayout::messageBaseline (*this),
                      getWidth() - scaled (30.0f), juce::Colour (0xff000000));

    const auto label = DialogLayout::nameLabel (*this);
    drawText (g, getLabel(), label.getX(), label.getY(), label.getWidth(), label.getHeight(),
              14.0f * scale, false, juce::Justification::centredLeft, true, juce::Colour (0xff000000));
}

void NameDialogOverlay::resized()
{
    WindowOverlay::resized();
    overlayLookAndFeel.scale = scale;
    nameEditor.setBounds (DialogLayout::nameField (*this));
    const auto confirmArea = DialogLayout::wideConfirm (*this);
    confirmButton.setBounds (confirmArea);
    cancelButton.setBounds (DialogLayout::cancelBeside (*this, confirmArea));
    // The font is also applied to the text already in the field, since setFont alone only affects
    // text added later.
    nameEditor.setFont (getRegularFont (14.0f * scale));
    nameEditor.applyFontToAllText (getRegularFont (14.0f * scale));
}

void NameDialogOverlay::setScale (float newScale)
{
    // Layout and repaint happen only for a changed scale, while the looks and the size are set on
    // every call.
    if (newScale != scale)
    {
        scale = newScale;
        resized();
        repaint();
    }

    scaleLooks (newScale);

    setSize (scaled (360.0f), scaled (140.0f));
}

void NameDialogOverlay::textEditorTextChanged (juce::TextEditor&)
{
    // Each edit evaluates the subclass's rule again, so the button follows the current text.
    confirmButton.setEnabled (isNameAcceptable());
}

void NameDialogOverlay::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // Return confirms only what the button would: a rejected (say, duplicate) name stays put.
    if (confirmButton.isEnabled() && isNameAcceptable())
        confirm();
}

void NameDialogOverlay::buttonClicked (juce::Button* button)
{
    if (button == &confirmButton)
        confirm();
    else if (button == &cancelButton)
        sendChangeMessage();
}
