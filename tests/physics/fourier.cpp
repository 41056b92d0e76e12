/*
 * Zero-pads and transforms probe records with FFTW, and picks the bins strong enough to divide by.
 */
#include "fourier.h"

#include "simulation.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

Spectrum SpectrumOf(const std::vector<double>& record, int length)
{
    // The resize below would silently cut off a longer record's tail.
    if (static_cast<int>(record.size()) > length)
        throw std::invalid_argument("record longer than the transform");
    std::vector<double> padded(record);
    padded.resize(length, 0.0);
    // Real input gives a conjugate-symmetric spectrum, so only half is stored: 5 bins for a length
    // of 8.
    Spectrum spectrum(length / 2 + 1);
    // std::complex<double> has the layout of fftw_complex.
    fftw_plan plan = fftw_plan_dft_r2c_1d(length, padded.data(),
                                          reinterpret_cast<fftw_complex*>(spectrum.data()), FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    return spectrum;
}

double BinFrequency(int bin, int length)
{
    return bin / (length * static_cast<double>(Dt));
}

std::vector<int> UsefulBand(const Spectrum& spectrum)
{
    // Bin 0 counts towards the peak though it is never returned.
    double peak = 0;
    for (const auto& value : spectrum)
        peak = std::max(peak, std::abs(value));
    std::vector<int> bins;
    for (int k = 1; k < static_cast<int>(spectrum.size()); ++k)
        if (std::abs(spectrum[k]) >= 0.01 * peak)
            bins.push_back(k);
    return bins;
}
