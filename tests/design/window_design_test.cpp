// The window's design as both faces build it: every control where the window
// can show it, and named as the window names its controls.
#include "window_design.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

const std::array<const ChoiceGroupDesign*, 3> Groups{&PermittivityGroup, &ConductivityGroup, &ThicknessGroup};

bool Inside(const Place& inner, int width, int height)
{
    return inner.Left >= 0 && inner.Top >= 0 && inner.Left + inner.Width <= width && inner.Top + inner.Height <= height;
}

}  // namespace

// The client area holds every control, and each radio button starts inside its
// group box (the last of a group may reach past the box's right edge, which
// clips it, as designed).
TEST(WindowDesign, TheClientAreaHoldsEveryControl)
{
    for (const ControlDesign* control : {&Image1Design, &Button1Design, &Button2Design})
        EXPECT_TRUE(Inside(control->At, ClientWidth, ClientHeight)) << control->Name;
    for (const ChoiceGroupDesign* group : Groups) {
        EXPECT_TRUE(Inside(group->Box.At, ClientWidth, ClientHeight)) << group->Box.Name;
        for (const RadioDesign& radio : group->Radios) {
            EXPECT_LT(radio.At.Left, group->Box.At.Width) << radio.Name;
            EXPECT_LE(radio.At.Top + radio.At.Height, group->Box.At.Height) << radio.Name;
        }
    }
}

// Controls are named by kind and running number in the order the window
// creates them, and every radio button has its choice's caption.
TEST(WindowDesign, ControlsAreNumberedInTheOrderOfCreation)
{
    EXPECT_STREQ(Image1Design.Name, "Image1");
    EXPECT_STREQ(Button1Design.Name, "Button1");
    EXPECT_STREQ(Button2Design.Name, "Button2");
    int radios = 0, boxes = 0;
    for (const ChoiceGroupDesign* group : Groups) {
        EXPECT_EQ(group->Box.Name, "GroupBox" + std::to_string(++boxes));
        for (std::size_t row = 0; row < group->Radios.size(); ++row) {
            EXPECT_EQ(group->Radios[row].Name, "RadioButton" + std::to_string(++radios));
            const char* caption = group->RadioCaption(row);
            ASSERT_NE(caption, nullptr);
            EXPECT_NE(std::string(caption), "") << group->Radios[row].Name;
        }
    }
    EXPECT_EQ(radios, 24);
}
