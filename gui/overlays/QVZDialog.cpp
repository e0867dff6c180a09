#include "gui/overlays/QVZDialog.h"

#include "gui/overlays/WindowOverlay.h"

QVZDialog::QVZDialog (const juce::String& name, juce::Colour background, int requiredButtons, bool addToDesktop)
    : juce::DocumentWindow (name, background, requiredButtons, addToDesktop)
{
}

QVZDialog::~QVZDialog()
{
    juce::PopupMenu::dismissAllActiveMenus();
    listeners.clear();
    clearContentComponent();
}

void QVZDialog::addListener (Listener* listener)
{
    listeners.addIfNotAlreadyThere (listener);
}

void QVZDialog::removeListener (Listener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

void QVZDialog::setScale (float newScale)
{
    if (newScale == scale)
        return;

    scale = newScale;
    setTitleBarHeight ((int) (30.5f * scale));
    resized();
    repaint (getTitleBarArea());
}

int QVZDialog::getDesktopWindowStyleFlags() const
{
    int flags = 0;

    if (isDropShadowEnabled())
        flags |= juce::ComponentPeer::windowHasDropShadow;

    if (isUsingNativeTitleBar())
    {
        flags |= juce::ComponentPeer::windowHasTitleBar;

        if (isResizable())
            flags |= juce::ComponentPeer::windowIsResizable;
    }

    if (getMinimiseButton() != nullptr) flags |= juce::ComponentPeer::windowHasMinimiseButton;
    if (getMaximiseButton() != nullptr) flags |= juce::ComponentPeer::windowHasMaximiseButton;
    if (getCloseButton() != nullptr)    flags |= juce::ComponentPeer::windowHasCloseButton;

    // Never windowAppearsOnTaskbar: a dialog belongs to the host's window, not the task bar.
    return flags;
}

void QVZDialog::closeButtonPressed()
{
    juce::Component::SafePointer<QVZDialog> self (this);

    for (int i = listeners.size(); --i >= 0;)
    {
        listeners.getUnchecked (i)->dialogClosed (this);

        if (self == nullptr)
            return;

        i = juce::jmin (i, listeners.size());
    }
}

void QVZDialog::focusGained (FocusChangeType)
{
    // Activating a window focuses the window itself, never a child. Without this a name typed
    // into a fresh name dialog went nowhere, and Return did nothing, until the field was clicked.
    // The name the field was opened with is selected once, when the dialog opens, so that typing
    // replaces it, as a rename field does everywhere. The window takes the keyboard again later
    // (a press on its title bar to drag it): the field then gets it back with what was typed and
    // its caret, where selecting it again made the next key replace the typed name.
    if (auto* overlay = dynamic_cast<WindowOverlay*> (getContentComponent()))
        if (auto* field = overlay->getTypingField(); field != nullptr && field->isShowing())
        {
            field->grabKeyboardFocus();

            if (! typingFieldSelected)
            {
                field->selectAll();
                typingFieldSelected = true;
            }
        }
}
