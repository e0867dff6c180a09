// Whole pictures of the toolbar and of every preset and instance dialog at 100 % and 150 % (the
// dialogs whose messages are longest at 125 % too),
// against goldens (tests/golden/editor; VANTEL_UPDATE_GOLDEN=1 rewrites them).
#include "EditorFixture.h"

#include "GuiTestSupport.h"
#include "gui/overlays/DialogLayout.h"
#include "gui/overlays/PresetDialogs.h"
#include "gui/overlays/SharePresetOverlay.h"
#include "gui/widgets/SharedFonts.h"

namespace
{
    const float pictureScales[] = { 1.0f, 1.5f };

    juce::String scaleSuffix (float s) { return s == 1.0f ? "_100" : "_150"; }

    /** The looks answer typeface requests with the shared faces only once they exist; a picture
        painted first in its process would otherwise show the fallback face. */
    void ensureSharedFaces() { SharedFonts::getInstance(); }
}

TEST_F (EditorFixture, ToolbarPictures)
{
    ensureSharedFaces();
    openEditor();
    ticks (4);   // the curtain is gone
    editor->baseWidth = 977;   // the product editor's width

    for (const float s : pictureScales)
    {
        editor->setScale (s);
        editor->tick();

        const auto image = guitest::snapshot (*editor).getClippedImage ({ 0, 0, editor->getWidth(), editor->toolbarHeight });
        EXPECT_TRUE (guitest::matchesGolden (image, "toolbar" + scaleSuffix (s)));
    }
}

TEST_F (EditorFixture, ToolbarPictureInStateB)
{
    ensureSharedFaces();
    openEditor();
    ticks (4);
    controller().copyAToB();
    controller().selectB();
    controller().setParameterWithUndo (TestProduct::gain, 0.9f);
    editor->baseWidth = 977;
    editor->setScale (1.0f);
    editor->tick();

    const auto image = guitest::snapshot (*editor).getClippedImage ({ 0, 0, editor->getWidth(), editor->toolbarHeight });
    EXPECT_TRUE (guitest::matchesGolden (image, "toolbar_state_b_100"));
}

TEST_F (EditorFixture, DialogPictures)
{
    ensureSharedFaces();
    ASSERT_TRUE (controller().storeUserPreset (manager().findFreeUserSlot (controller().fileName), "Mine"));
    product->makeUniqueInstanceName ("Drums", false);

    struct Dialog { const char* name; std::function<WindowOverlay*()> make; };
    const Dialog dialogs[] =
    {
        { "create", [&] { return new AddUserPresetOverlay ("CREATE USER PRESET", controller()); } },
        { "overwrite_user", [&]
            {
                auto* d = new OverwriteUserPresetOverlay ("OVERWRITE USER PRESET", controller());
                d->confirmButton.setButtonText ("Overwrite preset");
                d->nameEditor.setText ("Mine", false);
                return d;
            } },
        { "revert_default", [] { return new RevertDefaultPresetOverlay(); } },
        { "delete", [] { return new DeleteUserPresetOverlay (11, "Mine"); } },
        { "slots_full", [] { return new CannotCreatePresetOverlay(); } },
        { "rename", [&]
            {
                auto* d = new EditInstanceNameOverlay (*product);
                d->nameEditor.setText ("Drums", false);
                return d;
            } },
    };

    for (const auto& d : dialogs)
    {
        for (const float s : pictureScales)
        {
            std::unique_ptr<WindowOverlay> overlay (d.make());
            overlay->setScale (s);
            // A disabled button's caption comes out a little differently once other pictures were
            // painted in the same process; one per cent of the pixels leaves room for it.
            EXPECT_TRUE (guitest::matchesGolden (guitest::snapshot (*overlay), juce::String ("dialog_") + d.name + scaleSuffix (s),
                                                 { 16, 0.01 }));
        }
    }
}

TEST_F (EditorFixture, MessagesWrapInsideTheirDialogsAtEveryScale)
{
    ensureSharedFaces();
    const juce::String longName = "Mastering Bus Limiter (Loud Mix)";   // 32 characters, the most a name takes
    ASSERT_EQ (longName.length(), DialogLayout::maxNameLength);

    struct Dialog { const char* name; std::function<ConfirmOverlay*()> make; };
    const Dialog dialogs[] =
    {
        { "delete_long_name", [&] { return new DeleteUserPresetOverlay (11, longName); } },
        { "overwrite_default", [] { return new OverwriteDefaultPresetOverlay(); } },
    };

    for (const auto& d : dialogs)
    {
        for (const float s : { 1.0f, 1.25f, 1.5f })
        {
            std::unique_ptr<ConfirmOverlay> overlay (d.make());
            overlay->setScale (s);
            const auto image = guitest::snapshot (*overlay);
            const auto what = juce::String (d.name) + " at " + juce::String (s);

            // The right margin beside the message, down to the buttons, holds no text.
            const int margin = overlay->scaled (14.0f);
            int darkInMargin = 0;
            for (int y = 0; y < overlay->cancelButton.getY(); ++y)
                for (int x = image.getWidth() - margin; x < image.getWidth(); ++x)
                    darkInMargin += image.getPixelAt (x, y).getBrightness() < 0.4f ? 1 : 0;
            EXPECT_EQ (darkInMargin, 0) << what;

            const auto suffix = s == 1.0f ? "_100" : (s == 1.25f ? "_125" : "_150");
            EXPECT_TRUE (guitest::matchesGolden (image, juce::String ("dialog_") + d.name + suffix, { 16, 0.01 })) << what;
        }
    }
}

TEST_F (EditorFixture, ShareDialogPictures)
{
    ensureSharedFaces();
    openEditor();
    SystemStateClipboard clipboard;

    for (const float s : pictureScales)
    {
        SharePresetOverlay overlay (clipboard, {});
        overlay.productName = product->getName();
        overlay.code = editor->buildStateCode();
        overlay.presetNameField.setText ("Drums Bus (Live)", true);
        flushMessages();   // the name reaches the code through the field's change message
        ASSERT_TRUE (overlay.codeField.getText().startsWith ("<TestStrip _preset_name=\"Drums Bus (Live)\" "));
        overlay.setScale (s);
        EXPECT_TRUE (guitest::matchesGolden (guitest::snapshot (overlay), juce::String ("dialog_share") + scaleSuffix (s), { 16, 0.01 }));
    }
}
