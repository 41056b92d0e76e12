// What the page calls in the module: a handful of plain functions around the
// one RunControl. The page reads the design from here, passes the checked rows
// to "Start", advances the runs a slice at a time and shows the parts of the
// picture that changed from the module's memory.

#include "run_control.h"
#include "run_control_testing.h"
#include "run_pace.h"
#include "shown_picture.h"
#include "step_timing.h"
#include "window_design.h"

#include <emscripten/emscripten.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace {

RunControl& Program()
{
    static RunControl program([] { return emscripten_get_now(); });
    return program;
}

// What the page's canvases show of the program's picture, and the parts the
// last show brought.
ShownPicture& Shown()
{
    static ShownPicture shown;
    return shown;
}
std::span<const ShownPicture::Part> ShownParts;

// The design's JSON is appended piece by piece to one string: a chain of
// temporary strings costs the module kilobytes (each may throw, and each throw
// needs its cleanup).

// A JSON string literal of a caption or name (plain ASCII, as the design's are).
void Quoted(std::string& json, const char* text)
{
    json += '"';
    for (const char* c = text; *c; ++c) {
        if (*c == '"' || *c == '\\')
            json += '\\';
        json += *c;
    }
    json += '"';
}

// "key":value
void NumberJson(std::string& json, const char* key, int value)
{
    char digits[12];
    json += '"';
    json += key;
    json += "\":";
    json.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void PlaceJson(std::string& json, const Place& at)
{
    NumberJson(json, "left", at.Left);
    json += ',';
    NumberJson(json, "top", at.Top);
    json += ',';
    NumberJson(json, "width", at.Width);
    json += ',';
    NumberJson(json, "height", at.Height);
}

// The control's object, left open for what a group adds.
void OpenControlJson(std::string& json, const char* name, const char* caption, const Place& at)
{
    json += "{\"name\":";
    Quoted(json, name);
    json += ",\"caption\":";
    Quoted(json, caption);
    json += ',';
    PlaceJson(json, at);
}

void ControlJson(std::string& json, const char* name, const char* caption, const Place& at)
{
    OpenControlJson(json, name, caption, at);
    json += '}';
}

void GroupJson(std::string& json, const ChoiceGroupDesign& group)
{
    OpenControlJson(json, group.Box.Name, group.Box.Caption, group.Box.At);
    json += ",\"radios\":[";
    for (std::size_t row = 0; row < group.Radios.size(); ++row) {
        const RadioDesign& radio = group.Radios[row];
        if (row)
            json += ',';
        ControlJson(json, radio.Name, group.RadioCaption(row), radio.At);
    }
    json += "]}";
}

SimulationState KeptState;

// What the picture in words gave at the last look.
WordsNow Told;

}  // namespace

extern "C" {

// The design as JSON: title, client size, run length, and the controls in the
// order the window creates them (image, buttons, the three groups).
EMSCRIPTEN_KEEPALIVE const char* fdtd_design()
{
    static const std::string design = [] {
        std::string json = "{\"title\":";
        Quoted(json, WindowTitle);
        json += ',';
        NumberJson(json, "width", ClientWidth);
        json += ',';
        NumberJson(json, "height", ClientHeight);
        json += ',';
        NumberJson(json, "stepsPerRun", StepsPerRun);
        json += ",\"image\":";
        ControlJson(json, Image1Design.Name, Image1Design.Caption, Image1Design.At);
        json += ",\"buttons\":[";
        ControlJson(json, Button1Design.Name, Button1Design.Caption, Button1Design.At);
        json += ',';
        ControlJson(json, Button2Design.Name, Button2Design.Caption, Button2Design.At);
        json += "],\"groups\":[";
        GroupJson(json, PermittivityGroup);
        json += ',';
        GroupJson(json, ConductivityGroup);
        json += ',';
        GroupJson(json, ThicknessGroup);
        json += "]}";
        return json;
    }();
    return design.c_str();
}

// Outcomes: 0 idle, 1 running, 2 failed (fdtd_error), 3 ended, 4 waiting for
// the pace (fdtd_wait_ms).
EMSCRIPTEN_KEEPALIVE int fdtd_start(int permittivity, int conductivity, int thickness)
{
    return static_cast<int>(Program().Start(permittivity, conductivity, thickness));
}

// At most `mostSteps` steps (a whole number).
EMSCRIPTEN_KEEPALIVE int fdtd_advance(double milliseconds, double mostSteps)
{
    return static_cast<int>(Program().Advance(milliseconds, static_cast<long long>(mostSteps)));
}

EMSCRIPTEN_KEEPALIVE double fdtd_wait_ms()
{
    return Program().WaitMs();
}

// The page's address may give the runs another pace: its text, written by the
// page into fdtd_text(), `length` bytes. 1 if it is a pace (run_pace.h), 0 if
// not, and the pace stays as it was.
EMSCRIPTEN_KEEPALIVE char* fdtd_text()
{
    static char text[32];
    return text;
}

EMSCRIPTEN_KEEPALIVE int fdtd_set_steps_per_second(int length)
{
    if (length < 0 || length > 32)
        return 0;
    const std::optional<int> pace = ParseStepsPerSecond(std::string_view(fdtd_text(), static_cast<std::size_t>(length)));
    if (pace)
        Program().SetStepsPerSecond(*pace);
    return pace ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int fdtd_steps_per_second()
{
    return Program().StepsPerSecond();
}

EMSCRIPTEN_KEEPALIVE void fdtd_end()
{
    Program().End();
}

EMSCRIPTEN_KEEPALIVE const char* fdtd_error()
{
    return Program().LastError().c_str();
}

EMSCRIPTEN_KEEPALIVE int fdtd_runs_in_progress()
{
    return static_cast<int>(Program().RunsInProgress());
}

EMSCRIPTEN_KEEPALIVE double fdtd_steps_done()
{
    return static_cast<double>(Program().StepsDone());
}

EMSCRIPTEN_KEEPALIVE double fdtd_changing_steps()
{
    return static_cast<double>(Program().ChangingSteps());
}

EMSCRIPTEN_KEEPALIVE double fdtd_picture_version()
{
    return static_cast<double>(Program().PictureVersion());
}

EMSCRIPTEN_KEEPALIVE int fdtd_picture_width() { return PictureWidth; }
EMSCRIPTEN_KEEPALIVE int fdtd_picture_height() { return PictureHeight; }

// The picture as Image1's canvas takes it: bytes R, G, B, A per pixel, row by
// row; and the view of it below one screen pixel per picture pixel, rows the
// view's width apart.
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

// For tests only: after the next "Start" sets its run up, field `what` (0 EField,
// 1 HField, 2 SimTime, 3 PulseWidth) at `cell` takes `value`.
EMSCRIPTEN_KEEPALIVE void fdtd_plant_fault(int what, int cell, double value)
{
    RunControlTesting::PlantAfterNextSetUp(Program(), [what, cell, value](SimulationState& state) {
        switch (what) {
        case 0: state.EField.at(cell) = value; break;
        case 1: state.HField.at(cell) = value; break;
        case 2: state.SimTime = value; break;
        case 3: state.PulseWidth = value; break;
        }
    });
}

// For tests only: the simulation kept aside, and put back, as a test puts a
// planted fault right again.
EMSCRIPTEN_KEEPALIVE void fdtd_keep_state()
{
    KeptState = RunControlTesting::Simulation(Program());
}

EMSCRIPTEN_KEEPALIVE void fdtd_restore_state()
{
    RunControlTesting::Simulation(Program()) = KeptState;
}

// For tests only: runs of `steps` steps from the next "Start" on.
EMSCRIPTEN_KEEPALIVE void fdtd_set_steps_per_run(int steps)
{
    RunControlTesting::SetStepsPerRun(Program(), steps);
}

// For tests only: the slab the last "Start" set up: 0 EpsR, 1 Sigma, 2 SlabTenths, 3 SlabEnd.
EMSCRIPTEN_KEEPALIVE double fdtd_slab(int what)
{
    const SimulationState& state = RunControlTesting::Simulation(Program());
    switch (what) {
    case 0: return state.EpsR;
    case 1: return static_cast<double>(state.Sigma);
    case 2: return state.SlabTenths;
    default: return state.SlabEnd;
    }
}

// For the benchmark: `steps` time steps alone, in milliseconds.
EMSCRIPTEN_KEEPALIVE double fdtd_time_steps(int steps)
{
    return TimeSteps(steps, emscripten_get_now);
}

}  // extern "C"
