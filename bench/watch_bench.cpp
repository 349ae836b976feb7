// The cost of watching long work: L-hat of 20,000 uniform points in the unit
// square (rmax a quarter side, 100 bins), plain and grid, on one thread and
// threaded on 4, and 99 Strauss simulations of 1000 points (c 0.5, r 0.03,
// 40 n steps each), each unwatched and under a watch that reports on the
// calling thread (as the front ends' progress does). Built with
// -DHXPP_WATCH_BENCH_BASE against sources without watches, it times the
// unwatched cases alone, for a before and after.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "analysis/simulate.h"
#include "core/core.h"
#ifndef HXPP_WATCH_BENCH_BASE
#include "core/watch.h"
#endif

namespace {

namespace a = hxpp::analysis;
namespace core = hxpp::core;

constexpr core::Region unit{0, 1, 0, 1};
constexpr std::int32_t n_lhat = 20000;

// Simulated at the first call and kept for the run, so every form is timed on the same points.
const a::Pattern &points() {
  static const a::Pattern p = a::simulate_seeded(a::Model{}, unit, 1, n_lhat);
  return p;
}

enum Form { plain, grid, threaded_plain, threaded_grid };

#ifndef HXPP_WATCH_BENCH_BASE
using WatchPtr = core::Watch *;
#else
using WatchPtr = void *;
#endif

// Runs one L-hat in the chosen form; out must hold at least the 100 bins asked for in k. The
// static work arrays are shared between calls, so this must not be called from several threads at
// once.
core::Status lhat(Form form, std::vector<double> &out, WatchPtr watch) {
  const a::Pattern &p = points();
  std::int32_t k = 100;
  double dmin = 0, maxdev = 0;
  static std::vector<std::int32_t> iw;
  static std::vector<double> dw;
  // The arrays are sized at the first call only, which is enough because n_lhat is constant; a
  // varying point count would need them sized again.
  if (iw.empty()) {
    std::int32_t li = 0, ld = 0;
    core::khat_grid_work(n_lhat, li, ld);
    iw.resize(li);
    dw.resize(ld);
  }
  // Built after the resizing, since resize can move the vectors' storage and leave earlier
  // pointers dangling.
  const core::GridWork work{iw.data(), static_cast<std::int32_t>(iw.size()), dw.data(),
                            static_cast<std::int32_t>(dw.size())};
#ifndef HXPP_WATCH_BENCH_BASE
// The comma belongs to the macro, so that in the base build the argument vanishes whole and the
// calls fit signatures that take no watch.
#define WATCH , watch
#else
#define WATCH
  (void)watch;
#endif
  switch (form) {
    case plain:
      return core::khat_rect(unit, p.x.data(), p.y.data(), n_lhat, k, out.data(), dmin, maxdev,
                             0.25 WATCH);
    case grid:
      return core::khat_rect_grid(unit, p.x.data(), p.y.data(), n_lhat, k, out.data(), dmin,
                                  maxdev, 0.25, work WATCH);
    case threaded_plain:
    case threaded_grid:
      // Both threaded forms share this call on 4 threads; the flag alone selects the grid, and the
      // work arrays above are not passed.
      return core::khat_rect_threaded(unit, p.x.data(), p.y.data(), n_lhat, k, out.data(), dmin,
                                      maxdev, 0.25, form == threaded_grid, 4 WATCH);
  }
  return {};
}

// Seeds 1 to 99 are the same in each call, so watched and unwatched runs simulate the same
// patterns. The coordinate buffers and the workspace are reused across the 99 simulations, and a
// single watch spans them all.
void strauss99(WatchPtr watch) {
  a::Model m;
  m.kind = a::ModelKind::strauss;
  m.c = 0.5;
  m.r = 0.03;
  std::vector<double> x(1000), y(1000);
  a::Workspace work;
  for (std::int32_t seed = 1; seed <= 99; ++seed) {
#ifndef HXPP_WATCH_BENCH_BASE
    a::simulate_seeded(m, unit, seed, 1000, x.data(), y.data(), work, true, watch);
#else
    (void)watch;
    a::simulate_seeded(m, unit, seed, 1000, x.data(), y.data(), work, true);
#endif
    benchmark::DoNotOptimize(x.data());
  }
}

#ifndef HXPP_WATCH_BENCH_BASE
// The report ignores both counts and returns true, so the timing holds the cost of watching and
// not that of displaying progress.
core::Watch::Report keep_going() {
  return [](std::int64_t, std::int64_t) { return true; };
}
#endif

void BM_Lhat(benchmark::State &state, Form form, bool watched) {
  std::vector<double> out(100);
  for (auto _ : state) {
#ifndef HXPP_WATCH_BENCH_BASE
    // Constructed in the unwatched case too, so its set-up falls in both timings and their
    // difference comes from passing the pointer.
    core::Watch watch(keep_going());
    lhat(form, out, watched ? &watch : nullptr);
#else
    (void)watched;
    lhat(form, out, nullptr);
#endif
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_Strauss99(benchmark::State &state, bool watched) {
  for (auto _ : state) {
#ifndef HXPP_WATCH_BENCH_BASE
    core::Watch watch(keep_going());
    strauss99(watched ? &watch : nullptr);
#else
    (void)watched;
    strauss99(nullptr);
#endif
  }
}

#ifndef HXPP_WATCH_BENCH_BASE
// A constant rather than another #ifndef: the branches below still compile in the base build but
// register nothing, leaving 5 benchmarks instead of 10.
constexpr bool with_watch = true;
#else
constexpr bool with_watch = false;
#endif

void register_all() {
  const struct {
    const char *name;
    Form form;
  } forms[] = {{"plain", plain},
               {"grid", grid},
               {"threaded4_plain", threaded_plain},
               {"threaded4_grid", threaded_grid}};
  for (const auto &f : forms) {
    // Wall time is used because the CPU time of the calling thread would miss the work done on
    // other threads.
    benchmark::RegisterBenchmark((std::string("lhat20k/") + f.name + "/unwatched").c_str(),
                                 BM_Lhat, f.form, false)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    if (with_watch)
      benchmark::RegisterBenchmark((std::string("lhat20k/") + f.name + "/watched").c_str(),
                                   BM_Lhat, f.form, true)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
  }
  benchmark::RegisterBenchmark("strauss99/unwatched", BM_Strauss99, false)
      ->Unit(benchmark::kMillisecond);
  if (with_watch)
    benchmark::RegisterBenchmark("strauss99/watched", BM_Strauss99, true)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char **argv) {
  // Registration has to come before the run, which covers only what is registered by then;
  // Initialize takes the library's own flags out of argv.
  register_all();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
