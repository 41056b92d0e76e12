#pragma once

// Benchmarks that are judged as a ratio of two measurements taken in the same
// run, since absolute times on a shared machine mean little.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The denominator may name several benchmarks joined by '+': their times add up.
    struct Ratio { std::string numerator, denominator; double goal; };

    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions only the median speaks; without, the single run does.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            seconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const Ratio& r : ratios_) {
            const double num = Seconds(r.numerator), den = Seconds(r.denominator);
            if (num <= 0 || den <= 0)
                continue;
            const double ratio = num / den;
            GetOutputStream() << "ratio " << r.numerator << " / " << r.denominator << " = " << ratio
                              << " (goal <= " << r.goal << ": " << (ratio <= r.goal ? "met" : "not met") << ")\n";
        }
    }

private:
    // The summed time of the '+'-joined names; 0 if any of them did not run.
    double Seconds(const std::string& names) const
    {
        double total = 0;
        for (std::size_t begin = 0; begin <= names.size();) {
            const std::size_t end = std::min(names.find('+', begin), names.size());
            const auto found = seconds_.find(names.substr(begin, end - begin));
            if (found == seconds_.end())
                return 0;
            total += found->second;
            begin = end + 1;
        }
        return total;
    }

    std::vector<Ratio> ratios_;
    std::map<std::string, double> seconds_;
};

inline int RunWithRatios(int argc, char** argv, std::vector<RatioReporter::Ratio> ratios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
