#pragma once

#include <stdexcept>

// The one error a run can end with; what() is the text the user sees
// ("Range check error", "Integer overflow", "Invalid floating point operation",
// "Floating point division by zero", "Floating point overflow").
class RunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Index check for a loop bound computed at run time.
void CheckCellRange(long long first, long long last, long long low, long long high);

// Checked 32-bit integer arithmetic.
int CheckedAdd(int a, int b);
int CheckedMul(int a, int b);

// Floating-point faults: invalid operation, division by zero and overflow raise,
// underflow and inexact do not. They are cleared before the guarded code and
// tested after it (fault_noting.h says who notes them), so that the guarded
// code runs to its end as the processor's flags let it.
void ClearFloatingPointFlags();
void CheckFloatingPointFlags();
