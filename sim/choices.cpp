/*
 * The run parameters on offer, which RunControl::Start looks up by row number, so reordering
 * entries changes what a row selects.
 */
#include "simulation.h"

const std::array<PermittivityChoice, 5> PermittivityChoices{{
    {"er=1", 1.0}, {"er=2", 2.0}, {"er=4", 4.0}, {"er=8", 8.0}, {"er=16", 16.0},
}};

const std::array<ConductivityChoice, 9> ConductivityChoices{{
    {"0", 0}, {"1", 1}, {"2", 2}, {"4", 4}, {"8", 8},
    {"16", 16}, {"32", 32}, {"64", 64}, {"128", 128},
}};

// Each number is ten times its label, so "1/2" gives 5.
const std::array<ThicknessChoice, 10> ThicknessChoices{{
    {"1", 10}, {"2", 20}, {"3", 30}, {"5", 50}, {"10", 100},
    {"20", 200}, {"40", 400}, {"80", 800}, {"120", 1200}, {"1/2", 5},
}};
