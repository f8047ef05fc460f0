// Side-by-side timing for the benchmarks: the measured work and its baseline run interleaved (which
// one goes first alternates), and each pair gives one ratio, so that load on a shared machine moves
// both sides of a pair alike. Reports the median ratio with the spread of the middle half.
#pragma once
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <vector>

struct PairedTiming {
    double measuredMedian;   // seconds
    double baselineMedian;
    double ratioMedian;      // measured / baseline, the median of the per-pair ratios
    double ratioLow;         // first and third quartile of the per-pair ratios
    double ratioHigh;
    int pairs;
};

inline double BenchSeconds()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        return value;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The value at fraction q (0..1) of the sorted values.
inline double Quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

template <typename Measured, typename Baseline>
PairedTiming TimeInPairs(int pairs, Measured measured, Baseline baseline)
{
    std::vector<double> measuredTimes, baselineTimes, ratios;
    auto time = [](auto& work) {
        double start = BenchSeconds();
        work();
        return BenchSeconds() - start;
    };
    for (int pair = 0; pair < pairs; ++pair) {
        double a;
        double b;
        if (pair % 2 == 0) {
            a = time(measured);
            b = time(baseline);
        } else {
            b = time(baseline);
            a = time(measured);
        }
        measuredTimes.push_back(a);
        baselineTimes.push_back(b);
        ratios.push_back(b > 0 ? a / b : 0);
    }
    return {Quantile(measuredTimes, 0.5), Quantile(baselineTimes, 0.5), Quantile(ratios, 0.5),
            Quantile(ratios, 0.25), Quantile(ratios, 0.75), pairs};
}

inline void ReportPairs(const char* name, const char* measured, const char* baseline, const PairedTiming& timing)
{
    printf("%-40s %s %9.3f ms   %s %9.3f ms   ratio %.2f (middle half %.2f..%.2f, %d pairs)\n", name, measured,
           timing.measuredMedian * 1000, baseline, timing.baselineMedian * 1000, timing.ratioMedian,
           timing.ratioLow, timing.ratioHigh, timing.pairs);
}
