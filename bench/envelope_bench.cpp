// Timings of an envelope through the analysis layer: 2499 uniform
// simulations (the count recommended for the ERL envelope at alpha 0.05)
// for an observed uniform pattern of 1000 points in the unit square, rmax a
// quarter side, 100 bins, the three tests and the verdict; on all cores and
// on one thread.
//   hxpp_envelope_bench            full size
//   hxpp_envelope_bench --smoke    99 simulations of 200 points
// Other arguments go to Google Benchmark.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <thread>
#include <vector>

#include "analysis/envelope.h"
#include "analysis/simulate.h"
#include "smoke_flag.h"

namespace {

namespace a = hxpp::analysis;

struct Size {
  std::int32_t n;
  std::int64_t s;
};

void envelope(benchmark::State &state, Size size, unsigned threads) {
  a::EnvelopeSpec spec{a::Model{}, {0, 1, 0, 1}, size.n, {}};
  spec.lhat.rmax = a::default_rmax(spec.region);
  a::Pattern p = a::simulate_seeded(spec.model, spec.region, 1, size.n);
  for (auto _ : state) {
    hxpp::core::MtStream master(1);
    auto r = a::run_envelope(spec, p.x.data(), p.y.data(), master, size.s, a::TestOptions{},
                             threads);
    benchmark::DoNotOptimize(r.tests.p_erl);
  }
  state.counters["simulations/s"] = benchmark::Counter(
      static_cast<double>(size.s), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<char *> args;
  const bool smoke = take_smoke_flag(argc, argv, args);
  const Size size = smoke ? Size{200, 99} : Size{1000, 2499};
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned threads : {cores, 1u}) {
    char name[96];
    std::snprintf(name, sizeof name, "envelope/uniform/n:%d/s:%lld/threads:%u", size.n,
                  static_cast<long long>(size.s), threads);
    benchmark::RegisterBenchmark(name, [=](benchmark::State &s) { envelope(s, size, threads); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(smoke ? 0.01 : 2.0);
  }
  int nargs = static_cast<int>(args.size());
  benchmark::Initialize(&nargs, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
