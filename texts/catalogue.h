#pragma once

// The catalogues as the build compiles them from po/*.po into a table per
// language (scripts/compile-catalogues writes catalogues.cpp).

#include "language.h"

#include <array>
#include <cstddef>

struct CatalogueEntry {
    const char* Context;  // "" where the text has none
    const char* Text;     // the source, the singular of a plural
    const char* const* Forms;  // the translation; of a plural, one per form
    int FormCount;
};

struct Catalogue {
    const CatalogueEntry* Entries;  // sorted by Context, then Text, as strcmp orders them
    std::size_t Count;
    int (*PluralForm)(long count);  // the form for a count
};

// One per language, in the order of Languages.
extern const std::array<Catalogue, Languages.size()> Catalogues;
