// Entry point of the editor tests: one JUCE initialiser for the process, and X errors treated as
// a JUCE application treats them. A bare Xvfb display (no window manager ever ran on it) lacks
// atoms such as WM_PROTOCOLS, which JUCE names when it creates a dialog window; only a standalone
// JUCE application installs JUCE's forgiving error handler, so without this the default handler
// would end the test process.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>

namespace
{
    int ignoreXError (Display*, XErrorEvent*) { return 0; }
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    XSetErrorHandler (ignoreXError);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
