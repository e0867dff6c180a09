#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <fstream>
#include <string>

/** A new empty folder below the system's temporary folder, deleted with everything in it. */
class TempFolder
{
public:
    TempFolder()
    {
        // mkdtemp makes the name and the folder in one step, so test processes running in
        // parallel never share a folder.
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("orvane_test_XXXXXX").getFullPathName().toStdString();

        if (mkdtemp (pattern.data()) != nullptr)
            folder = juce::File (pattern);
    }

    ~TempFolder() { folder.deleteRecursively(); }

    const juce::File& get() const { return folder; }

private:
    juce::File folder;
    JUCE_DECLARE_NON_COPYABLE (TempFolder)
};

/**
    Points HOME and XDG_CONFIG_HOME at a temporary folder for the lifetime of the object, so that
    the maker folder (~/.config/Orvane) lies inside it and the real home is never touched.
*/
class TempConfigHome
{
public:
    TempConfigHome()
        : previousHome (juce::SystemStats::getEnvironmentVariable ("HOME", {})),
          previousConfig (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {})),
          hadConfig (std::getenv ("XDG_CONFIG_HOME") != nullptr)
    {
        setenv ("HOME", home.get().getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", home.get().getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    }

    ~TempConfigHome()
    {
        setenv ("HOME", previousHome.toRawUTF8(), 1);

        if (hadConfig)
            setenv ("XDG_CONFIG_HOME", previousConfig.toRawUTF8(), 1);
        else
            unsetenv ("XDG_CONFIG_HOME");
    }

    /** The maker folder as the code under test must find it. */
    juce::File makerFolder() const { return home.get().getChildFile (".config/Orvane"); }

    /** A file in the maker folder. */
    juce::File makerFile (const juce::String& name) const { return makerFolder().getChildFile (name); }

private:
    TempFolder home;
    juce::String previousHome, previousConfig;
    bool hadConfig;
};

// Write the bytes as they are, as the whole of the file, making its folder first (JUCE deletes a
// file that is replaced with no data).
inline void writeBytes (const juce::File& file, const std::string& bytes)
{
    file.getParentDirectory().createDirectory();
    std::ofstream out (file.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline void writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    file.getParentDirectory().createDirectory();
    std::ofstream out (file.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
    out.write (static_cast<const char*> (bytes.getData()), (std::streamsize) bytes.getSize());
}
