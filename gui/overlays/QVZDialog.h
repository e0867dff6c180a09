#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The desktop window that hosts one dialog overlay. It owns the overlay, never shows on the
    task bar, and tells its listeners when its close button is pressed.
*/
class QVZDialog : public juce::DocumentWindow
{
public:
    /** Told when the close button is pressed; a listener may delete the dialog. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void dialogClosed (QVZDialog* dialog) = 0;
    };

    QVZDialog (const juce::String& name, juce::Colour background, int requiredButtons, bool addToDesktop);
    ~QVZDialog() override;

    /** Adds a listener once. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** A new scale: the title bar's height becomes int (30.5 x scale) and the window is laid out
        again. The same scale does nothing. */
    void setScale (float newScale);
    float getScale() const noexcept { return scale; }

    int getDesktopWindowStyleFlags() const override;
    void closeButtonPressed() override;

    /** The window takes the keyboard itself when it is activated; it passes it on to the hosted
        overlay's typing field, where the overlay has one, selecting the field's text the first
        time only. */
    void focusGained (FocusChangeType cause) override;

private:
    juce::Array<Listener*> listeners;
    /** No scale until the first setScale, which therefore always sizes the title bar. */
    float scale = 0.0f;
    /** Whether the typing field's text was selected, as it is once when the dialog opens. */
    bool typingFieldSelected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVZDialog)
};
