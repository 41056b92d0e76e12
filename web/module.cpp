// What the page calls in the module (page/program.mjs): a handful of plain
// functions around the one RunControl. The page passes the checked rows to
// "Start", advances the runs a slice at a time, shows the parts of the picture
// that changed from the module's memory and puts the runs in words. The tests'
// hooks are test_hooks.cpp's; the design reaches the page when it is built
// (design_json.cpp).

#include "language.h"
#include "module_program.h"
#include "run_pace.h"
#include "shown_picture.h"
#include "translation.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace {

// What the page's canvases show of the program's picture, and the parts the
// last show brought.
ShownPicture& Shown()
{
    static ShownPicture shown;
    return shown;
}
std::span<const ShownPicture::Part> ShownParts;

// What the picture in words gave at the last look.
WordsNow Told;

// The text of a pace, as the page writes it.
char Text[32];

}  // namespace

RunControl& Program()
{
    static RunControl program([] { return emscripten_get_now(); });
    return program;
}

extern "C" {

// Outcomes: 0 idle, 1 running, 2 failed (fdtd_error), 3 ended, 4 waiting for
// the pace.
EMSCRIPTEN_KEEPALIVE int fdtd_start(int permittivity, int conductivity, int thickness)
{
    return static_cast<int>(Program().Start(permittivity, conductivity, thickness));
}

EMSCRIPTEN_KEEPALIVE int fdtd_advance(double milliseconds)
{
    return static_cast<int>(Program().Advance(milliseconds));
}

// The page's address may give the runs another pace, and the page its
// language: its text, `length` bytes, which the page writes where
// fdtd_text(length) says, or nowhere (0) if it is longer than any pace.
EMSCRIPTEN_KEEPALIVE char* fdtd_text(int length)
{
    return length >= 0 && static_cast<std::size_t>(length) <= sizeof Text ? Text : nullptr;
}

// 1 if the text is a pace (run_pace.h), 0 if not, and the pace stays as it was.
EMSCRIPTEN_KEEPALIVE int fdtd_set_steps_per_second(int length)
{
    if (!fdtd_text(length))
        return 0;
    const std::optional<int> pace = ParseStepsPerSecond(std::string_view(Text, static_cast<std::size_t>(length)));
    if (pace)
        Program().SetStepsPerSecond(*pace);
    return pace ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int fdtd_steps_per_second()
{
    return Program().StepsPerSecond();
}

// The words and the error messages from now on in the language of the tag
// (language.h's ParseLanguage): its index in Languages, or -1 where the tag
// names none, and the language stays.
EMSCRIPTEN_KEEPALIVE int fdtd_set_language(int length)
{
    if (!fdtd_text(length))
        return -1;
    const std::optional<Language> language = ParseLanguage(std::string_view(Text, static_cast<std::size_t>(length)));
    if (!language)
        return -1;
    SetLanguage(*language);
    return static_cast<int>(*language);
}

EMSCRIPTEN_KEEPALIVE void fdtd_end()
{
    Program().End();
}

// In the current language: the message's English is its source.
EMSCRIPTEN_KEEPALIVE const char* fdtd_error()
{
    return Tr(Program().LastError().c_str());
}

EMSCRIPTEN_KEEPALIVE int fdtd_runs_in_progress()
{
    return static_cast<int>(Program().RunsInProgress());
}

EMSCRIPTEN_KEEPALIVE double fdtd_picture_version()
{
    return static_cast<double>(Program().PictureVersion());
}

// The picture as Image1's canvas takes it, PictureWidth x PictureHeight (the
// canvas's size in the design): bytes R, G, B, A per pixel, row by row; and
// the view of it below one screen pixel per picture pixel, rows the view's
// width apart.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* fdtd_picture_rgba() { return Shown().CanvasPixels(); }
EMSCRIPTEN_KEEPALIVE const std::uint32_t* fdtd_view_rgba() { return Shown().ViewPixels(); }

// A view of width x height pixels, reduced at once from the picture as last
// shown; none at 0 x 0.
EMSCRIPTEN_KEEPALIVE void fdtd_set_view_size(int width, int height)
{
    Shown().SetViewSize(width, height);
}

// Brings the canvases' pixels up to date with the run's last whole frame and
// returns how many parts changed; fdtd_shown_parts holds them, eight numbers
// each: left, top, width and height in the picture, then in the view.
EMSCRIPTEN_KEEPALIVE int fdtd_show_picture()
{
    const RunControl::Frame frame = Program().LastFrame();
    ShownParts = Shown().Show(frame.Pixels, frame.PixelsPerRow);
    return static_cast<int>(ShownParts.size());
}

EMSCRIPTEN_KEEPALIVE const ShownPicture::Part* fdtd_shown_parts()
{
    static_assert(sizeof(ShownPicture::Part) == 8 * sizeof(int));
    return ShownParts.data();
}

// The picture in words (words/narration_loop.h): looks at what the runs told
// and returns the milliseconds until something held back is due, -1 when
// nothing waits; fdtd_told_announcement and fdtd_told_description then hold
// what to put on the page now, "" for nothing.
EMSCRIPTEN_KEEPALIVE double fdtd_tell_words()
{
    Told = Program().Words().Tell(emscripten_get_now());
    return Told.WaitMs.value_or(-1);
}

EMSCRIPTEN_KEEPALIVE const char* fdtd_told_announcement()
{
    return Told.Announcement ? Told.Announcement->c_str() : "";
}

EMSCRIPTEN_KEEPALIVE const char* fdtd_told_description()
{
    return Told.Description ? Told.Description->c_str() : "";
}

}  // extern "C"
