// Time to process one test tap: the filter chain of its graph and the spectrum of the graph.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "operations/signal/filter_chain.h"
#include "operations/signal/amplitude_spectrum.h"

namespace {

using namespace palvex::signal;

constexpr double kSamplingFrequency = 3200.0;

// A tap graph: rest, the tap impulse, then a 15 Hz oscillation dying away.
std::vector<double> tapGraph() {
    std::vector<double> g(kTapSamples, 0.0);
    for (std::size_t i = 40; i < kTapSamples; ++i) {
        const double t = static_cast<double>(i - 40) / kSamplingFrequency;
        g[i] = std::round(1500.0 * std::exp(-t / 0.06) * std::sin(2 * std::numbers::pi * 15.0 * t));
    }
    return g;
}

void BM_FilterChain(benchmark::State& state) {
    const std::vector<double> g = tapGraph();
    for (auto _ : state) {
        benchmark::DoNotOptimize(filterTestGraph(g));
    }
}
BENCHMARK(BM_FilterChain)->Unit(benchmark::kMicrosecond);

void BM_Spectrum(benchmark::State& state) {
    const std::vector<double> g = tapGraph();
    for (auto _ : state) {
        benchmark::DoNotOptimize(computeSpectrum(g, kSamplingFrequency));
    }
}
BENCHMARK(BM_Spectrum)->Unit(benchmark::kMicrosecond);

void BM_TestTap(benchmark::State& state) {
    const std::vector<double> g = tapGraph();
    for (auto _ : state) {
        benchmark::DoNotOptimize(filterTestGraph(g));
        benchmark::DoNotOptimize(computeSpectrum(g, kSamplingFrequency));
    }
}
BENCHMARK(BM_TestTap)->Unit(benchmark::kMicrosecond);

}  // namespace
