#pragma once

#include <cmath>

// The pulse window's cosine. Maths libraries round cos differently (glibc and
// musl disagree on a few in a hundred arguments of the window), so in double it
// is the program's own, made of IEEE basic operations alone: every IEEE machine
// rounds it the same. The x87 type keeps the maths library's.
double Cosine(double x);
inline long double Cosine(long double x) { return std::cos(x); }
