// Strauss process by repeated single-point replacement, from a stream.
#include <cmath>
#include <cstdint>

#include "core/core.h"
#include "core/watch.h"
#include "grid/cell_lists.h"
#include "grid/workspace.h"
#include "simd/dispatch.h"
#include "simulate/bracket.h"
#include "simulate/near_factor.h"
#include "simulate/retry_limits.h"

namespace {

using hxpp::core::Region;
using hxpp::core::Status;
using hxpp::core::Stream;

// Values fixed for one run of the chain.
struct Chain {
  const Region &region;
  int32_t n;
  double c, w, h, rr;
};

// Points tested per kernel call between the checks for an early rejection.
constexpr int32_t block = 512;

// 40 n replacement steps when longrun > 0, else 4 n; none for n <= 0. A
// count beyond 32 bits is reported before the stream is touched.
Status step_count(int32_t n, int32_t longrun, int32_t &steps) {
  steps = 0;
  if (n <= 0) return {};
  const int32_t per_point = longrun > 0 ? 40 : 4;
  if (n > INT32_MAX / per_point) return Status::error("n too large: step count above 2147483647");
  steps = per_point * n;
  return {};
}

// The slot s = floor(u n) of the point to remove, or -1 for a draw outside
// [0, 1), which the stream promises never to give and which would index
// outside the pattern.
int32_t draw_slot(Stream &stream, int32_t n) {
  const double slot = std::floor(stream.next() * static_cast<double>(n));
  if (!(slot >= 0.0 && slot < static_cast<double>(n))) return -1;
  return static_cast<int32_t>(slot);
}

// c^t reached by one multiplication per close point, t at a time, and
// whether it is below the acceptance draw a. For 0 <= c < 1 every
// multiplication keeps or lowers the factor, so once it is below a the
// proposal is rejected whatever the points still to count.
struct Factor {
  double c, a, d = 1.0;
  bool falling = c >= 0.0 && c < 1.0;
  void times(int32_t t) {
    for (; t > 0; --t) d = d * c;
  }
  bool settled_below() const { return falling && d < a; }
};

// Counts the points 1 .. n-1 closer than r to the proposal in slot 0 with
// the kernel, a block at a time; only the count t matters.
struct AllPoints {
  const hxpp::simd::Kernels &kern;
  bool accepted(const Chain &ch, const double *x, const double *y, double a) const {
    Factor f{ch.c, a};
    for (int32_t j0 = 1; j0 < ch.n; j0 += block) {
      const int32_t j1 = ch.n - j0 < block ? ch.n : j0 + block;
      f.times(kern.count_close(x, y, j0, j1, x[0], y[0], ch.rr));
      if (f.settled_below()) return false;
    }
    return !(f.d < a);
  }
  void leaving(int32_t, const double *, const double *) {}
  void arrived(int32_t, const double *, const double *) {}
};

// The same through the cells about the proposal, which hold every point
// 1 .. n-1 that can be close; slot 0 is never in them.
struct NearbyPoints {
  hxpp::grid::CellLists lists;
  bool accepted(const Chain &ch, const double *x, const double *y, double a) const {
    return hxpp::simulate::accepted_near(lists, x[0], y[0], x, y, ch.c, ch.rr, a);
  }
  void leaving(int32_t s, const double *x, const double *y) {
    if (s != 0) lists.remove(s, x[s], y[s]);
  }
  void arrived(int32_t s, const double *x, const double *y) {
    if (s != 0) lists.insert(s, x[s], y[s]);
  }
};

enum class Proposed { accepted, given_up, stopped };

// Draws proposals into slot 0 until one is accepted: x, y, then the
// acceptance draw a; accepted when the neighbour factor is at least a.
// Gives up after max_proposals_per_step rejections; each proposal is work
// of `cost` for the ticker.
template <class Points, class Tick>
Proposed propose_point(const Chain &ch, Stream &stream, const Points &points, double *x,
                       double *y, Tick &ticker, std::int64_t cost) {
  for (std::int64_t proposal = 1; proposal <= hxpp::max_proposals_per_step; ++proposal) {
    x[0] = stream.next() * ch.w + ch.region.xl;
    y[0] = stream.next() * ch.h + ch.region.yl;
    const double a = stream.next();
    if (points.accepted(ch, x, y, a)) return Proposed::accepted;
    if (!ticker.work(cost)) return Proposed::stopped;
  }
  return Proposed::given_up;
}

// One replacement step: point 0 moves into a random slot s, whose point is
// removed, and a new point is built in slot 0. A step given up (or stopped)
// leaves the pattern as it was before the step and closes the stream.
template <class Points, class Tick>
Status replace_point(const Chain &ch, Stream &stream, Points &points, double *x, double *y,
                     Tick &ticker, std::int64_t cost) {
  const int32_t s = draw_slot(stream, ch.n);
  if (s < 0) return hxpp::simulate::fail_in_bracket(stream, "Host stream gave a value outside [0, 1)");
  const double x0 = x[0], y0 = y[0], xs = x[s], ys = y[s];
  points.leaving(s, x, y);
  x[s] = x[0];
  y[s] = y[0];
  points.arrived(s, x, y);
  const Proposed p = propose_point(ch, stream, points, x, y, ticker, cost);
  if (p == Proposed::accepted) return {};
  x[s] = xs;
  y[s] = ys;
  x[0] = x0;
  y[0] = y0;
  if (p == Proposed::stopped) return hxpp::simulate::stop_in_bracket(stream);
  return hxpp::simulate::fail_in_bracket(stream, "Too many rejected proposals in one step");
}

// The steps in one open stream bracket, closed at the end; the ticker
// (Ticker, or NoTicker without a watch) ticked once a step, each proposal
// costing about `cost` distances.
template <class Points, class Tick>
Status run_steps(const Chain &ch, Stream &stream, int32_t steps, Points &points, double *x,
                 double *y, Tick &ticker, std::int64_t cost) {
  for (int32_t step = 0; step < steps; ++step) {
    if (Status s = replace_point(ch, stream, points, x, y, ticker, cost); !s) return s;
    if (!ticker.add(1)) return hxpp::simulate::stop_in_bracket(stream);
  }
  stream.close();
  return {};
}

template <class Points>
Status chain(const Region &g, Stream &stream, int32_t count, int32_t steps, double cc,
             double radius, Points &points, double *x, double *y, hxpp::core::Watch *watch,
             std::int64_t cost) {
  const Chain ch{g, count, cc, g.xu - g.xl, g.yu - g.yl, radius * radius};
  if (watch == nullptr) {
    hxpp::core::NoTicker none;
    return run_steps(ch, stream, steps, points, x, y, none, cost);
  }
  hxpp::core::Ticker ticker(watch, steps, hxpp::core::Ticker::lump_of(cost));
  return run_steps(ch, stream, steps, points, x, y, ticker, cost);
}

// After the region check: the uniform pattern for c >= 1; otherwise the
// step count (reported before the stream is touched) and the chain in one
// stream bracket, with the points that make_points(r, n) gives, each
// proposal costing about step_cost distances.
template <class MakePoints>
Status strauss(const Region &g, Stream &stream, int32_t count, double *x, double *y, double cc,
               double radius, int32_t longrun, hxpp::core::Watch *watch,
               std::int64_t step_cost, MakePoints &&make_points) {
  if (1.0 <= cc) return hxpp::core::pdata(g, stream, count, x, y, watch);
  int32_t steps = 0;
  if (Status s = step_count(count, longrun, steps); !s) return s;
  stream.open();
  auto points = make_points(radius, count);
  return chain(g, stream, count, steps, cc, radius, points, x, y, watch, step_cost);
}

}  // namespace

namespace hxpp::core {

Status impat(const Region &region, Stream &stream, std::int32_t n, double *x, double *y,
             double c, double r, std::int32_t longrun, Watch *watch) {
  if (Status s = check_region(region); !s) return s;
  return strauss(region, stream, n, x, y, c, r, longrun, watch, n,
                 [](double, int32_t) { return AllPoints{simd::kernels()}; });
}

Status impat_grid(const Region &region, Stream &stream, std::int32_t n, double *x, double *y,
                  double c, double r, std::int32_t longrun, const GridWork &work,
                  Watch *watch) {
  if (Status s = check_region(region); !s) return s;
  if (Status s = grid::check_workspace(n, work.liwork, work.ldwork); !s) return s;
  return strauss(region, stream, n, x, y, c, r, longrun, watch, 64,
                 [&](double radius, int32_t count) {
    NearbyPoints points{
        grid::CellLists(grid::region_grid(region, std::fabs(radius), count), work.iwork, count)};
    for (int32_t k = 1; k < count; ++k) points.lists.insert(k, x[k], y[k]);
    return points;
  });
}

}  // namespace hxpp::core
