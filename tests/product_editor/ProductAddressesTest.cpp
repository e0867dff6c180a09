// The product's own addresses and name, as its editor opens and asks them.
#include "gui/editor/UpdateCheck.h"
#include "gui/overlays/SettingsOverlay.h"
#include "tests/product_editor/ProductEditorFixture.h"

// Which control opens which address is the framework's (its tests use addresses of their own);
// here, the addresses the product gives it.
TEST_F (ProductEditor, TheEditorHasTheProductsAndTheMakersAddresses)
{
    const auto& links = editor->links;
    const struct { const juce::String& link; const char* expected; } cases[] =
    {
        { links.productPage,    "https://orvane.com/products/qvz-vantel" },
        { links.manual,         "https://orvane.com/products/qvz-vantel/manual" },
        { links.videoTutorial,  "https://orvane.com/products/qvz-vantel/video" },
        { links.bugReport,      "https://orvane.com/support/report-a-bug" },
        { links.facebookPage,   "https://www.facebook.com/orvane" },
        { links.twitterPage,    "https://twitter.com/orvane" },
        { links.supportAddress, "support@orvane.com" },
        { links.versionService, "https://api.orvane.com" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.link, c.expected);
}

TEST_F (ProductEditor, TheToolbarOpensTheProductPageAndTheSupportMailNamesTheProduct)
{
    juce::StringArray browsed;
    editor->openInBrowser = [&browsed] (const juce::URL& url) { browsed.add (url.toString (false)); };

    editor->buttonClicked (&editor->productPageButton);
    editor->buttonClicked (&editor->settingsButton);
    auto* settings = dynamic_cast<SettingsOverlay*> (editor->dialogOverlay);
    ASSERT_NE (settings, nullptr);
    settings->buttonClicked (&settings->supportButton);

    EXPECT_EQ (browsed, (juce::StringArray { "https://orvane.com/products/qvz-vantel",
                                             "mailto:support@orvane.com?subject=Technical%20support%20for%20QVZ%20Vantel" }));
}

TEST_F (ProductEditor, TheUpdateCheckAsksTheMakersServiceForTheProductByName)
{
    auto& controller = processor->stateController;
    const auto service = UpdateCheck::readServiceUrl (controller, editor->links.versionService);

    EXPECT_EQ (UpdateCheck::requestUrl (service, processor->getName()),
               "https://api.orvane.com/api/version.php?p=QVZ%20Vantel");

    // With nothing stored, the default service is written back to the product file.
    juce::String stored;
    ASSERT_TRUE (controller.readSetting ("update_service", "url", {}, stored));
    EXPECT_EQ (stored, "https://api.orvane.com");
}
