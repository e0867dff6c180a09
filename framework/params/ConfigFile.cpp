#include "framework/params/ConfigFile.h"

#include <cstring>

namespace
{
constexpr const char* makerFolderName = "Orvane";
constexpr int configLineWrapLength = 255;
} // namespace

juce::CriticalSection presetFileLock;
juce::CriticalSection settingsStoreLock;

juce::String makeMakerDataPath (const juce::String& name)
{
    const auto base = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getFullPathName()
                    + "/" + makerFolderName;
    return name.isEmpty() ? base : base + "/" + name;
}

const juce::XmlElement::TextFormat& configFileFormat()
{
    static const juce::XmlElement::TextFormat format = []
    {
        juce::XmlElement::TextFormat f;
        f.customEncoding = "UTF-8";
        f.addDefaultHeader = true;
        f.lineWrapLength = configLineWrapLength;
        f.newLineChars = "\r\n";
        return f;
    }();

    return format;
}

std::unique_ptr<juce::XmlElement> ConfigFile::read (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > maxFileSize)
        return {};

    juce::MemoryBlock data;

    if (! file.loadFileAsData (data) || data.getSize() == 0 || (juce::int64) data.getSize() > maxFileSize)
        return {};

    auto* text = static_cast<const char*> (data.getData());
    auto size = data.getSize();

    // Text files hold no zero bytes and only valid UTF-8; anything else is not ours to parse.
    if (std::memchr (text, 0, size) != nullptr || ! juce::CharPointer_UTF8::isValidString (text, (int) size))
        return {};

    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (text))
    {
        text += 3;
        size -= 3;
    }

    // Parsed from memory, so no external DTD or entity file is ever opened.
    return juce::XmlDocument::parse (juce::String::fromUTF8 (text, (int) size));
}

bool ConfigFile::write (const juce::XmlElement& root, const juce::File& file)
{
    return root.writeTo (file, configFileFormat());
}

bool ConfigFile::isMissingOrEmpty (const juce::File& file)
{
    return ! file.exists() || (file.existsAsFile() && file.getSize() == 0);
}

bool ConfigFile::ensureMakerFolder()
{
    const juce::File folder (makeMakerDataPath ({}));

    if (! folder.isDirectory())
        folder.createDirectory();

    return folder.isDirectory();
}

bool ConfigFile::hasRootTag (const juce::XmlElement& element)
{
    return tagMatches (element, rootTag);
}

bool ConfigFile::tagMatches (const juce::XmlElement& element, const juce::String& tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

juce::XmlElement* ConfigFile::findChild (const juce::XmlElement& parent, const juce::String& tag)
{
    for (auto* child : parent.getChildIterator())
        if (tagMatches (*child, tag))
            return child;

    return nullptr;
}

bool ConfigFile::isTrue (const juce::String& value)
{
    const auto first = value.trimStart()[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}
