#pragma once

// The main window as designed: its title, client area, run length and controls,
// as plain data. The desktop window and the page both build themselves from it.
// Its texts are the design's Czech, the sources of the catalogues (Tr gives
// them in the program's language, translation.h).

#include "translation.h"

#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr const char* WindowTitle = N_("Vlna jdouci skrz desku - 1D FDTD");

// The designed outer size is 1036 x 714; this is the client area inside a
// typical frame, and it holds every control.
inline constexpr int ClientWidth = 1028, ClientHeight = 680;

// The window's face, Windows' button-face grey (0xRRGGBB), behind every control.
inline constexpr std::uint32_t FaceColour = 0xf0f0f0;

// The image control's size: its own picture, which shows the plot unscaled
// from its top-left corner.
inline constexpr int PictureWidth = 1017, PictureHeight = 601;

// Time steps of one run started by "Start".
inline constexpr int StepsPerRun = 60001;

// Position and size in pixels, relative to the parent.
struct Place { int Left, Top, Width, Height; };

// A control of the window. The image shows no caption: its Caption is the
// name assistive technology gives the picture.
struct ControlDesign {
    const char* Name;
    const char* Caption;
    Place At;
};

inline constexpr ControlDesign Image1Design{
    "Image1", N_("Elektricke pole podel mrizky: prubeh pole, obrys desky a osa"), {8, 8, PictureWidth, PictureHeight}};
inline constexpr ControlDesign Button1Design{"Button1", N_("Start"), {32, 624, 75, 25}};
inline constexpr ControlDesign Button2Design{"Button2", N_("Konec"), {128, 624, 75, 25}};

// A radio button; its caption is its row's in the group's choice table.
struct RadioDesign {
    const char* Name;
    Place At;
};

// A group box with one radio button per row of its choice table, in the
// table's order, the first one checked at start.
struct ChoiceGroupDesign {
    ControlDesign Box;
    std::span<const RadioDesign> Radios;
    const char* (*RadioCaption)(std::size_t row);  // the choice table's caption of the row
};

// In the order the window creates them, after the image and the two buttons;
// that is also the stacking and tab order.
extern const ChoiceGroupDesign PermittivityGroup;  // PermittivityChoices
extern const ChoiceGroupDesign ConductivityGroup;  // ConductivityChoices
extern const ChoiceGroupDesign ThicknessGroup;     // ThicknessChoices
