#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    What performs the commands that widgets offer in their menus: the editor implements it. The
    widgets know only this interface, so they stay below the editor.
*/
class MenuCommandHandler
{
public:
    virtual ~MenuCommandHandler() = default;

    /** Performs a menu command; 0 is a dismissed menu. The source is the component whose menu it was. */
    virtual void handleMenuCommand (int commandId, juce::Component* source) = 0;

    /** The callback for `juce::ModalCallbackFunction::forComponent`: hands the result to the
        component when it is a handler, and does nothing when it is null (deleted meanwhile) or
        is not one. A dismissed menu's 0 is passed on as well. */
    static void menuResultCallback (int result, juce::Component* component)
    {
        if (auto* handler = dynamic_cast<MenuCommandHandler*> (component))
            handler->handleMenuCommand (result, component);
    }
};
