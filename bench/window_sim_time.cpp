// Times the core's simulations in a window, with the index built in each
// call (as the plug-in's routines build it) and built once beforehand (as
// the front ends keep it), and prints a fingerprint of each pattern, so that
// two builds can be compared for speed and for identical patterns.
//   hxpp_window_sim_time [REPS] [WINDOW.csv]
// WINDOW.csv: rows x,y,ring after a header, a ring's rows together (the CLI's
// window CSV); without it the unit square with the hole [0.3, 0.6] x
// [0.4, 0.7]. Interaction distances are those of the unit square scaled by
// the square root of the window's area over 0.91. Seed 1 (R's set.seed(1)
// stream); the fastest of REPS calls, each from a fresh stream.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/window_core.h"

namespace {

namespace core = hxpp::core;

struct Rings {
  std::vector<double> x, y;
  std::vector<std::int32_t> len;
  core::WindowRings view() const {
    return {x.data(), y.data(), len.data(), static_cast<std::int32_t>(len.size())};
  }
};

Rings holed() {
  return {{0, 1, 1, 0, 0.3, 0.6, 0.6, 0.3}, {0, 0, 1, 1, 0.4, 0.4, 0.7, 0.7}, {4, 4}};
}

Rings read_rings(const char *path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path);
    std::exit(2);
  }
  Rings r;
  std::string line, last;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::stringstream s(line);
    std::string x, y, ring;
    std::getline(s, x, ',');
    std::getline(s, y, ',');
    std::getline(s, ring);
    if (r.len.empty() || ring != last) r.len.push_back(0);
    last = ring;
    r.x.push_back(std::strtod(x.c_str(), nullptr));
    r.y.push_back(std::strtod(y.c_str(), nullptr));
    ++r.len.back();
  }
  return r;
}

// FNV-1a over the bits of the coordinates.
std::uint64_t fingerprint(const std::vector<double> &x, const std::vector<double> &y) {
  std::uint64_t h = 1469598103934665603ull;
  auto add = [&](double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    for (int k = 0; k < 8; ++k) h = (h ^ ((b >> (8 * k)) & 0xffu)) * 1099511628211ull;
  };
  for (std::size_t i = 0; i < x.size(); ++i) {
    add(x[i]);
    add(y[i]);
  }
  return h;
}

// R's stream of seed 1, counting its draws.
class Counting final : public core::Stream {
 public:
  double next() override {
    ++draws;
    return mt_.next();
  }
  std::int64_t draws = 0;

 private:
  core::MtStream mt_{1};
};

double seconds_of(const std::function<void()> &f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char **argv) {
  const int reps = argc > 1 ? std::atoi(argv[1]) : 10;
  const Rings rings = argc > 2 ? read_rings(argv[2]) : holed();
  const core::WindowRings each = rings.view();
  std::shared_ptr<const core::WindowIndex> index;
  if (!core::build_window_index(each, index)) std::exit(3);
  core::WindowRings once = each;
  once.index = index.get();
  std::vector<std::int32_t> iw;
  std::vector<double> dw;
  auto workspace = [&](std::int32_t n) {
    std::int32_t li = 0, ld = 0;
    if (!core::window_work(each, n, li, ld)) std::exit(3);
    iw.assign(static_cast<std::size_t>(li), 0);
    dw.assign(static_cast<std::size_t>(ld), 0.0);
    return core::GridWork{iw.data(), li, dw.data(), ld};
  };
  double area = 0, box[4];
  {
    const core::GridWork g = workspace(0);
    if (!core::window_shape(each, area, box, g)) std::exit(3);
  }
  const double scale = std::sqrt(area / 0.91);
  struct Case {
    const char *name;
    std::int32_t n;
    std::function<core::Status(const core::WindowRings &, core::Stream &, double *, double *,
                               const core::GridWork &)>
        run;
  };
  const double rs = 0.05 * scale, ri = 0.02 * scale;
  const std::vector<Case> cases{
      {"uniform n=100000", 100000,
       [&](const core::WindowRings &w, core::Stream &s, double *x, double *y,
           const core::GridWork &g) {
         return core::window_pdata(w, s, 100000, x, y, g);
       }},
      {"strauss n=300 c=0.5 long run", 300,
       [&](const core::WindowRings &w, core::Stream &s, double *x, double *y,
           const core::GridWork &g) {
         if (core::Status st = core::window_pdata(w, s, 300, x, y, g); !st) return st;
         return core::window_impat(w, s, 300, x, y, 0.5, rs, 1, g);
       }},
      {"strauss n=300 c=0 long run", 300,
       [&](const core::WindowRings &w, core::Stream &s, double *x, double *y,
           const core::GridWork &g) {
         if (core::Status st = core::window_pdata(w, s, 300, x, y, g); !st) return st;
         return core::window_impat(w, s, 300, x, y, 0.0, rs * 0.5, 1, g);
       }},
      {"inhibition n=1000", 1000,
       [&](const core::WindowRings &w, core::Stream &s, double *x, double *y,
           const core::GridWork &g) {
         return core::window_immat(w, s, 1000, x, y, ri, g);
       }},
  };
  std::printf("window: %zu vertices, area %.6g\n", rings.x.size(), area);
  std::printf("%-30s %12s %12s\n", "", "index each", "index once");
  for (const Case &c : cases) {
    std::vector<double> x(c.n), y(c.n);
    const core::GridWork g = workspace(c.n);
    auto fastest = [&](const core::WindowRings &rings) {
      double best = HUGE_VAL;
      for (int k = 0; k < reps; ++k) {
        core::MtStream stream(1);
        best = std::min(best, seconds_of([&] {
          if (!c.run(rings, stream, x.data(), y.data(), g)) std::exit(4);
        }));
      }
      return best;
    };
    const double t_each = fastest(each), t_once = fastest(once);
    Counting counting;
    if (!c.run(once, counting, x.data(), y.data(), g)) std::exit(4);
    const std::uint64_t print = fingerprint(x, y);
    Counting again;
    if (!c.run(each, again, x.data(), y.data(), g) || fingerprint(x, y) != print) std::exit(5);
    std::printf("%-30s %9.3f ms %9.3f ms  %016llx  %lld draws\n", c.name, 1e3 * t_each,
                1e3 * t_once, static_cast<unsigned long long>(print),
                static_cast<long long>(counting.draws));
  }
  return 0;
}
