#pragma once

// Benchmarks that are judged as a ratio of two measurements taken in the same
// run, since absolute times on a shared machine mean little.

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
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
            const auto num = seconds_.find(r.numerator), den = seconds_.find(r.denominator);
            if (num == seconds_.end() || den == seconds_.end())
                continue;
            const double ratio = num->second / den->second;
            GetOutputStream() << "ratio " << r.numerator << " / " << r.denominator << " = " << ratio
                              << " (goal <= " << r.goal << ": " << (ratio <= r.goal ? "met" : "not met") << ")\n";
        }
    }

private:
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
