// The local data package: export, import, deletion and showing the folder, on folders of the
// test's own, without choosers.
#include "EditorFixture.h"

#include "gui/editor/LocalData.h"
#include "gui/overlays/LocalDataActions.h"
#include "gui/overlays/SettingsOverlay.h"

#include <map>

namespace
{
    using Tree = std::map<juce::String, juce::String>;   // relative path -> content

    /** Every regular file below the folder with its content. */
    Tree readTree (const juce::File& folder)
    {
        Tree tree;
        for (const auto& [file, relative] : LocalData::collectFiles (folder))
            tree[relative] = file.loadFileAsString();
        return tree;
    }

    void writeTree (const juce::File& folder, const Tree& tree)
    {
        for (const auto& [relative, content] : tree)
        {
            const auto file = folder.getChildFile (relative);
            file.getParentDirectory().createDirectory();
            file.replaceWithText (content);
        }
    }

    const Tree configTree { { "global.conf", "<Orvane><checkForUpdate>1</checkForUpdate></Orvane>" },
                            { "QVZ Vantel.conf", "<Orvane><presets/></Orvane>" },
                            { ".hidden", "kept too" },
                            { "Other Product/data.bin", "other product's data" } };

    /** A zip of named entries; a null content makes a symbolic-link entry. */
    juce::File writeZip (const juce::File& file, const std::vector<std::pair<juce::String, const char*>>& entries,
                         const juce::File& scratch)
    {
        juce::ZipFile::Builder builder;
        const auto sources = scratch.getChildFile (juce::Uuid().toString());
        sources.createDirectory();
        int n = 0;
        for (const auto& [name, content] : entries)
        {
            const auto source = sources.getChildFile ("source" + juce::String (n++));
            if (content == nullptr)
                sources.createSymbolicLink (source, false);   // a link at source, pointing to the folder
            else
                source.replaceWithText (content);
            builder.addFile (source, 0, name);
        }
        file.deleteFile();
        juce::FileOutputStream out (file);
        builder.writeToStream (out, nullptr);
        return file;
    }

    /** Fails every write after the first bytes: a disk that fills up half way. */
    struct FillingStream : juce::OutputStream
    {
        explicit FillingStream (const juce::File& f) : file (f) {}
        bool write (const void* data, size_t size) override
        {
            if (written + size > 100)
                return false;
            written += size;
            return file.write (data, size);
        }
        void flush() override { file.flush(); }
        juce::int64 getPosition() override { return (juce::int64) written; }
        bool setPosition (juce::int64) override { return false; }

        juce::FileOutputStream file;
        size_t written = 0;
    };
}

struct LocalDataFixture : ::testing::Test
{
    TempFolder root;
    juce::File config = root.get().getChildFile ("Orvane");
    juce::File scratch = root.get().getChildFile ("scratch");
    juce::File exported = root.get().getChildFile ("package.zip");

    void SetUp() override
    {
        scratch.createDirectory();
        writeTree (config, configTree);
    }
};

TEST_F (LocalDataFixture, ExportedPackageImportsExactlyAndKeepsThePreviousFolder)
{
    const auto exportNotice = LocalData::exportPackage (config, exported);
    EXPECT_TRUE (exportNotice.succeeded);
    EXPECT_EQ (exportNotice.title, "Local data export complete");
    EXPECT_EQ (exportNotice.text, "The local data package has been exported.");

    // Every file at its relative path, stored without compression.
    juce::ZipFile zip (exported);
    juce::StringArray names;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.add (zip.getEntry (i)->filename);
    names.sort (false);
    EXPECT_EQ (names.joinIntoString (","), ".hidden,Other Product/data.bin,QVZ Vantel.conf,global.conf");

    // Change the folder, then bring the package back.
    config.getChildFile ("global.conf").replaceWithText ("<Orvane>changed</Orvane>");
    config.getChildFile ("new since.conf").replaceWithText ("new");
    const auto changed = readTree (config);

    const auto importNotice = LocalData::importPackage (exported, config);
    EXPECT_TRUE (importNotice.succeeded) << importNotice.text;
    EXPECT_EQ (importNotice.title, "Local data import complete");
    EXPECT_EQ (importNotice.text, "The local data package has been imported. Note that the previous local data is kept in "
                                  "the folder \"Orvane.old\" beside the config folder, from where it can be copied back.");
    EXPECT_EQ (LocalData::backupFolderFor (config).getFileName(), config.getFileName() + ".old");
    EXPECT_EQ (readTree (config), configTree);
    EXPECT_EQ (readTree (LocalData::backupFolderFor (config)), changed);
    EXPECT_FALSE (LocalData::temporaryFolderFor (config).exists());

    // A second import keeps in the backup the union of both earlier folders, newer files winning.
    config.getChildFile ("only in second.conf").replaceWithText ("second");
    config.getChildFile ("global.conf").replaceWithText ("<Orvane>second</Orvane>");
    ASSERT_TRUE (LocalData::importPackage (exported, config).succeeded);
    auto expectedBackup = changed;
    expectedBackup["only in second.conf"] = "second";
    expectedBackup["global.conf"] = "<Orvane>second</Orvane>";
    expectedBackup["new since.conf"] = "new";
    EXPECT_EQ (readTree (LocalData::backupFolderFor (config)), expectedBackup);
    EXPECT_EQ (readTree (config), configTree);
}

TEST_F (LocalDataFixture, HostileAndInvalidPackagesAreRefusedAndTheFolderIsUntouched)
{
    const auto unzipFailed = "Opening file failed";
    const auto invalid = "Invalid local data package";

    // Where a refused entry would have been written, had it been written.
    const auto outside = root.get().getChildFile ("x");
    const auto absolute = root.get().getChildFile ("absolute.conf");

    const struct { const char* what; std::vector<std::pair<juce::String, const char*>> entries; const char* title; } cases[] =
    {
        { "one top-level folder",   { { "Orvane/global.conf", "g" }, { "Orvane/QVZ Vantel.conf", "p" } }, invalid },
        { "without global.conf",    { { "QVZ Vantel.conf", "p" } }, invalid },
        { "global.conf a folder",   { { "global.conf/inner", "g" } }, invalid },
        { "a symbolic link",        { { "global.conf", "g" }, { "link", nullptr } }, unzipFailed },
        { "a name with ..",         { { "global.conf", "g" }, { "../x", "escaped" } }, unzipFailed },
        { "a deeper ..",            { { "global.conf", "g" }, { "sub/../../x", "escaped" } }, unzipFailed },
        { "an absolute name",       { { "global.conf", "g" }, { absolute.getFullPathName(), "escaped" } }, unzipFailed },
        { "a backslash name",       { { "global.conf", "g" }, { "..\\x", "escaped" } }, unzipFailed },
        { "no entries",             {}, invalid },
    };

    for (const auto& c : cases)
    {
        const auto package = writeZip (root.get().getChildFile ("case.zip"), c.entries, scratch);
        const auto notice = LocalData::importPackage (package, config);

        EXPECT_FALSE (notice.succeeded) << c.what;
        EXPECT_EQ (notice.title, c.title) << c.what << ": " << notice.text;
        EXPECT_EQ (readTree (config), configTree) << c.what;
        EXPECT_FALSE (LocalData::temporaryFolderFor (config).exists()) << c.what;
        EXPECT_FALSE (LocalData::backupFolderFor (config).exists()) << c.what;
        EXPECT_FALSE (outside.exists()) << c.what;
        EXPECT_FALSE (absolute.exists()) << c.what;
    }

    // Not a zip at all, and a file that is not there.
    const auto text = root.get().getChildFile ("notes.zip");
    text.replaceWithText ("not a zip");
    for (const auto& file : { text, root.get().getChildFile ("missing.zip") })
    {
        const auto notice = LocalData::importPackage (file, config);
        EXPECT_EQ (notice.title, invalid) << file.getFileName();
        EXPECT_EQ (notice.text, "The file doesn't appear to be a valid local data package. Only packages created via the "
                                "export function can be imported.");
        EXPECT_EQ (readTree (config), configTree);
    }

    // What an earlier import left in the temporary folder is not taken into the next one.
    ASSERT_TRUE (LocalData::exportPackage (config, exported).succeeded);
    writeTree (LocalData::temporaryFolderFor (config), { { "stale.conf", "left over" } });
    ASSERT_TRUE (LocalData::importPackage (exported, config).succeeded);
    EXPECT_EQ (readTree (config), configTree);
}

TEST_F (LocalDataFixture, ImportFailingHalfWayLeavesTheOldData)
{
    ASSERT_TRUE (LocalData::exportPackage (config, exported).succeeded);
    config.getChildFile ("global.conf").replaceWithText ("<Orvane>mine</Orvane>");
    const auto mine = readTree (config);

    // The backup cannot be written: a file stands where its folder must go.
    LocalData::backupFolderFor (config).replaceWithText ("in the way");
    const auto notice = LocalData::importPackage (exported, config);

    EXPECT_FALSE (notice.succeeded);
    EXPECT_EQ (notice.title, "Local data import failed");
    EXPECT_TRUE (notice.text.endsWith ("The previous local data is unchanged.")) << notice.text;
    EXPECT_EQ (readTree (config), mine);
    EXPECT_FALSE (LocalData::temporaryFolderFor (config).exists());
}

TEST_F (LocalDataFixture, ExportReplacesAnExistingFileAndAFailedOneKeepsIt)
{
    exported.replaceWithText ("an older package");
    ASSERT_TRUE (LocalData::exportPackage (config, exported).succeeded);
    EXPECT_EQ (juce::ZipFile (exported).getNumEntries(), (int) configTree.size());

    const auto before = exported.loadFileAsString();
    const auto notice = LocalData::exportPackage (config, exported, [] (const juce::File& f)
    {
        return std::make_unique<FillingStream> (f);
    });
    EXPECT_FALSE (notice.succeeded);
    EXPECT_EQ (notice.title, "Local data export failed");
    EXPECT_TRUE (notice.text.endsWith ("The chosen file was not changed.")) << notice.text;
    EXPECT_EQ (exported.loadFileAsString(), before);

    // Nothing of the failed attempt is left beside the chosen file.
    EXPECT_EQ (root.get().findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no).size(), 1);
}

TEST_F (LocalDataFixture, DeletionAsksTwiceAndExportThenFindsNothing)
{
    juce::Component owner;
    LocalDataActions actions (owner);
    actions.configFolder = config;
    std::vector<LocalData::Notice> notices;
    int choosers = 0;
    std::vector<juce::String> questions;
    actions.showNotice = [&] (const LocalData::Notice& n) { notices.push_back (n); };
    actions.chooseFile = [&] (bool forSaving, std::function<void (const juce::File&)> chosen)
    {
        ++choosers;
        chosen (forSaving ? exported : exported);
    };
    actions.ask = [&] (const juce::String& title, const juce::String& text, const juce::String&, std::function<void (bool)> answer)
    {
        questions.push_back (title + ": " + text);
        answer (true);
    };

    actions.exportLocalDataPackage();
    ASSERT_EQ (notices.size(), 1u);
    EXPECT_EQ (notices.back().title, "Local data export complete");

    actions.deleteLocalData();
    ASSERT_EQ (questions.size(), 2u);
    EXPECT_EQ (questions[0], "Deletion of local data: " + LocalDataActions::deletionQuestion (LocalDataActions::fullUserName()));
    EXPECT_TRUE (questions[0].endsWith ("\".\n\nDo you really want to proceed?"));
    EXPECT_EQ (questions[1], "Confirm deletion of local data: You are absolutely sure?");
    ASSERT_EQ (notices.size(), 2u);
    EXPECT_EQ (notices.back().title, "Local data deleted");
    EXPECT_EQ (notices.back().text, "Local data has been deleted.");
    EXPECT_FALSE (notices.back().belongsToDialog);
    EXPECT_FALSE (config.exists());

    // After the deletion: export says so before any chooser.
    choosers = 0;
    actions.exportLocalDataPackage();
    EXPECT_EQ (choosers, 0);
    ASSERT_EQ (notices.size(), 3u);
    EXPECT_EQ (notices.back().title, "Can't find local data");
    EXPECT_EQ (notices.back().text, "Error: Invalid local data structure.");

    // The package exported before the deletion brings everything back.
    actions.importLocalDataPackage();
    EXPECT_EQ (notices.back().title, "Local data import complete");
    EXPECT_EQ (readTree (config), configTree);
}

TEST_F (LocalDataFixture, CancelledQuestionsDeleteNothing)
{
    juce::Component owner;
    LocalDataActions actions (owner);
    actions.configFolder = config;
    int notices = 0;
    actions.showNotice = [&] (const LocalData::Notice&) { ++notices; };

    for (const bool firstAnswer : { false, true })
    {
        int asked = 0;
        actions.ask = [&] (const juce::String&, const juce::String&, const juce::String&, std::function<void (bool)> answer)
        {
            answer (++asked == 1 ? firstAnswer : false);
        };
        actions.deleteLocalData();
        EXPECT_EQ (asked, firstAnswer ? 2 : 1);
    }

    EXPECT_EQ (notices, 0);
    EXPECT_EQ (readTree (config), configTree);
}

TEST_F (EditorFixture, SettingsDialogButtonsRunThePackageOperations)
{
    openEditor();
    editor->buttonClicked (&editor->settingsButton);
    auto* settings = dynamic_cast<SettingsOverlay*> (editor->dialogOverlay);
    ASSERT_NE (settings, nullptr);

    // The dialog's operations work on the maker folder of the temporary home.
    EXPECT_EQ (settings->localData.configFolder, home.makerFolder());
    TempFolder elsewhere;
    const auto package = elsewhere.get().getChildFile ("package.zip");
    juce::StringArray notices;
    settings->localData.showNotice = [&] (const LocalData::Notice& n) { notices.add (n.title); };
    settings->localData.chooseFile = [&] (bool, std::function<void (const juce::File&)> chosen) { chosen (package); };
    settings->localData.ask = [] (const juce::String&, const juce::String&, const juce::String&, std::function<void (bool)> answer) { answer (true); };

    product->globalSettings.save();
    ASSERT_TRUE (home.makerFile ("global.conf").existsAsFile());
    const auto before = readTree (home.makerFolder());

    settings->buttonClicked (&settings->exportButton);
    settings->buttonClicked (&settings->deleteLocalDataButton);
    EXPECT_FALSE (home.makerFolder().exists());
    settings->buttonClicked (&settings->importButton);

    EXPECT_EQ (notices.joinIntoString ("|"), "Local data export complete|Local data deleted|Local data import complete");
    EXPECT_EQ (readTree (home.makerFolder()), before);
}
