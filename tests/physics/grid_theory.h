#pragma once

// What the program's Yee grid does to a time-harmonic wave, exactly: the
// discrete counterparts of the slab and of an absorbing end, for the grid's
// cell Dx and step Dt.

#include "slab_theory.h"

// A slab of `cells` electric samples with the semi-implicit lossy update, in
// the grid's free space; frequency in Hz.
SlabResponse GridSlab(double epsR, double sigma, int cells, double frequency);

// |reflection| of an end cell that takes its neighbour's value of two steps ago.
double AbsorbingEndReflection(double frequency);
