// Timings of a window's index on windows of many long edges against a disc
// of the same vertex count: the build, the inside test per point, L-hat of
// 300 points and a uniform pattern of 200 points, as a markdown table
// (docs/performance.md).
//   hxpp_window_index_bench            10^3 and 10^4 vertices, 10^5 for combs
//   hxpp_window_index_bench --smoke    10^3 vertices only
//   --upto V     no windows of more than V vertices; --once  one run each
//   --per-call   the routines without the index built beforehand
// With the index built once (build_window_index), the routines are timed
// without its build; "per call" the same routines build it each time, as
// the plug-in's routines do.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/window_core.h"
#ifndef HXPP_BENCH_NO_INDEX
#include "window/window.h"
#endif

namespace {

using hxpp::core::WindowRings;

constexpr double pi = 3.141592653589793;

struct Shape {
  std::string name;
  std::vector<double> x, y;
};

// The comb: a base [0, 1] x [0, 0.5] with about V / 4 teeth of width and
// gap 1 / (2T - 1) up to y = 1; rotated by `angle` about (0.5, 0.5).
Shape comb(std::int32_t vertices, double angle, const char *name) {
  const std::int32_t teeth = std::max(2, vertices / 4);
  const double w = 1.0 / (2.0 * teeth - 1.0);
  Shape s{name, {}, {}};
  auto add = [&](double x, double y) {
    const double c = std::cos(angle), si = std::sin(angle), dx = x - 0.5, dy = y - 0.5;
    s.x.push_back(0.5 + c * dx - si * dy);
    s.y.push_back(0.5 + si * dx + c * dy);
  };
  add(0, 0);
  add(1, 0);
  for (std::int32_t k = teeth - 1; k >= 0; --k) {
    const double xr = (2.0 * k + 1.0) * w, xl = 2.0 * k * w;
    if (k < teeth - 1) add(xr, 0.5);
    add(k == teeth - 1 ? 1.0 : xr, 1);
    add(xl, 1);
    if (k > 0) add(xl, 0.5);
  }
  return s;
}

// The skyline: the comb's teeth at distinct heights between 0.5 and 1, in
// a shuffled order, so that each upright edge spans a different run of the
// vertex heights (the segment tree's worst kind of edge list).
Shape skyline(std::int32_t vertices) {
  const std::int32_t teeth = std::max(2, vertices / 4);
  std::vector<double> top(teeth);
  for (std::int32_t k = 0; k < teeth; ++k) top[k] = 0.5 + 0.5 * (k + 1.0) / teeth;
  std::shuffle(top.begin(), top.end(), std::mt19937_64(5));
  const double w = 1.0 / (2.0 * teeth - 1.0);
  Shape s{"skyline", {0.0, 1.0}, {0.0, 0.0}};
  for (std::int32_t k = teeth - 1; k >= 0; --k) {
    const double xr = k == teeth - 1 ? 1.0 : (2.0 * k + 1.0) * w, xl = 2.0 * k * w;
    if (k < teeth - 1) s.x.push_back(xr), s.y.push_back(0.5);
    s.x.push_back(xr), s.y.push_back(top[k]);
    s.x.push_back(xl), s.y.push_back(top[k]);
    if (k > 0) s.x.push_back(xl), s.y.push_back(0.5);
  }
  return s;
}

// A star of V / 2 spikes: vertices at radius 1 and 0.5 in turn.
Shape star(std::int32_t vertices) {
  Shape s{"star", {}, {}};
  for (std::int32_t k = 0; k < vertices; ++k) {
    const double a = 2 * pi * k / vertices, r = k % 2 == 0 ? 1.0 : 0.5;
    s.x.push_back(r * std::cos(a));
    s.y.push_back(r * std::sin(a));
  }
  return s;
}

// The regular polygon of V vertices on the unit circle.
Shape disc(std::int32_t vertices) {
  Shape s{"disc", {}, {}};
  for (std::int32_t k = 0; k < vertices; ++k) {
    const double a = 2 * pi * k / vertices;
    s.x.push_back(std::cos(a));
    s.y.push_back(std::sin(a));
  }
  return s;
}

// Timings are the fastest of this many runs (L-hat: one).
int repeats = 3;

double seconds_of(const std::function<void()> &f, int times) {
  double best = HUGE_VAL;
  for (int r = 0; r < std::min(times, repeats); ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
    best = std::min(best, d.count());
  }
  return best;
}

void check(const hxpp::core::Status &s) {
  if (!s) {
    std::fprintf(stderr, "error: %s\n", s.message());
    std::exit(1);
  }
}

struct Row {
  double build = 0, inside_ns = 0, lhat = 0, simulate = 0, index_mb = 0, used_mb = 0;
};

// The routines on rings w (with or without an index): inside per point,
// L-hat of 300 points, 200 uniform points.
void time_routines(const WindowRings &w, Row &row) {
  hxpp::core::WindowBuffers buf;
  check(buf.reserve(w, 300));
  double area = 0, box[4];
  check(hxpp::core::window_shape(w, area, box, buf.work()));
  const std::int32_t queries = 100000;
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> ux(box[0], box[1]), uy(box[2], box[3]);
  std::vector<double> qx(queries), qy(queries);
  for (std::int32_t i = 0; i < queries; ++i) qx[i] = ux(gen), qy[i] = uy(gen);
  std::vector<std::int32_t> in(queries);
  row.inside_ns = 1e9 / queries * seconds_of([&] {
    check(hxpp::core::window_inside(w, qx.data(), qy.data(), queries, in.data(), buf.work()));
  }, 3);
  std::vector<double> px(300), py(300);
  row.simulate = seconds_of([&] {
    hxpp::core::MtStream stream(11);
    check(hxpp::core::window_pdata(w, stream, 200, px.data(), py.data(), buf.work()));
  }, 3);
  hxpp::core::MtStream stream(13);
  check(hxpp::core::window_pdata(w, stream, 300, px.data(), py.data(), buf.work()));
  std::vector<double> lhat(100);
  const double rmax = 0.125 * (box[1] - box[0]);
  row.lhat = seconds_of([&] {
    std::int32_t bins = 100;
    double dmin, maxdev;
    check(hxpp::core::window_khat(w, px.data(), py.data(), 300, bins, lhat.data(), dmin, maxdev,
                                  rmax, buf.work()));
  }, 1);
}

void measure(const Shape &s, bool per_call) {
  const std::int32_t len = static_cast<std::int32_t>(s.x.size());
  WindowRings w{s.x.data(), s.y.data(), &len, 1};
  Row row;
#ifndef HXPP_BENCH_NO_INDEX
  std::shared_ptr<const hxpp::core::WindowIndex> index;
  if (!per_call) {
    row.build = seconds_of([&] { check(hxpp::core::build_window_index(w, index)); }, 3);
    w.index = index.get();
  }
#endif
  if (per_call) {
    row.build = seconds_of([&] {
      hxpp::core::WindowBuffers buf;
      check(buf.reserve(w, 0));
      double area = 0, box[4];
      check(hxpp::core::window_shape(w, area, box, buf.work()));
    }, 3);
  }
  std::int32_t li = 0, ld = 0;
  {
    const WindowRings plain{s.x.data(), s.y.data(), &len, 1};
    check(hxpp::core::window_work(plain, 0, li, ld));
  }
  row.index_mb = (4.0 * li + 8.0 * ld) / 1e6;
  row.used_mb = row.index_mb;
#ifndef HXPP_BENCH_NO_INDEX
  if (index) row.used_mb -= 4.0 * static_cast<double>(index->win.spare_ints()) / 1e6;
#endif
  time_routines(w, row);
  std::printf("| %s | %d | %s | %.4f | %.2f (%.2f) | %.0f | %.4f | %.3f |\n", s.name.c_str(),
              len, per_call ? "per call" : "once", row.build, row.index_mb, row.used_mb,
              row.inside_ns, row.lhat, 1e3 * row.simulate);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
  bool smoke = false, per_call = false;
  std::int32_t upto = 100000;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--smoke") == 0) smoke = true;
    if (std::strcmp(argv[i], "--per-call") == 0) per_call = true;
    if (std::strcmp(argv[i], "--once") == 0) repeats = 1;
    if (std::strcmp(argv[i], "--upto") == 0 && i + 1 < argc) upto = std::atoi(argv[++i]);
  }
#ifdef HXPP_BENCH_NO_INDEX
  per_call = true;
#endif
  std::printf("| window | vertices | index | build (s) | index (MB, used) | inside (ns/point) | "
              "L-hat, 300 points (s) | 200 uniform points (ms) |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  std::vector<std::int32_t> sizes{1000};
  if (!smoke && upto >= 10000) sizes.push_back(10000);
  for (std::int32_t v : sizes) {
    measure(disc(v), per_call);
    measure(comb(v, 0.0, "comb"), per_call);
    measure(comb(v, pi / 4, "comb 45"), per_call);
    measure(star(v), per_call);
    measure(skyline(v), per_call);
  }
  if (!smoke && upto >= 100000) {
    measure(disc(100000), per_call);
    measure(comb(100000, 0.0, "comb"), per_call);
    measure(comb(100000, pi / 4, "comb 45"), per_call);
    measure(skyline(100000), per_call);
  }
  return 0;
}
