// Prints the window's design as JSON, for the page's build (assemble.mjs),
// which writes the page's controls, styles and the site's manifest from it:
// the title, the client size, the face colour, the picture's size, the run
// length, and the controls in the order the window creates them (image,
// buttons, the three groups), all as designed; and for each language the
// texts the page shows (the title, the captions but the radio buttons', which
// are notation, and the page's own texts, page_texts.h), from the catalogues.
// Built with em++ beside the module and run by node at build time; nothing of
// it ships in the page but the texts.

#include "language.h"
#include "page_texts.h"
#include "window_design.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// A JSON string literal of a text in UTF-8.
std::string Quoted(const char* text)
{
    std::string json = "\"";
    for (const char* c = text; *c; ++c) {
        if (static_cast<unsigned char>(*c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(*c));
            json += escaped;
            continue;
        }
        if (*c == '"' || *c == '\\')
            json += '\\';
        json += *c;
    }
    return json + '"';
}

std::string PlaceJson(const Place& at)
{
    return "\"left\":" + std::to_string(at.Left) + ",\"top\":" + std::to_string(at.Top) +
           ",\"width\":" + std::to_string(at.Width) + ",\"height\":" + std::to_string(at.Height);
}

// The control's members, without braces, for what a group adds.
std::string ControlMembers(const char* name, const char* caption, const Place& at)
{
    return "\"name\":" + Quoted(name) + ",\"caption\":" + Quoted(caption) + ',' + PlaceJson(at);
}

std::string ControlJson(const ControlDesign& control)
{
    return '{' + ControlMembers(control.Name, control.Caption, control.At) + '}';
}

std::string GroupJson(const ChoiceGroupDesign& group)
{
    std::string json = '{' + ControlMembers(group.Box.Name, group.Box.Caption, group.Box.At) + ",\"radios\":[";
    for (std::size_t row = 0; row < group.Radios.size(); ++row) {
        const RadioDesign& radio = group.Radios[row];
        json += (row ? ",{" : "{") + ControlMembers(radio.Name, group.RadioCaption(row), radio.At) + '}';
    }
    return json + "]}";
}

// As CSS writes it: #rrggbb.
std::string ColourJson(std::uint32_t rgb)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xffffff));
    return Quoted(text);
}

// The texts the page shows in the current language: the captions by the
// names of their controls.
std::string TextsJson()
{
    const ControlDesign* captioned[] = {&Image1Design, &Button1Design, &Button2Design, &PermittivityGroup.Box,
                                        &ConductivityGroup.Box, &ThicknessGroup.Box};
    std::string captions;
    for (const ControlDesign* control : captioned)
        captions += (captions.empty() ? "" : ",") + Quoted(control->Name) + ':' + Quoted(Tr(control->Caption));
    const LanguageInfo& language = InfoOf(CurrentLanguage());
    return "{\"tag\":" + Quoted(language.Tag) + ",\"name\":" + Quoted(language.OwnName) +
           ",\"title\":" + Quoted(Tr(WindowTitle)) + ",\"captions\":{" + captions +
           "},\"noJavaScript\":" + Quoted(Tr(NoJavaScriptText)) + ",\"noWebAssembly\":" +
           Quoted(Tr(NoWebAssemblyText)) + ",\"ended\":" + Quoted(Tr(EndedText)) + ",\"ok\":" +
           Quoted(Tr(ErrorOkText)) + '}';
}

std::string LanguagesJson()
{
    std::string json;
    for (const LanguageInfo& language : Languages) {
        SetLanguage(language.Of);
        json += (json.empty() ? "" : ",") + TextsJson();
    }
    SetLanguage(Language::Cs);
    return '[' + json + ']';
}

}  // namespace

int main()
{
    const std::string json =
        "{\"title\":" + Quoted(WindowTitle) + ",\"width\":" + std::to_string(ClientWidth) +
        ",\"height\":" + std::to_string(ClientHeight) + ",\"faceColour\":" + ColourJson(FaceColour) +
        ",\"picture\":{\"width\":" + std::to_string(PictureWidth) + ",\"height\":" + std::to_string(PictureHeight) +
        "},\"stepsPerRun\":" + std::to_string(StepsPerRun) + ",\"image\":" + ControlJson(Image1Design) +
        ",\"buttons\":[" + ControlJson(Button1Design) + ',' + ControlJson(Button2Design) + "],\"groups\":[" +
        GroupJson(PermittivityGroup) + ',' + GroupJson(ConductivityGroup) + ',' + GroupJson(ThicknessGroup) +
        "],\"languages\":" + LanguagesJson() + '}';
    std::puts(json.c_str());
    return 0;
}
