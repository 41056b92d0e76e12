#pragma once

// Numbers as the program's language writes them, alike on every platform and
// on both faces: the digits and their rounding are the program's own; the
// decimal separator, the minus sign and the percent sign's spacing are the
// catalogue's (printf, Qt and the browsers round halves differently).

#include <string>

// A whole number: "-33", "60001" (no grouping of thousands).
std::string WholeNumber(long long value);
// Hundredths of a unit (none negative), without the decimals there are none of: "16", "0,5", "1,25".
std::string Hundredths(long hundredths);
// A share as a whole percentage, rounded half away from zero: "-33 %", "67 %".
std::string Percent(double share);
