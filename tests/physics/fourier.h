#pragma once

// Spectra of probe records: the discrete-time Fourier transform exp(-j omega n Dt)
// sampled at `length` points per 1/Dt, with the record zero-padded to `length`.
// When a record holds a whole response, its samples are exact values of the
// response's transform, so ratios of two records' spectra are exact transfer
// functions.

#include <complex>
#include <vector>

using Spectrum = std::vector<std::complex<double>>;

// Bins 0 .. length / 2. Uses FFTW.
Spectrum SpectrumOf(const std::vector<double>& record, int length);

// Frequency of bin `bin` of a transform of `length` points, Hz.
double BinFrequency(int bin, int length);

// Bins where the spectrum reaches at least 1% of its peak, 0 Hz left out
// (the lossy slab models divide by the frequency).
std::vector<int> UsefulBand(const Spectrum& spectrum);
