#include "language.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

Language Current = Language::Cs;

}  // namespace

const LanguageInfo& InfoOf(Language language)
{
    return Languages[static_cast<std::size_t>(language)];
}

std::optional<Language> ParseLanguage(std::string_view tag)
{
    const std::string_view primary = tag.substr(0, tag.find_first_of("-_.@"));
    // A tag's region, script or encoding may follow; the primary subtag is
    // two or three letters, as in BCP 47 and POSIX locale names.
    if (primary.size() < 2 || primary.size() > 3 || (primary.size() < tag.size() && primary.size() + 1 == tag.size()))
        return std::nullopt;
    std::string lower;
    for (const char c : primary) {
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return std::nullopt;
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const auto found = std::find_if(Languages.begin(), Languages.end(),
                                    [&lower](const LanguageInfo& info) { return lower == info.Tag; });
    if (found == Languages.end())
        return std::nullopt;
    return found->Of;
}

Language CurrentLanguage()
{
    return Current;
}

void SetLanguage(Language language)
{
    Current = language;
}
