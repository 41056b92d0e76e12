#pragma once

// Texts in the program's language (language.h), from the catalogues in po/,
// which the build compiles into the program (scripts/compile-catalogues): no
// file is read at run time. A text's source, and its key in the catalogues,
// is the design's Czech; the five error messages' is their English.

#include <initializer_list>
#include <string>
#include <string_view>

// Marks a text for the catalogues where it is only data; Tr gives it in the
// program's language where it is used.
#define N_(text) text

// The text in the current language, or the text itself where the catalogue
// has none.
const char* Tr(const char* text);
// A text whose source reads alike in places that other languages may tell
// apart (a catalogue's msgctxt).
const char* TrIn(const char* context, const char* text);
// The form for `count` by the language's plural rule (Plural-Forms).
const char* TrCount(const char* one, const char* many, long count);

// `message` with each {name} in it replaced by its field's value; other text,
// and a {name} no field has, as they stand.
struct Field {
    std::string_view Name;
    std::string_view Value;
};
std::string Fill(std::string_view message, std::initializer_list<Field> fields);
