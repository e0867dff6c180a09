// One real round trip through the X11 clipboard: what the editor copies another program reads,
// and what another program copies the editor pastes.
#include "EditorFixture.h"

#include "GuiTestSupport.h"
#include "gui/editor/StateCode.h"

namespace
{
    juce::File findProgram (const juce::String& name)
    {
        for (const auto& folder : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
        {
            const juce::File candidate (juce::File (folder).getChildFile (name));
            if (candidate.existsAsFile())
                return candidate;
        }
        return {};
    }

    /** Runs a program to its end while the message loop runs, so that this process can serve
        the selection the program asks for; its standard output when wanted. The output is read
        only after the end: reading blocks, and the program waits for this process to answer. */
    juce::String runServingTheClipboard (const juce::StringArray& argv, bool wantOutput)
    {
        juce::ChildProcess child;
        if (! child.start (argv, wantOutput ? juce::ChildProcess::wantStdOut : 0))
            return "<not started>";

        if (! guitest::waitUntil ([&] { return ! child.isRunning(); }))
            return "<still running>";

        return wantOutput ? child.readAllProcessOutput() : juce::String();
    }
}

TEST_F (EditorFixture, StateCodeTravelsThroughTheSystemClipboard)
{
    const auto xclip = findProgram ("xclip");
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
        read = runServingTheClipboard ({ xclip.getFullPathName(), "-o", "-selection", "clipboard" }, true);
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
        runServingTheClipboard ({ xclip.getFullPathName(), "-i", "-selection", "clipboard", source.getFullPathName() }, false);
        editor->pasteState();
    }

    EXPECT_TRUE (controller().findPresetByName ("From Xclip"));
    EXPECT_EQ (product->param (TestProduct::gain).getText(), product->param (TestProduct::gain).valueToText (6.5));

    // Take the selection back, so the xclip child ends.
    editor->copyState();
}
