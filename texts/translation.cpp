/*
 * Looks texts up in the current language's table and puts values into their named fields. Lookups
 * share one binary search by context and source text; where it yields no usable form, the source
 * text comes back. The language is read at each call, so a pointer fetched before SetLanguage
 * keeps the earlier wording.
 */
#include "translation.h"

#include "catalogue.h"

#include <algorithm>
#include <cstring>

namespace {

const CatalogueEntry* Find(const char* context, const char* text)
{
    const Catalogue& catalogue = Catalogues[static_cast<std::size_t>(CurrentLanguage())];
    const CatalogueEntry* end = catalogue.Entries + catalogue.Count;
    // Must order entries exactly as the table is sorted, or the search misses texts that are
    // there.
    const auto before = [](const CatalogueEntry& entry, const std::pair<const char*, const char*>& key) {
        const int byContext = std::strcmp(entry.Context, key.first);
        return byContext < 0 || (byContext == 0 && std::strcmp(entry.Text, key.second) < 0);
    };
    const CatalogueEntry* found = std::lower_bound(catalogue.Entries, end, std::make_pair(context, text), before);
    // lower_bound gives the first entry not before the key, which may be a different text.
    if (found == end || std::strcmp(found->Context, context) != 0 || std::strcmp(found->Text, text) != 0)
        return nullptr;
    return found;
}

}  // namespace

const char* TrIn(const char* context, const char* text)
{
    const CatalogueEntry* entry = Find(context, text);
    // The result may be the caller's own pointer, so it lives no longer than `text` does.
    return entry && entry->FormCount > 0 && *entry->Forms[0] ? entry->Forms[0] : text;
}

const char* Tr(const char* text)
{
    return TrIn("", text);
}

const char* TrCount(const char* one, const char* many, long count)
{
    // The singular alone is the key; `many` serves only the fallback, which 0 takes too.
    if (const CatalogueEntry* entry = Find("", one)) {
        const int form = Catalogues[static_cast<std::size_t>(CurrentLanguage())].PluralForm(count);
        if (form >= 0 && form < entry->FormCount && *entry->Forms[form])
            return entry->Forms[form];
    }
    return count == 1 ? one : many;
}

std::string Fill(std::string_view message, std::initializer_list<Field> fields)
{
    std::string filled;
    filled.reserve(message.size() + 16);
    while (!message.empty()) {
        const std::size_t open = message.find('{');
        // Without a '{', close becomes npos as well, so one test covers either brace missing.
        const std::size_t close = open == std::string_view::npos ? open : message.find('}', open);
        if (close == std::string_view::npos) {
            filled += message;
            break;
        }
        const std::string_view name = message.substr(open + 1, close - open - 1);
        const auto field = std::find_if(fields.begin(), fields.end(), [name](const Field& f) { return f.Name == name; });
        // Values go straight to the output and are not searched for braces: "{number} %" with
        // "-33" gives "-33 %".
        filled += message.substr(0, open);
        if (field != fields.end())
            filled += field->Value;
        else
            filled += message.substr(open, close - open + 1);
        message.remove_prefix(close + 1);
    }
    return filled;
}
