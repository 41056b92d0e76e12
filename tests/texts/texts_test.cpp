// The program's languages: the tags users give, the numbers each language
// writes, texts with named placeholders, and the catalogues' tables.

#include "catalogue.h"
#include "language.h"
#include "numbers.h"
#include "translation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

namespace {

// Sets a language for one test and the design's back after it.
class InLanguage {
public:
    explicit InLanguage(Language language) { SetLanguage(language); }
    // Sets Czech whatever was set before, so an instance nested in another would leave the rest of
    // the outer scope in Czech.
    ~InLanguage() { SetLanguage(Language::Cs); }
};

TEST(Language, TagsReduceToWhatTheProgramHas)
{
    // What follows the language after a hyphen or underscore is dropped, as in de_DE.UTF-8, but it
    // may not be empty: "en-" is refused. Longer words that merely begin with a known tag are
    // refused too.
    const struct {
        const char* Tag;
        std::optional<Language> Means;
    } cases[] = {
        {"cs", Language::Cs},       {"en", Language::En},     {"EN", Language::En},
        {"en-GB", Language::En},    {"en_GB", Language::En},  {"de_DE.UTF-8", Language::De},
        {"uk-UA", Language::Uk},    {"pl", Language::Pl},     {"sk", Language::Sk},
        {"fr-CA", Language::Fr},    {"es-419", Language::Es}, {"pt_BR", std::nullopt},
        {"", std::nullopt},         {"e", std::nullopt},      {"english", std::nullopt},
        {"en-", std::nullopt},      {"c", std::nullopt},      {"C.UTF-8", std::nullopt},
        {"e1", std::nullopt},       {"-en", std::nullopt},    {"cz", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseLanguage(c.Tag), c.Means) << '"' << c.Tag << '"';
    // Each language's own tag must lead back to it.
    for (const LanguageInfo& info : Languages)
        EXPECT_EQ(ParseLanguage(info.Tag), info.Of) << info.Tag;
}

TEST(Language, CzechUnlessAskedOtherwise)
{
    // Holds in a shared process only if earlier tests put Czech back, which InLanguage's
    // destructor does.
    EXPECT_EQ(CurrentLanguage(), Language::Cs);
    {
        InLanguage english(Language::En);
        EXPECT_STREQ(Tr("Konec"), "Quit");
    }
    EXPECT_STREQ(Tr("Konec"), "Konec");
}

TEST(Numbers, AsEachLanguageWritesThem)
{
    // Hundredths takes a whole number of hundredths and drops trailing zeros: 50 gives 0,5 and
    // 1600 gives 16. Percent takes a fraction: 0.6666 is 66.66 and rounds to 67. English writes
    // its minus as U+2212, Czech as a hyphen.
    const struct {
        Language In;
        const char *Half, *Whole, *Percent, *Negative;
    } cases[] = {
        {Language::Cs, "0,5", "16", "67 %", "-33 %"},
        {Language::En, "0.5", "16", "67%", "\u221233%"},
    };
    for (const auto& c : cases) {
        InLanguage language(c.In);
        SCOPED_TRACE(InfoOf(c.In).Tag);
        EXPECT_EQ(Hundredths(50), c.Half);
        EXPECT_EQ(Hundredths(1600), c.Whole);
        EXPECT_EQ(Percent(0.6666), c.Percent);
        EXPECT_EQ(Percent(-0.3325), c.Negative) << "half away from zero, as no platform's printf rounds it";
    }
    // The loop's last InLanguage is gone, so these are in Czech. The zero inside 1,05 must stay,
    // unlike a trailing one.
    EXPECT_EQ(Hundredths(125), "1,25");
    EXPECT_EQ(Hundredths(105), "1,05");
    // -0.004 is -0.4 percent, which rounds to zero and must lose its sign.
    EXPECT_EQ(Percent(-0.004), "0 %") << "no minus zero";
    EXPECT_EQ(Percent(1e300), "100000000000 %") << "clamped, not out of a long's range";
}

TEST(Fill, NamedPlaceholdersInAnyOrder)
{
    EXPECT_EQ(Fill("{a} a {b}", {{"b", "2"}, {"a", "1"}}), "1 a 2");
    EXPECT_EQ(Fill("{b}{a}{b}", {{"a", "x"}, {"b", "y"}}), "yxy");
    // A placeholder with no value given stays in the text as it stands, braces included, and so
    // does one that is never closed.
    EXPECT_EQ(Fill("no {name} here", {}), "no {name} here");
    EXPECT_EQ(Fill("open { and } close", {{"a", "1"}}), "open { and } close");
    EXPECT_EQ(Fill("unclosed {a", {{"a", "1"}}), "unclosed {a");
    EXPECT_EQ(Fill("", {{"a", "1"}}), "");
}

// The tables are what lookups assume: sorted, so that the binary search finds
// every entry, and a plural's forms as many as its language's rule gives.
TEST(Catalogues, SortedWithAFormForEveryPluralForm)
{
    for (const LanguageInfo& info : Languages) {
        const Catalogue& catalogue = Catalogues[static_cast<std::size_t>(info.Of)];
        SCOPED_TRACE(info.Tag);
        // Starting at 1 compares each entry with the one before it. The order is by context first,
        // then by text, and strict, so a duplicate pair fails as well.
        for (std::size_t i = 1; i < catalogue.Count; ++i) {
            const CatalogueEntry &a = catalogue.Entries[i - 1], &b = catalogue.Entries[i];
            const int byContext = std::strcmp(a.Context, b.Context);
            EXPECT_TRUE(byContext < 0 || (byContext == 0 && std::strcmp(a.Text, b.Text) < 0)) << b.Text;
        }
        // PluralForm gives an index from zero, so the largest index plus one is the number of
        // forms needed. Trying 0 to 999 stands in for all counts.
        int most = 0;
        for (long n = 0; n < 1000; ++n)
            most = std::max(most, catalogue.PluralForm(n) + 1);
        // An entry has either a single form or the full set; anything between would leave some
        // count without its form.
        for (std::size_t i = 0; i < catalogue.Count; ++i)
            EXPECT_TRUE(catalogue.Entries[i].FormCount == 1 || catalogue.Entries[i].FormCount == most)
                << catalogue.Entries[i].Text;
        // TrIn looks in the current language, so it must be set before the entries are looked up.
        // A wrong order in the table would show here as a text not found.
        InLanguage language(info.Of);
        for (std::size_t i = 0; i < catalogue.Count; ++i) {
            if (catalogue.Entries[i].FormCount == 1) {
                EXPECT_STREQ(TrIn(catalogue.Entries[i].Context, catalogue.Entries[i].Text),
                             catalogue.Entries[i].Forms[0]);
            }
        }
    }
}

TEST(Catalogues, PluralsByEachLanguagesRule)
{
    const char* one = "Na mrizce je {count} puls: {pulses}.";
    const char* many = "Na mrizce je {count} pulsu: {pulses}.";
    EXPECT_STREQ(TrCount(one, many, 1), "Na mrizce je {count} puls: {pulses}.");
    // This form is neither of the two arguments, so it can come only from the Czech catalogue.
    for (long n : {2, 3, 4})
        EXPECT_STREQ(TrCount(one, many, n), "Na mrizce jsou {count} pulsy: {pulses}.") << n;
    // Czech goes by the whole number, not its last digit: 21 and 22 take the same form as 5, not
    // those of 1 and 2.
    for (long n : {5, 11, 21, 22})
        EXPECT_STREQ(TrCount(one, many, n), "Na mrizce je {count} pulsu: {pulses}.") << n;
    // English has one form for 1 and another for the rest, so 2 and 21 must agree where 1 and 2
    // differ.
    InLanguage english(Language::En);
    EXPECT_STRNE(TrCount(one, many, 1), TrCount(one, many, 2));
    EXPECT_STREQ(TrCount(one, many, 2), TrCount(one, many, 21));
}

}  // namespace
