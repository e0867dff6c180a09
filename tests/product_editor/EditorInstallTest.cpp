/*
 * Checks the hook that ties the shared GUI resources to processor lifetime. Once
 * installVantelEditor has run, destroying the last live processor deletes the font holder and
 * empties the image cache, while a surviving instance keeps both. Without the install, destroying
 * a processor leaves the holder in place.
 */
#include "BinaryData.h"
#include "gui/widgets/SharedFonts.h"
#include "gui/widgets/SharedImages.h"
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"
#include "product/processor/OrvaneVantelAudioProcessor.h"
#include "tests/framework/TempFolders.h"

#include <gtest/gtest.h>

TEST (SharedFontsTest, TheProductsLastInstanceReleasesTheHolderOnceTheEditorIsInstalled)
{
    // Keeps the processors from reading or writing the real configuration folder.
    TempConfigHome home;
    installVantelEditor();
    auto first = std::make_unique<OrvaneVantelAudioProcessor>();
    auto second = std::make_unique<OrvaneVantelAudioProcessor>();
    SharedFonts::getInstance();
    // One decoded picture, so the cache count shows whether the release happened.
    SharedImages::get (BinaryData::knobCap_png, BinaryData::knobCap_pngSize);

    // The second processor still lives, so nothing is released yet.
    first.reset();
    EXPECT_TRUE (SharedFonts::hasInstance());
    EXPECT_EQ (SharedImages::size(), 1);

    second.reset();
    EXPECT_FALSE (SharedFonts::hasInstance());
    EXPECT_EQ (SharedImages::size(), 0);

    // The next use builds the holder again, and the next last instance releases it again.
    auto third = std::make_unique<OrvaneVantelAudioProcessor>();
    EXPECT_NE (SharedFonts::getInstance(), nullptr);
    third.reset();
    EXPECT_FALSE (SharedFonts::hasInstance());

    // Clearing these static hooks returns later tests in this process to a processor without the
    // editor library.
    OrvaneVantelAudioProcessor::editorFactory = nullptr;
    OrvaneVantelAudioProcessor::releaseEditorResources = nullptr;
}

TEST (SharedFontsTest, TheProcessorAloneLeavesTheHolderAlone)
{
    // Without the editor library installed, the processor knows nothing of the GUI's fonts.
    TempConfigHome home;
    SharedFonts::getInstance();
    std::make_unique<OrvaneVantelAudioProcessor>().reset();
    EXPECT_TRUE (SharedFonts::hasInstance());
    // Deleted here because the processor left alone the holder that this test built.
    SharedFonts::deleteInstance();
}
