#pragma once

#include "TempFolders.h"

#include <clocale>
#include <cstdlib>
#include <locale>

/**
    Switches the process to a comma-decimal locale (de_DE.UTF-8) for the lifetime of the object,
    as a host running in such a locale would. When the machine has no such locale installed it
    compiles one once with localedef into a temporary folder. isActive() says whether the switch
    worked (the C locale's decimal point is then ",").
*/
class CommaLocale
{
public:
    CommaLocale()
    {
        previous = std::setlocale (LC_ALL, nullptr);

        if (! activate())
        {
            compileLocaleOnce();
            activate();
        }
    }

    ~CommaLocale()
    {
        std::setlocale (LC_ALL, previous.toRawUTF8());
        std::locale::global (std::locale::classic());
    }

    bool isActive() const { return active; }

private:
    static constexpr const char* localeName = "de_DE.UTF-8";

    bool activate()
    {
        if (std::setlocale (LC_ALL, localeName) == nullptr)
            return false;

        const auto* conv = std::localeconv();
        active = conv != nullptr && juce::String (conv->decimal_point) == ",";

        if (active)
        {
            try { std::locale::global (std::locale (localeName)); }
            catch (...) {}
        }

        return active;
    }

    static void compileLocaleOnce()
    {
        static TempFolder folder;
        static bool tried = false;

        if (tried)
            return;

        tried = true;
        const auto target = folder.get().getChildFile (localeName);
        const auto command = "localedef -i de_DE -f UTF-8 " + target.getFullPathName().quoted() + " >/dev/null 2>&1";

        // localedef exits non-zero for mere warnings; the compiled folder is what counts.
        [[maybe_unused]] const int status = std::system (command.toRawUTF8());

        if (target.isDirectory())
            setenv ("LOCPATH", folder.get().getFullPathName().toRawUTF8(), 1);
    }

    juce::String previous;
    bool active = false;
};
