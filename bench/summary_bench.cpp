// Timings of the summary functions through the analysis layer, uniform
// points in the unit square, rmax 0.25, 100 bins, F on a 128 x 128 raster:
// the parts of one simulation of an envelope over L, G and F (1,000 points,
// one thread: the pattern, L-hat, G, F), G and F of 10^6 points on all cores
// and on one, and the whole envelope of 999 simulations.
//   hxpp_summary_bench            full size
//   hxpp_summary_bench --smoke    a tenth of the points, 19 simulations
// Other arguments go to Google Benchmark.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "analysis/simulate.h"
#include "analysis/summary_envelope.h"
#include "smoke_flag.h"

namespace {

namespace a = hxpp::analysis;

a::SummarySettings settings() {
  a::SummarySettings s;
  s.bins.rmax = 0.25;
  s.nx = s.ny = 128;
  return s;
}

const a::Region square{0, 1, 0, 1};

// One function of a pattern of n points, as the envelope's workers estimate it.
void one_function(benchmark::State &state, a::SummaryKind kind, std::int32_t n, unsigned threads) {
  const a::Pattern p = a::simulate_seeded(a::Model{}, square, 1, n);
  a::SummaryEstimator e(square, nullptr, settings());
  std::vector<double> value(static_cast<std::size_t>(e.bins()));
  for (auto _ : state) {
    if (threads == 0) {
      e.estimate_into(kind, p.x.data(), p.y.data(), n, value.data());
    } else {
      const a::SummaryCurve c = e.estimate(kind, p.x.data(), p.y.data(), n, threads);
      benchmark::DoNotOptimize(c.value.data());
    }
    benchmark::DoNotOptimize(value.data());
  }
}

void pattern(benchmark::State &state, std::int32_t n) {
  std::int32_t seed = 1;
  for (auto _ : state) {
    const a::Pattern p = a::simulate_seeded(a::Model{}, square, seed++, n);
    benchmark::DoNotOptimize(p.x.data());
  }
}

void envelope(benchmark::State &state, std::int32_t n, std::int64_t s, unsigned threads) {
  a::SummaryEnvelopeSpec spec;
  spec.region = square;
  spec.n = n;
  spec.settings = settings();
  spec.functions = {a::SummaryKind::L, a::SummaryKind::G, a::SummaryKind::F};
  const a::Pattern p = a::simulate_seeded(spec.model, square, 1, n);
  for (auto _ : state) {
    hxpp::core::MtStream master(1);
    auto r = a::run_summary_envelope(spec, p.x.data(), p.y.data(), master, s, a::TestOptions{},
                                     threads);
    benchmark::DoNotOptimize(r.verdict.p);
  }
}

void add(const std::string &name, double min_time, const std::function<void(benchmark::State &)> &f) {
  benchmark::RegisterBenchmark(name.c_str(), f)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->MinTime(min_time);
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<char *> args;
  const bool smoke = take_smoke_flag(argc, argv, args);
  const std::int32_t small = smoke ? 100 : 1000, large = smoke ? 100000 : 1000000;
  const std::int64_t sims = smoke ? 19 : 999;
  const double t = smoke ? 0.01 : 0.5;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::string n = std::to_string(small), big = std::to_string(large);
  add("simulation/pattern/n:" + n, t, [=](benchmark::State &s) { pattern(s, small); });
  for (a::SummaryKind k : {a::SummaryKind::L, a::SummaryKind::G, a::SummaryKind::F})
    add(std::string("simulation/") + a::summary_name(k) + "/n:" + n, t,
        [=](benchmark::State &s) { one_function(s, k, small, 0); });
  for (a::SummaryKind k : {a::SummaryKind::G, a::SummaryKind::F})
    for (unsigned threads : {cores, 1u})
      add(std::string(a::summary_name(k)) + "/n:" + big + "/threads:" + std::to_string(threads), t,
          [=](benchmark::State &s) { one_function(s, k, large, threads); });
  for (unsigned threads : {cores, 1u})
    add("envelope/L,G,F/n:" + n + "/s:" + std::to_string(sims) + "/threads:" + std::to_string(threads),
        smoke ? 0.01 : 1.0, [=](benchmark::State &s) { envelope(s, small, sims, threads); });
  int nargs = static_cast<int>(args.size());
  benchmark::Initialize(&nargs, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
