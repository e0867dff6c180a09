#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** The full path of a file in the maker's configuration folder (the user's application-data
    folder + "/Orvane/" + name), or of the folder itself for an empty name. */
juce::String makeMakerDataPath (const juce::String& name);

/** The text format of every configuration file: UTF-8 with the default XML header, lines
    wrapped at 255 characters, "\r\n" line ends. */
const juce::XmlElement::TextFormat& configFileFormat();

/** Guards the product file while presets are written or loaded and while the settings store
    loads it. Taken after the state controller's lock and after settingsStoreLock. */
extern juce::CriticalSection presetFileLock;

/** Guards the settings store's document. Taken before presetFileLock. */
extern juce::CriticalSection settingsStoreLock;

/** Reading and writing the XML configuration files of the maker folder. */
struct ConfigFile
{
    /** Files larger than this are not read: a real configuration file is a few hundred
        kilobytes, and a runaway file must not take the host's memory. */
    static constexpr juce::int64 maxFileSize = 16 * 1024 * 1024;

    /** The root tag of every configuration file. */
    static constexpr const char* rootTag = "Orvane";

    /** Parses a configuration file. Null when the file is missing, larger than maxFileSize,
        not UTF-8 text (binary content) or not well-formed XML. */
    static std::unique_ptr<juce::XmlElement> read (const juce::File& file);

    /** Writes the document whole with configFileFormat through a temporary file beside the
        target, which then replaces it, so the target is never left truncated. False when any
        step failed; the target is then unchanged. */
    static bool write (const juce::XmlElement& root, const juce::File& file);

    /** True when the file is missing or holds no bytes at all: such a file holds nothing to
        keep, so the product file's writers start a new document over it. */
    static bool isMissingOrEmpty (const juce::File& file);

    /** Creates the maker folder when it is missing; false when it still does not exist. */
    static bool ensureMakerFolder();

    /** True when the element's tag is the root tag, ignoring letter case. */
    static bool hasRootTag (const juce::XmlElement& element);

    /** Tags compare ignoring letter case (JUCE's own lookup asserts on such matches). */
    static bool tagMatches (const juce::XmlElement& element, const juce::String& tag);

    /** The first child element with the tag, ignoring letter case; null when there is none. */
    static juce::XmlElement* findChild (const juce::XmlElement& parent, const juce::String& tag);

    /** A boolean attribute: true when its first non-blank character is 1, t, T, y or Y. */
    static bool isTrue (const juce::String& value);
};
