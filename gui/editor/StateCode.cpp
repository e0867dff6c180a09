#include "gui/editor/StateCode.h"

#include "framework/params/StateController.h"

#include <cmath>

namespace StateCode
{
juce::String elementName (const juce::String& productName)
{
    return productName.removeCharacters (" ");
}

juce::String build (const StateController& controller, const juce::String& productName)
{
    juce::XmlElement element (elementName (productName));
    controller.createStateXml (element);

    // One line, no declaration: the code travels through clipboards and mail bodies.
    auto format = juce::XmlElement::TextFormat().withoutHeader().singleLine();
    format.lineWrapLength = 60;

    juce::MemoryOutputStream stream (256);
    element.writeTo (stream, format);
    return stream.toUTF8();
}

juce::String withPresetName (const juce::String& code, const juce::String& name)
{
    const juce::String marker = juce::String (" ") + presetNameAttribute + "=\"";
    const int firstSpace = code.indexOfChar (' ');
    const auto head = firstSpace > 0 ? code.substring (0, firstSpace) : juce::String();
    juce::String tail;

    if (code.contains (marker))
    {
        // The name is always the first attribute: the rest starts after its closing quote.
        const int firstQuote = code.indexOfChar ('"');
        const int secondQuote = firstQuote < 0 ? -1 : code.indexOfChar (firstQuote + 1, '"');
        tail = secondQuote < 0 ? code : code.substring (secondQuote + 1);
    }
    else
    {
        tail = code.substring (head.length());
    }

    if (name.isEmpty())
        return head + tail;

    return head + marker + name + "\"" + tail;
}

std::optional<Pasted> read (const juce::String& text, const juce::String& productName, const ParamManager& manager)
{
    const auto code = text.trim();

    // A written code is exactly one empty element: its values escape every '<'. Anything more
    // (a declaration, a document type with entities of its own, comments, a second or nested
    // element, text content) is refused before the parser sees it.
    if (! code.startsWithChar ('<') || ! code.endsWith ("/>") || code.indexOfChar (1, '<') >= 0)
        return std::nullopt;

    juce::XmlDocument document (code);
    const auto element = document.getDocumentElement();

    if (element == nullptr || document.getLastParseError().isNotEmpty()
        || ! element->hasTagName (elementName (productName)) || element->getFirstChildElement() != nullptr)
        return std::nullopt;

    Pasted pasted;
    std::vector<bool> seen ((size_t) manager.size(), false);

    for (int a = 0; a < element->getNumAttributes(); ++a)
    {
        const auto name = element->getAttributeName (a);

        if (name == presetNameAttribute)
        {
            if (pasted.presetName.has_value())
                return std::nullopt;

            pasted.presetName = element->getAttributeValue (a);
            continue;
        }

        if (manager.extraAttributeNames.count (name) != 0)
            continue;

        int index = -1;

        for (int i = 0; i < manager.size() && index < 0; ++i)
            if ((manager.get (i)->getFlags() & Parameter::notStored) == 0 && manager.get (i)->getName() == name)
                index = i;

        if (index < 0 || seen[(size_t) index])
            return std::nullopt;

        seen[(size_t) index] = true;
        const auto* p = manager.get (index);
        double value = 0.0;

        if (! p->textToValue (element->getAttributeValue (a), value) || ! std::isfinite (value)
            || value < p->getMin() || value > p->getMax())
            return std::nullopt;

        pasted.changes.emplace_back (index, p->toNormalised (value));
    }

    return pasted;
}
}
