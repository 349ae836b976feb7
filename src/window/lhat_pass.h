// The pair pass of the window's L-hat, shared by the single and the
// threaded form: the working arrays, the cells' lists of the points and the
// pass over the pairs of one point.
//
// The pair pass runs point by point: each point i meets every other point
// closer than e through a grid of cells at least e wide, and adds its own
// half weight of each pair to the pair's bin (so each unordered pair adds
// both of its half weights, as in hxkhat_rect). A pair no longer than the
// point's distance to the boundary adds 0.5: its circle lies inside. The
// others go in increasing distance (each point's own order, which fixes
// the order of the additions into each bin), with the edges that can meet
// the circle kept in a small active set: an edge joins when its distance
// from the point reaches d and leaves when its far end falls below d.
#ifndef HXPP_WINDOW_LHAT_PASS_H
#define HXPP_WINDOW_LHAT_PASS_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "grid/cell_grid.h"
#include "grid/workspace.h"
#include "second_order/estimate.h"
#include "window/circle.h"
#include "window/lhat.h"

namespace hxpp::window::lhat_pass {

// Points between the ticks of a watch: a point meets at most the points
// within the distance limit, so a lump of them is well under 0.1 s.
constexpr std::int64_t points_per_tick = 16;

// Edges within this relative margin of the circle's radius are kept active.
constexpr double active_margin = 1e-9;

// A pair of point i still to weigh: its distance and bin, kept in the
// room of two doubles of the caller's workspace.
struct Pending {
  double d;
  std::int32_t bin;
};
static_assert(sizeof(Pending) == 2 * sizeof(double) && alignof(Pending) == alignof(double));

struct Work {
  std::int32_t *cell_start, *order, *stamp, *local, *active;
  Pending *pending;
  double *near_d, *far_d, *angles;
};

inline Work split(std::int32_t n, std::int32_t edges, std::int32_t *iwork, double *dwork) {
  Work w;
  const std::int32_t cells = grid::max_cells(n);
  w.cell_start = iwork;
  w.order = w.cell_start + (cells + 1);
  w.stamp = w.order + n;
  w.local = w.stamp + edges;
  w.active = w.local + edges;
  // Two doubles of room for each pending pair.
  w.pending = reinterpret_cast<Pending *>(dwork);
  w.near_d = dwork + 2 * static_cast<std::int64_t>(n);
  w.far_d = w.near_d + edges;
  w.angles = w.far_d + edges;
  return w;
}

// The points of each cell, in increasing index: order[cell_start[c] ..
// cell_start[c + 1]).
inline void sort_into_cells(const grid::CellGrid &g, const double *x, const double *y, std::int32_t n,
                     const Work &w) {
  const std::int32_t cells = g.cells();
  for (std::int32_t c = 0; c <= cells; ++c) w.cell_start[c] = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t c = g.cell_of(x[i], y[i]);
    if (c >= 0) ++w.cell_start[c + 1];
  }
  for (std::int32_t c = 0; c < cells; ++c) w.cell_start[c + 1] += w.cell_start[c];
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t c = g.cell_of(x[i], y[i]);
    if (c >= 0) w.order[w.cell_start[c]++] = i;
  }
  for (std::int32_t c = cells; c > 0; --c) w.cell_start[c] = w.cell_start[c - 1];
  w.cell_start[0] = 0;
}

// The additions of one point into the bins, in the order its pass makes them.
using Additions = std::vector<std::pair<std::int32_t, double>>;

struct Pass {
  const Window &win;
  const khat::Binning &bins;
  const double *x, *y;
  std::int32_t n;
  double *lhat;
  double smallest;
  Work w;
  Additions *record = nullptr;  // when set, the additions go here instead

  void add(std::int32_t b, double half) {
    const double share = bins.pair_factor * half;
    if (record)
      record->push_back({b, share});
    else
      lhat[b] = lhat[b] + share;
  }

  // Edges whose cells meet the disc of radius reach about (px, py), each
  // once, nearest first; returns how many. stamp marks point i's edges.
  std::int32_t local_edges(std::int32_t i, double px, double py, double reach) {
    std::int32_t count = 0;
    win.edges_near(px - reach, px + reach, py - reach, py + reach, [&](std::int32_t e) {
      if (w.stamp[e] == i) return;
      w.stamp[e] = i;
      const polygon::Edge ed = win.edge(e);
      const double dn = segment_distance(ed, px, py);
      if (!(dn <= reach)) return;
      const double ax = ed.xj - px, ay = ed.yj - py, bx = ed.xk - px, by = ed.yk - py;
      const double fa = std::sqrt(ax * ax + ay * ay), fb = std::sqrt(bx * bx + by * by);
      w.near_d[e] = dn;
      w.far_d[e] = fa > fb ? fa : fb;
      w.local[count++] = e;
    });
    std::sort(w.local, w.local + count, [&](std::int32_t a, std::int32_t b) {
      return w.near_d[a] < w.near_d[b] || (w.near_d[a] == w.near_d[b] && a < b);
    });
    return count;
  }

  // The pending pairs of point i (those longer than its distance to the
  // boundary), in increasing distance, with half weights from their
  // circles. Pairs at equal distances share a bin and a weight, so their
  // order does not matter.
  void circles(std::int32_t i, std::int32_t pending, double farthest) {
    const double px = x[i], py = y[i];
    const std::int32_t nlocal = local_edges(i, px, py, farthest);
    Pending *p = w.pending;
    std::sort(p, p + pending, [](const Pending &a, const Pending &b) { return a.d < b.d; });
    std::int32_t next = 0, nactive = 0;
    for (std::int32_t k = 0; k < pending; ++k) {
      const double d = p[k].d;
      while (next < nlocal && w.near_d[w.local[next]] <= d * (1.0 + active_margin))
        w.active[nactive++] = w.local[next++];
      std::int32_t kept = 0;
      for (std::int32_t a = 0; a < nactive; ++a)
        if (!(w.far_d[w.active[a]] < d * (1.0 - active_margin))) w.active[kept++] = w.active[a];
      nactive = kept;
      const double t = outside_angle(win, px, py, d, w.active, nactive, w.angles);
      add(p[k].bin, khat::weight_of_angle(t));
    }
  }

  void point(const grid::CellGrid &g, std::int32_t i) {
    const double px = x[i], py = y[i];
    const double limit = bins.limit, limit_sq = limit * limit;
    const double inner = win.boundary_distance(px, py, limit);
    const grid::Span sx = g.ax.near(px), sy = g.ay.near(py);
    std::int32_t pending = 0;
    double farthest = 0.0;
    for (std::int32_t cy = sy.lo; cy <= sy.hi; ++cy)
      for (std::int32_t cx = sx.lo; cx <= sx.hi; ++cx) {
        const std::int32_t c = cx + g.ax.cells * cy;
        for (std::int32_t m = w.cell_start[c]; m < w.cell_start[c + 1]; ++m) {
          const std::int32_t j = w.order[m];
          if (j == i) continue;
          const double dx = x[j] - px, dy = y[j] - py;
          const double q = dx * dx + dy * dy;
          if (!(q < limit_sq)) continue;
          const double d = std::sqrt(q);
          if (d < smallest) smallest = d;
          const std::int32_t b = khat::floor_to_int(bins.scale * d, bins.used);
          if (!(b < bins.used)) continue;
          // A circle no larger than the distance to the boundary lies inside.
          if (d <= inner) {
            add(b, 0.5);
            continue;
          }
          w.pending[pending++] = {d, b};
          if (d > farthest) farthest = d;
        }
      }
    if (pending > 0) circles(i, pending, farthest);
  }
};

// The errors of a call, before anything is written: rmax, then a bounding
// box whose squared diagonal overflows (the distances to the boundary that
// select the pairs to correct are then lost; one that underflows has an
// area the window's build refuses).
inline core::Status check_call(const Window &win, double rmax) {
  if (!(rmax > 0.0)) return core::Status::error(khat::rmax_not_positive);
  const polygon::Box &box = win.box();
  const double bw = box.xmax - box.xmin, bh = box.ymax - box.ymin;
  const double diagonal2 = bw * bw + bh * bh;
  if (!std::isfinite(diagonal2))
    return core::Status::error("Window too large for L-hat: rescale it");
  return {};
}

// The binning of a call: hxkhat_rect's, with the window's area and the half
// diagonal of its bounding box.
inline khat::Binning binning(const Window &win, std::int32_t n, std::int32_t requested,
                             double rmax) {
  const polygon::Box &box = win.box();
  const double bw = box.xmax - box.xmin, bh = box.ymax - box.ymin;
  return khat::derive(n, requested, rmax, win.area(), std::sqrt(bw * bw + bh * bh) * 0.5);
}

}  // namespace hxpp::window::lhat_pass

#endif
