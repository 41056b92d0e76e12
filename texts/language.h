#pragma once

// The languages the program speaks. Czech, as the window was designed, unless
// asked for another (the desktop's --language, the page's ?lang=): the window's
// texts are part of its design, whatever the system's or the browser's language.

#include <array>
#include <optional>
#include <string_view>

enum class Language : unsigned char { Cs, En, Sk, De, Pl, Fr, Es, Uk };

struct LanguageInfo {
    Language Of;
    const char* Tag;      // BCP 47, as <html lang> and --language take it
    const char* OwnName;  // the language's name in itself
};

inline constexpr std::array<LanguageInfo, 8> Languages{{
    {Language::Cs, "cs", "Čeština"},
    {Language::En, "en", "English"},
    {Language::Sk, "sk", "Slovenčina"},
    {Language::De, "de", "Deutsch"},
    {Language::Pl, "pl", "Polski"},
    {Language::Fr, "fr", "Français"},
    {Language::Es, "es", "Español"},
    {Language::Uk, "uk", "Українська"},
}};

const LanguageInfo& InfoOf(Language language);

// A language tag as users write it: "en", "EN", "en-GB", "en_GB", "uk-UA",
// "de_DE.UTF-8": its primary subtag, if the program has that language.
std::optional<Language> ParseLanguage(std::string_view tag);

// The whole program speaks one language at a time, the design's by default.
Language CurrentLanguage();
void SetLanguage(Language language);
