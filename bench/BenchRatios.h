// A main for benchmark programs that, after the usual report, prints the time ratio of
// named pairs of benchmarks ("ours / theirs"), so that a target such as "at most half
// of pixman's time" can be read off directly.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orv::bench {

struct RatioPair {
    std::string numerator;
    std::string denominator;
    const char* target;  // what the ratio should be, for the reader
};

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> realTimeNs;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
                realTimeNs[run.run_name.function_name] = run.GetAdjustedRealTime() * multiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }

private:
    static double multiplier(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kNanosecond: return 1;
        case benchmark::kMicrosecond: return 1e3;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kSecond: return 1e9;
        }
        return 1;
    }
};

inline int runWithRatios(int argc, char** argv, const std::vector<RatioPair>& pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios (time of the first / time of the second):\n");
    for (const RatioPair& pair : pairs) {
        auto a = reporter.realTimeNs.find(pair.numerator), b = reporter.realTimeNs.find(pair.denominator);
        if (a == reporter.realTimeNs.end() || b == reporter.realTimeNs.end() || b->second <= 0) continue;
        std::printf("  %-28s / %-28s = %6.3f   (target: %s)\n", pair.numerator.c_str(), pair.denominator.c_str(),
                    a->second / b->second, pair.target);
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace orv::bench
