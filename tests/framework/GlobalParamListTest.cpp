// The parameter list and "global.conf": first run, round trips, tag case, foreign content,
// atomic replacement, reload from a second writer, failed writes and bad files.
#include "TempFolders.h"

#include "framework/params/ConfigFile.h"
#include "framework/params/FileStamp.h"
#include "framework/params/GlobalParamList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
// Each test gets its own scratch configuration home, and `file` is where the list keeps
// "global.conf" inside its maker folder; `home` is declared first because `file` is computed from
// it during member initialisation.
class GlobalSettingsFile : public ::testing::Test
{
protected:
    TempConfigHome home;
    juce::File file = home.makerFile ("global.conf");

    // The maker folder is created before the write so the file has a place to go; a failed
    // ASSERT_TRUE here returns only from this helper, so the calling test keeps running.
    void writeFile (const juce::String& text)
    {
        home.makerFolder().createDirectory();
        ASSERT_TRUE (file.replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }

    // Wraps a body in the declaration and the Orvane root, with the CRLF line ends the list itself
    // writes, so a case only spells out its children.
    static juce::String document (const juce::String& body)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Orvane>" + body + "</Orvane>\r\n";
    }

    // Collects every parameter's text in list order, so a whole list can be checked against one
    // vector.
    static std::vector<juce::String> textsOf (const GlobalParamList& list)
    {
        std::vector<juce::String> texts;
        for (int i = 0; i < list.size(); ++i)
            texts.push_back (list.get (i)->getText());
        return texts;
    }

    // Counts the plain files directly in the maker folder whose names contain "_temp"; any left
    // after a save would be a leftover of the replacement.
    int countTempFiles() const
    {
        return (int) home.makerFolder().findChildFiles (juce::File::findFiles, false, "*_temp*").size();
    }
};
} // namespace

TEST_F (GlobalSettingsFile, FirstRunWritesTheDefaults)
{
    ASSERT_FALSE (home.makerFolder().exists());
    GlobalParamList list;

    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (list.getFullPath(), file.getFullPathName());

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE (text.contains ("\r\n"));
    // With every CRLF pair removed, any remaining '\n' would be a bare line feed.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));

    const auto root = ConfigFile::read (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "Orvane");

    // The id is random on first run, so its expected text is taken from the list itself.
    struct Expected { const char* tag; juce::String text; };
    const Expected expected[] = {
        { "sliderMode", "velocity" }, { "mouseSensitivity", "100" }, { "useOpenGL", "no" },
        { "checkForUpdate", "no" }, { "showUpdateNotifications", "no" }, { "cacheAnalyzedAudioFiles", "no" },
        { "id", list.get (GlobalParamList::id)->getText() },
    };

    ASSERT_EQ (root->getNumChildElements(), 7);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ (root->getChildElement (i)->getTagName(), expected[i].tag);
        EXPECT_EQ (root->getChildElement (i)->getAllSubText(), expected[i].text);
    }

    // The generated id lies in 0 to 99999999.
    const int id = list.get (GlobalParamList::id)->getIntValue();
    EXPECT_GE (id, 0);
    EXPECT_LT (id, 100000000);
}

// The inner scope destroys the first list before the second one reads, so `again` sees only what
// save() put on disk.
TEST_F (GlobalSettingsFile, ValuesRoundTripExactly)
{
    {
        GlobalParamList list;
        ASSERT_TRUE (list.get (GlobalParamList::sliderMode)->setFromText ("linear"));
        ASSERT_TRUE (list.get (GlobalParamList::mouseSensitivity)->setFromText ("37"));
        ASSERT_TRUE (list.get (GlobalParamList::checkForUpdate)->setFromText ("yes"));
        ASSERT_TRUE (list.get (GlobalParamList::id)->setFromText ("87654321"));
        ASSERT_TRUE (list.save());
    }

    GlobalParamList again;
    // In list order: sliderMode, mouseSensitivity, useOpenGL, checkForUpdate,
    // showUpdateNotifications, cacheAnalyzedAudioFiles, id; the untouched ones keep their
    // defaults.
    EXPECT_EQ (textsOf (again), (std::vector<juce::String> { "linear", "37", "no", "yes", "no", "no", "87654321" }));
    EXPECT_EQ (again.get (GlobalParamList::id)->getIntValue(), 87654321);
    EXPECT_EQ (again.get (GlobalParamList::id)->getPlainValue(), 87654321.0);
}

TEST_F (GlobalSettingsFile, TagsCompareIgnoringCaseAndTextsApplyWithinTheRange)
{
    // Root and tags differ in case from the list's names. "abc" is not an accepted value for
    // checkForUpdate, and <extra> is unknown to the list.
    writeFile ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<orvane><MOUSESENSITIVITY>150</MOUSESENSITIVITY>"
               "<useopengl>yes</useopengl><checkForUpdate>abc</checkForUpdate><id>12</id><extra a=\"1\">keep</extra></orvane>");
    GlobalParamList list;
    EXPECT_EQ (list.get (GlobalParamList::mouseSensitivity)->getIntValue(), 150);
    EXPECT_EQ (list.get (GlobalParamList::useOpenGL)->getText(), "yes");
    EXPECT_EQ (list.get (GlobalParamList::checkForUpdate)->getText(), "no");
    EXPECT_EQ (list.get (GlobalParamList::id)->getIntValue(), 12);

    list.get (GlobalParamList::mouseSensitivity)->setFromText ("500");
    // 500 is clamped to the top of the range, 200.
    EXPECT_EQ (list.get (GlobalParamList::mouseSensitivity)->getIntValue(), 200);
    ASSERT_TRUE (list.save());

    // Updated in place: the lower-case root and tags stay, the foreign element survives.
    const auto root = ConfigFile::read (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "orvane");
    ASSERT_NE (root->getChildByAttribute ("a", "1"), nullptr);
    EXPECT_EQ (root->getChildByAttribute ("a", "1")->getAllSubText(), "keep");
    EXPECT_EQ (root->getChildElement (0)->getTagName(), "MOUSESENSITIVITY");
    EXPECT_EQ (root->getChildElement (0)->getAllSubText(), "200");
    // The file had 5 children; the 3 parameters it lacked are added, giving 8.
    EXPECT_EQ (root->getNumChildElements(), 8);
}

// A root other than Orvane counts as no settings at all: the load keeps the defaults and leaves
// the file untouched. Only an explicit save replaces it with a full Orvane document of 7 children.
TEST_F (GlobalSettingsFile, AForeignRootIsNotReadNorRewrittenByALoad)
{
    const juce::String foreign = "<?xml version=\"1.0\"?>\n<Other><mouseSensitivity>3</mouseSensitivity></Other>\n";
    writeFile (foreign);

    GlobalParamList list;
    EXPECT_EQ (list.get (GlobalParamList::mouseSensitivity)->getIntValue(), 100);
    EXPECT_EQ (file.loadFileAsString(), foreign);

    ASSERT_TRUE (list.save());
    const auto root = ConfigFile::read (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "Orvane");
    EXPECT_EQ (root->getNumChildElements(), 7);
}

// A save writes a new file and puts it in place of the old one, which is why the inode changes
// while the bytes stay the same. The list's own save is not taken as an outside change.
TEST_F (GlobalSettingsFile, SavesReplaceTheFileWholeAndDoNotReloadThemselves)
{
    GlobalParamList list;
    const auto before = FileStamp::of (file);
    const auto content = file.loadFileAsString();

    ASSERT_TRUE (list.save());
    const auto after = FileStamp::of (file);

    EXPECT_EQ (file.loadFileAsString(), content);     // same content
    EXPECT_NE (after.inode, before.inode);             // a new file took the old one's place
    EXPECT_EQ (countTempFiles(), 0);
    EXPECT_FALSE (list.reloadIfChanged (juce::Time::currentTimeMillis()));
}

// Two lists share one file. reloadIfChanged looks at the file only once reloadCheckIntervalMs has
// passed since the last check: start + interval - 1 is refused, start + interval reloads, and a
// later check with no new save reports nothing.
TEST_F (GlobalSettingsFile, AnotherInstancesSaveIsReloadedOnTheNextCheck)
{
    GlobalParamList first, second;
    const juce::int64 start = juce::Time::currentTimeMillis();
    EXPECT_FALSE (second.reloadIfChanged (start));

    // Saved within the same second as the check above: only sub-second stamps show it.
    first.get (GlobalParamList::mouseSensitivity)->setFromText ("42");
    ASSERT_TRUE (first.save());

    EXPECT_FALSE (second.reloadIfChanged (start + GlobalParamList::reloadCheckIntervalMs - 1));   // too soon
    EXPECT_EQ (second.get (GlobalParamList::mouseSensitivity)->getIntValue(), 100);
    EXPECT_TRUE (second.reloadIfChanged (start + GlobalParamList::reloadCheckIntervalMs));
    EXPECT_EQ (second.get (GlobalParamList::mouseSensitivity)->getIntValue(), 42);
    EXPECT_EQ (second.get (GlobalParamList::id)->getIntValue(), first.get (GlobalParamList::id)->getIntValue());
    EXPECT_FALSE (second.reloadIfChanged (start + 2 * GlobalParamList::reloadCheckIntervalMs));
}

// Saving needs the maker folder, but a regular file stands in its place, so save() fails. The
// value set in memory is kept, and the blocking file is not overwritten.
TEST_F (GlobalSettingsFile, AFailedSaveIsReportedAndChangesNothing)
{
    // The maker folder cannot be created: a file stands where it should be.
    home.makerFolder().getParentDirectory().createDirectory();
    ASSERT_TRUE (home.makerFolder().replaceWithText ("not a folder"));

    GlobalParamList list;
    list.get (GlobalParamList::mouseSensitivity)->setFromText ("77");
    EXPECT_FALSE (list.save());
    EXPECT_EQ (list.get (GlobalParamList::mouseSensitivity)->getIntValue(), 77);
    EXPECT_EQ (home.makerFolder().loadFileAsString(), "not a folder");
}

// Any index outside 0..6 yields the one shared sentinel named "invalid". set() with such an index
// changes neither the size nor the existing entries.
TEST_F (GlobalSettingsFile, LookupsOutsideTheListGiveTheSentinel)
{
    GlobalParamList list;
    EXPECT_EQ (list.size(), 7);
    EXPECT_EQ (list.get (-1), &invalidParameter());
    EXPECT_EQ (list.get (7), &invalidParameter());
    EXPECT_EQ (list.get (-1)->getName(), "invalid");

    auto* sliderMode = list.get (0);
    list.set (7, new Parameter ("stray", {}, {}, 0, {}, 0.0, 1.0, 0.0, 0));
    list.set (-1, new Parameter ("stray", {}, {}, 0, {}, 0.0, 1.0, 0.0, 0));
    EXPECT_EQ (list.size(), 7);
    EXPECT_EQ (list.get (0), sliderMode);
}

// Every unreadable or unusable file leaves the defaults in place and stays byte for byte as it
// was. Out-of-range numbers are clamped: -5 becomes 1 and 1e300 becomes 200. An unknown tag is
// skipped, and " 42 " is read despite its spaces.
TEST_F (GlobalSettingsFile, BadFilesLoadWithDefaultsAndAreNotRewrittenByALoad)
{
    struct Case { const char* what; juce::MemoryBlock content; int sensitivity; };

    const auto text = [] (const juce::String& s) { return juce::MemoryBlock (s.toRawUTF8(), s.getNumBytesAsUTF8()); };
    const auto bytes = [] (const std::string& s) { return juce::MemoryBlock (s.data(), s.size()); };
    const char binary[] = { 'P', 'K', 3, 4, 0, 0, (char) 0xff, (char) 0xfe, 'x', 0 };

    Case cases[] = {
        { "empty", {}, 100 },
        { "truncated", text (document ("<mouseSensitivity>42</mouseSens")), 100 },
        { "unclosed root", text ("<Orvane><mouseSensitivity>42</mouseSensitivity>"), 100 },
        { "binary", juce::MemoryBlock (binary, sizeof (binary)), 100 },
        { "invalid UTF-8", bytes ("<Orvane><mouseSensitivity>42</mouseSensitivity><x>\xc3\x28</x></Orvane>"), 100 },
        { "foreign root", text ("<settings><mouseSensitivity>42</mouseSensitivity></settings>"), 100 },
        { "empty root", text (document ("")), 100 },
        { "not numeric", text (document ("<mouseSensitivity>many</mouseSensitivity>")), 100 },
        { "nan", text (document ("<mouseSensitivity>nan</mouseSensitivity>")), 100 },
        { "out of range", text (document ("<mouseSensitivity>-5</mouseSensitivity>")), 1 },
        { "huge number", text (document ("<mouseSensitivity>1e300</mouseSensitivity>")), 200 },
        { "valid part", text (document ("<bogus>x</bogus><mouseSensitivity> 42 </mouseSensitivity>")), 42 },
    };

    for (auto& c : cases)
    {
        // Each case overwrites the same file with its exact bytes before a fresh list reads it;
        // the "empty" case leaves a file of zero bytes.
        writeBytes (file, c.content);

        GlobalParamList list;
        EXPECT_EQ (list.get (GlobalParamList::mouseSensitivity)->getIntValue(), c.sensitivity) << c.what;
        EXPECT_EQ (list.get (GlobalParamList::sliderMode)->getText(), "velocity") << c.what;

        juce::MemoryBlock after;
        file.loadFileAsData (after);
        // Compared as raw bytes, so even invalid UTF-8 or binary content must come back unchanged.
        EXPECT_TRUE (after == c.content) << c.what;
    }
}

TEST_F (GlobalSettingsFile, AHugeFileIsNotRead)
{
    writeFile (document ("<mouseSensitivity>42</mouseSensitivity>"));
    // Padding the file to one byte past ConfigFile::maxFileSize makes it too large to read,
    // although its start still holds a valid setting of 42.
    std::filesystem::resize_file (file.getFullPathName().toStdString(), (std::uintmax_t) ConfigFile::maxFileSize + 1);

    GlobalParamList list;
    EXPECT_EQ (list.get (GlobalParamList::mouseSensitivity)->getIntValue(), 100);
    // The unchanged size shows the refused file was not rewritten with the defaults.
    EXPECT_EQ (file.getSize(), ConfigFile::maxFileSize + 1);
}
