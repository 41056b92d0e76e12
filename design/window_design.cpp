/*
 * Lays out the three radio button groups as constant tables. Each group joins its box, a span over
 * one of the arrays and a pointer to a CaptionOf instance, so captions are looked up by row in the
 * choice table instead of being stored beside the places. Row i of an array therefore belongs to
 * row i of its table; reorder both together.
 */
#include "window_design.h"

#include "simulation.h"

#include <array>

namespace {

// With the table as a template argument, each instance is a plain function that fits RadioCaption;
// at() throws for a row past the end.
template <const auto& Choices>
const char* CaptionOf(std::size_t row)
{
    return Choices.at(row).Caption;
}

constexpr std::array<RadioDesign, 5> PermittivityRadios{{
    {"RadioButton1", {16, 16, 49, 17}},
    {"RadioButton2", {64, 16, 49, 17}},
    {"RadioButton3", {120, 16, 49, 17}},
    {"RadioButton4", {168, 16, 49, 17}},
    {"RadioButton5", {216, 16, 113, 17}},
}};

// Places count from the group box: RadioButton6 at (16, 16) in a box at (576, 624) stands at (592,
// 640).
constexpr std::array<RadioDesign, 9> ConductivityRadios{{
    {"RadioButton6", {16, 16, 49, 17}},
    {"RadioButton7", {48, 16, 49, 17}},
    {"RadioButton8", {80, 16, 49, 17}},
    {"RadioButton9", {112, 16, 49, 17}},
    {"RadioButton10", {144, 16, 33, 17}},
    {"RadioButton11", {176, 16, 49, 17}},
    {"RadioButton12", {216, 16, 57, 17}},
    {"RadioButton13", {256, 16, 41, 17}},
    {"RadioButton14", {296, 16, 113, 17}},
}};

constexpr std::array<RadioDesign, 10> ThicknessRadios{{
    {"RadioButton15", {16, 16, 49, 17}},
    {"RadioButton16", {48, 16, 49, 17}},
    {"RadioButton17", {88, 16, 49, 17}},
    {"RadioButton18", {144, 16, 49, 17}},
    {"RadioButton19", {200, 16, 33, 17}},
    {"RadioButton20", {256, 16, 49, 17}},
    {"RadioButton21", {312, 16, 57, 17}},
    {"RadioButton22", {376, 16, 41, 17}},
    {"RadioButton23", {424, 16, 113, 17}},
    {"RadioButton24", {480, 16, 113, 17}},
}};

// One radio button per row of the choice table.
static_assert(PermittivityRadios.size() == std::tuple_size_v<decltype(PermittivityChoices)>);
static_assert(ConductivityRadios.size() == std::tuple_size_v<decltype(ConductivityChoices)>);
static_assert(ThicknessRadios.size() == std::tuple_size_v<decltype(ThicknessChoices)>);

}  // namespace

// The span owns nothing; it stays valid because the arrays have static storage.
const ChoiceGroupDesign PermittivityGroup{
    {"GroupBox1", N_("Epsilon er desky"), {272, 616, 289, 41}}, PermittivityRadios, &CaptionOf<PermittivityChoices>};
const ChoiceGroupDesign ConductivityGroup{
    {"GroupBox2", N_("Vodivost desky S/m"), {576, 624, 345, 41}}, ConductivityRadios, &CaptionOf<ConductivityChoices>};
const ChoiceGroupDesign ThicknessGroup{
    {"GroupBox3", N_("Sila desky mm"), {32, 560, 545, 41}}, ThicknessRadios, &CaptionOf<ThicknessChoices>};
