/*
 * Builds the message dialogs from a Form. The constructor wires the confirm button and, when the
 * form asks for one, a cancel button. resized places them in one of three layouts, and
 * buttonClicked turns a confirm into the form's action and a click on either button into a close
 * request. Subclasses supply the message text and may move its baseline; the four dialogs here
 * differ only in form, text and size.
 */
#include "gui/overlays/ConfirmOverlay.h"

#include "gui/overlays/DialogLayout.h"

ConfirmOverlay::ConfirmOverlay (const Form& f) : form (f)
{
    title = form.title;
    // Both buttons take the overlay look even when cancel stays hidden; the destructor detaches
    // both again.
    confirmButton.setLookAndFeel (&overlayLookAndFeel);
    cancelButton.setLookAndFeel (&overlayLookAndFeel);
    confirmButton.setButtonText (form.confirmText);
    confirmButton.addListener (this);
    addAndMakeVisible (confirmButton);

    if (form.withCancel)
    {
        cancelButton.addListener (this);
        addAndMakeVisible (cancelButton);
    }

    // A starting size that ignores the form; setScale later applies the form's own width and
    // height.
    setSize (scaled (360.0f), scaled (140.0f));
}

ConfirmOverlay::~ConfirmOverlay()
{
    // Detaches the buttons from the look held in the base before the overlay is torn down.
    confirmButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

int ConfirmOverlay::getMessageBaseline() const { return DialogLayout::messageBaseline (*this); }
// Every message wraps inside its own dialog, whose width differs from dialog to dialog: a long
// preset name would otherwise push the end of the question past the dialog's edge.
int ConfirmOverlay::getMessageWidth() const    { return getWidth() - scaled (30.0f); }

void ConfirmOverlay::paint (juce::Graphics& g)
{
    paintFrame (g, title);
    drawShadowedText (g, getMessage(), scaled (14.0f), getMessageBaseline(), getMessageWidth(), juce::Colour (0xff000000));
}

void ConfirmOverlay::resized()
{
    WindowOverlay::resized();

    // A single button sits in the bottom-right corner with a 14 px (scaled) margin. At scale 1 in
    // a 320 by 110 dialog it spans x 226 to 306 and y 74 to 96.
    if (form.buttons == Form::Buttons::single)
    {
        const int t = scaled (14.0f);
        confirmButton.setBounds (getWidth() - t - scaled (80.0f), getHeight() - t - scaled (22.0f),
                                 scaled (80.0f), scaled (22.0f));
        return;
    }

    // Other forms place confirm by DialogLayout and cancel beside it; cancel gets bounds even when
    // it is hidden.
    const auto confirmArea = form.buttons == Form::Buttons::wide ? DialogLayout::wideConfirm (*this)
                                                                 : DialogLayout::shortConfirm (*this);
    confirmButton.setBounds (confirmArea);
    cancelButton.setBounds (DialogLayout::cancelBeside (*this, confirmArea));
}

void ConfirmOverlay::setScale (float newScale)
{
    // Unlike the base, the looks and size below are refreshed even when the scale is unchanged.
    if (newScale != scale)
    {
        scale = newScale;
        resized();
        repaint();
    }

    scaleLooks (newScale);

    // A changed size triggers resized again, so the buttons follow the form's scaled size.
    setSize (scaled (form.width), scaled (form.height));
}

void ConfirmOverlay::buttonClicked (juce::Button* button)
{
    // An empty action, as in CannotCreatePresetOverlay, makes confirm only close the dialog.
    if (button == &confirmButton && juce::String (form.action).isNotEmpty())
        sendActionMessage (form.action);

    // The close request follows any action, so the editor receives the decision before the close.
    if (button == &confirmButton || button == &cancelButton)
        sendChangeMessage();
}

//==================================================================================================

OverwriteDefaultPresetOverlay::OverwriteDefaultPresetOverlay()
    : ConfirmOverlay ({ "OVERWRITE DEFAULT PRESET", "Yes, overwrite", "overwriteDefaultPresetOverlay_overwrite",
                        true, 330.0f, 140.0f, Form::Buttons::wide })
{
}

juce::String OverwriteDefaultPresetOverlay::getMessage() const
{
    return "You are about to overwrite the default preset. Are you sure?\n"
           "(the default present can be reset to factory any time).";
}

RevertDefaultPresetOverlay::RevertDefaultPresetOverlay()
    : ConfirmOverlay ({ "REVERT DEFAULT PRESET", "Yes, Delete", "revertDefaultPresetOverlay_revert",
                        true, 360.0f, 140.0f, Form::Buttons::shortPair })
{
}

juce::String RevertDefaultPresetOverlay::getMessage() const
{
    return "You are about to revert your default preset back to the factory setting, are you sure?";
}

DeleteUserPresetOverlay::DeleteUserPresetOverlay (int slotIndex, const juce::String& name)
    : ConfirmOverlay ({ "DELETE USER PRESET", "Yes, Delete", "deleteUserPresetOverlay_delete",
                        true, 320.0f, 110.0f, Form::Buttons::shortPair }),
      slot (slotIndex), presetName (name)
{
    // Replaces the base constructor's 360 by 140 starting size with this form's size before any
    // setScale call.
    setSize (scaled (320.0f), scaled (110.0f));
}

juce::String DeleteUserPresetOverlay::getMessage() const
{
    return "You are about to delete \"" + presetName + "\", are you sure?";
}

// A fixed, unscaled baseline for this shorter dialog.
int DeleteUserPresetOverlay::getMessageBaseline() const { return 30; }

CannotCreatePresetOverlay::CannotCreatePresetOverlay()
    : ConfirmOverlay ({ "ALL USER PRESET SLOTS IN USE", "Ok", "", false, 320.0f, 110.0f, Form::Buttons::single })
{
    // Same as above: the form's size replaces the base's starting size right away.
    setSize (scaled (320.0f), scaled (110.0f));
}

juce::String CannotCreatePresetOverlay::getMessage() const
{
    return "All available preset slots are already in use. You'll have to delete at least one preset before creating a new one.";
}
