// The launcher that opens pages, e-mails and folders: one argument vector, never a shell line.
#include "gui/editor/UrlLauncher.h"
#include "gui/editor/WebLinks.h"
#include "tests/framework/TempFolders.h"

#include <gtest/gtest.h>

TEST (UrlLauncher, TheTargetIsTheOpenersOneArgument)
{
    const DesktopLauncher launcher;

    const struct { const char* target; juce::StringArray expected; } cases[] =
    {
        { "https://maker.example/products/test-strip", { "xdg-open", "https://maker.example/products/test-strip" } },
        { "mailto:help@maker.example?subject=Technical%20support%20for%20Test%20Strip",
          { "xdg-open", "mailto:help@maker.example?subject=Technical%20support%20for%20Test%20Strip" } },
        { "/home/a b/it's \"here\"; $(rm -rf ~) `id`/Orvane", { "xdg-open", "/home/a b/it's \"here\"; $(rm -rf ~) `id`/Orvane" } },
        // Nothing the opener could read as an option, and nothing the child would drop.
        { "--help", {} },
        { "-", {} },
        { "", {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (launcher.argumentsFor (c.target), c.expected) << c.target;
}

TEST (UrlLauncher, AStartedOpenerGetsTheTextVerbatimAndNoShellReadsIt)
{
    // "touch" as the opener creates a file named exactly by its one argument: had a shell read
    // the text, the quotes would be gone and the substitutions would have run.
    TempFolder scratch;
    DesktopLauncher launcher ("touch");
    const auto folder = scratch.get();
    const juce::String name = "it's \"quoted\"; $(id) `id` & | > x";
    const auto target = folder.getChildFile (name);

    auto* process = launcher.start (target.getFullPathName());
    ASSERT_NE (process, nullptr);
    ASSERT_TRUE (process->waitForProcessToFinish (20000));

    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 1);
}

TEST (UrlLauncher, FoldersAreShownOnlyWhenTheyExist)
{
    TempFolder scratch;
    DesktopLauncher launcher ("true");

    EXPECT_TRUE (launcher.showFolder (scratch.get()));
    EXPECT_FALSE (launcher.showFolder (scratch.get().getChildFile ("missing")));
    EXPECT_FALSE (launcher.openLink ("-x"));
}

TEST (UrlLauncher, SupportMailNamesTheProductPercentEncoded)
{
    EXPECT_EQ (WebLinks::supportMail ("help@maker.example", "Test Strip"), "mailto:help@maker.example?subject=Technical%20support%20for%20Test%20Strip");
    EXPECT_EQ (WebLinks::percentEncode (juce::CharPointer_UTF8 ("a-b_c.d~e f+g&h/\xc3\xa9")), "a-b_c.d~e%20f%2Bg%26h%2F%C3%A9");
}
