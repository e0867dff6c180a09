// One real round trip through the X11 clipboard: what the editor copies another program reads,
// and what another program copies the editor pastes.
#include "EditorFixture.h"

#include "GuiTestSupport.h"
#include "gui/editor/StateCode.h"

TEST_F (EditorFixture, StateCodeTravelsThroughTheSystemClipboard)
{
    const auto xclip = guitest::findProgram ("xclip");
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty() || ! xclip.exists())
        GTEST_SKIP() << "needs an X display and xclip";

    openEditor();
    ASSERT_NE (dynamic_cast<SystemStateClipboard*> (editor->clipboard.get()), nullptr);

    // Other test programs share the display and its clipboard: a round trip that another one
    // interrupted is tried again.
    product->param (TestProduct::gain).setPlainValue (true, 3.5);
    const auto copied = editor->buildStateCode();
    juce::String read;
    for (int attempt = 0; attempt < 20 && read != copied; ++attempt)
    {
        editor->copyState();
        read = guitest::runProgram ({ xclip.getFullPathName(), "-o", "-selection", "clipboard" }, true);
    }
    EXPECT_EQ (read, copied);

    // The other way: xclip owns the selection and this process pastes from it.
    product->param (TestProduct::gain).setPlainValue (true, 6.5);
    const auto shared = StateCode::withPresetName (editor->buildStateCode(), "From Xclip");
    product->param (TestProduct::gain).setPlainValue (true, 0.0);
    product->settle();

    TempFolder folder;
    const auto source = folder.get().getChildFile ("code.txt");
    ASSERT_TRUE (source.replaceWithText (shared));

    for (int attempt = 0; attempt < 20 && ! controller().findPresetByName ("From Xclip"); ++attempt)
    {
        // xclip leaves a child behind that serves the selection until another program takes it.
        guitest::runProgram ({ xclip.getFullPathName(), "-i", "-selection", "clipboard", source.getFullPathName() }, false);
        editor->pasteState();
    }

    EXPECT_TRUE (controller().findPresetByName ("From Xclip"));
    EXPECT_EQ (product->param (TestProduct::gain).getText(), product->param (TestProduct::gain).valueToText (6.5));

    // Take the selection back, so the xclip child ends.
    editor->copyState();
}
