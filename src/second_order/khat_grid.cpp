// The K-function estimate for large patterns: hxkhat_rect with the pairs
// found through a grid of cells at least as wide as the limit e. Bit for bit
// hxkhat_rect: for each point i, the close points j < i of its neighbouring
// cells are merged in increasing j, so every bin receives its additions in
// the order of the plain double loop. Points with a coordinate that is not
// finite are left out: their squared distances are never below e * e.
#include <utility>
#include <cstdint>

#include "grid/cell_grid.h"
#include "grid/workspace.h"
#include "hxpp.h"
#include "second_order/estimate.h"
#include "simd/dispatch.h"

namespace {

using hxpp::grid::CellGrid;
using hxpp::khat::PairSums;
using hxpp::khat::PointSides;

// Close candidates buffered per cell between refills.
constexpr int32_t run_size = 64;

// The points of one cell sorted by index (positions next .. end of the
// sorted coordinates), filtered by the kernel a chunk at a time.
struct Run {
  int32_t next, end;
  int32_t count = 0, head = 0;
  int32_t pos[run_size];
  double q[run_size];
};

// The sorted pattern: point orig[p] at (xy[2 p], xy[2 p + 1]); the points of cell c
// at positions start[c] .. start[c + 1] - 1 in increasing index, of which
// the first filled[c] are the ones already passed.
struct Sorted {
  const CellGrid &grid;
  int32_t *start, *filled, *orig;
  double *xy;
};

Sorted sort_into_cells(const CellGrid &g, const double *x, const double *y, int32_t n,
                       int32_t *iwork, double *dwork) {
  const int32_t cells = g.cells();
  Sorted s{g, iwork, iwork + cells + 1, iwork + 2 * cells + 1, dwork};
  for (int32_t c = 0; c < cells; ++c) s.filled[c] = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t c = g.cell_of(x[i], y[i]);
    if (c >= 0) ++s.filled[c];
  }
  s.start[0] = 0;
  for (int32_t c = 0; c < cells; ++c) {
    s.start[c + 1] = s.start[c] + s.filled[c];
    s.filled[c] = 0;
  }
  for (int32_t i = 0; i < n; ++i) {
    const int32_t c = g.cell_of(x[i], y[i]);
    if (c < 0) continue;
    const int32_t p = s.start[c] + s.filled[c]++;
    s.xy[2 * p] = x[i];
    s.xy[2 * p + 1] = y[i];
    s.orig[p] = i;
  }
  for (int32_t c = 0; c < cells; ++c) s.filled[c] = 0;
  return s;
}

// Writes every position p in [begin, end) whose point lies closer than the
// limit to (px, py), increasing, with its squared distance; no branch on the
// data. Coordinates side by side keep each cell's points in one stream.
int32_t collect(const double *xy, int32_t begin, int32_t end, double px, double py,
                double limit_sq, int32_t *pos, double *q) {
  int32_t found = 0;
  for (int32_t p = begin; p < end; ++p) {
    const double dx = xy[2 * p] - px;
    const double dy = xy[2 * p + 1] - py;
    const double qq = dx * dx + dy * dy;
    pos[found] = p;
    q[found] = qq;
    found += qq < limit_sq ? 1 : 0;
  }
  return found;
}

struct Query {
  const hxpp::simd::Kernels &kern;
  double px, py, limit_sq;
};

// Fills an exhausted run from its next chunks until it holds a candidate or
// the cell is done.
void refill(const Sorted &s, const Query &qy, Run &r) {
  while (r.head == r.count && r.next < r.end) {
    const int32_t stop = r.end - r.next < run_size ? r.end : r.next + run_size;
    r.count = collect(s.xy, r.next, stop, qy.px, qy.py, qy.limit_sq, r.pos, r.q);
    r.head = 0;
    r.next = stop;
  }
}

// Passed points of the neighbouring cells up to which all of them are
// filtered into one buffer and sorted by index; beyond, they are merged
// from per-cell runs.
constexpr int32_t direct_size = 1024;

// The pairs of point i with the passed points of the neighbouring cells
// (sx, sy), in increasing j: each cell's close points merged from runs.
void merged_pairs(const Sorted &s, const Query &qy, hxpp::grid::Span sx, hxpp::grid::Span sy,
                  PointSides &si, PairSums &sums) {
  Run runs[9];
  int32_t live[9];
  int32_t active = 0;
  for (int32_t cy = sy.lo; cy <= sy.hi; ++cy) {
    for (int32_t cx = sx.lo; cx <= sx.hi; ++cx) {
      const int32_t c = cx + s.grid.ax.cells * cy;
      Run &r = runs[active];
      r.next = s.start[c];
      r.end = s.start[c] + s.filled[c];
      r.count = r.head = 0;
      refill(s, qy, r);
      if (r.head < r.count) live[active] = active, ++active;
    }
  }
  while (active > 0) {
    int32_t best = 0;
    for (int32_t k = 1; k < active; ++k) {
      const Run &a = runs[live[k]], &b = runs[live[best]];
      if (s.orig[a.pos[a.head]] < s.orig[b.pos[b.head]]) best = k;
    }
    Run &r = runs[live[best]];
    const int32_t p = r.pos[r.head];
    sums.add(si, s.xy[2 * p], s.xy[2 * p + 1], r.q[r.head]);
    ++r.head;
    refill(s, qy, r);
    if (r.head == r.count) live[best] = live[--active];
  }
}

// Merges the sorted a[0 .. na-1] and b[0 .. nb-1] into out; the choice of
// each element is a select, not a branch, since the order is data.
void merge_runs(const uint64_t *a, int32_t na, const uint64_t *b, int32_t nb, uint64_t *out) {
  int32_t i = 0, j = 0, k = 0;
  while (i < na && j < nb) {
    const bool left = a[i] < b[j];
    out[k++] = left ? a[i] : b[j];
    i += left;
    j += !left;
  }
  while (i < na) out[k++] = a[i++];
  while (j < nb) out[k++] = b[j++];
}

// The same when they number at most direct_size: the close points of each
// cell into one buffer, keyed by (index, buffer slot), and the runs of the
// cells, each in increasing index already, merged.
void sorted_pairs(const Sorted &s, const Query &qy, hxpp::grid::Span sx, hxpp::grid::Span sy,
                  PointSides &si, PairSums &sums) {
  int32_t pos[direct_size];
  double q[direct_size];
  uint64_t key[direct_size], merged[2][direct_size];
  int32_t found = 0, done = 0;
  uint64_t *have = merged[0], *spare = merged[1];
  for (int32_t cy = sy.lo; cy <= sy.hi; ++cy) {
    for (int32_t cx = sx.lo; cx <= sx.hi; ++cx) {
      const int32_t c = cx + s.grid.ax.cells * cy;
      const int32_t run = collect(s.xy, s.start[c], s.start[c] + s.filled[c], qy.px, qy.py,
                                  qy.limit_sq, pos + found, q + found);
      if (run == 0) continue;
      for (int32_t f = found; f < found + run; ++f)
        key[f] = (static_cast<uint64_t>(s.orig[pos[f]]) << 32) | static_cast<uint32_t>(f);
      merge_runs(have, done, key + found, run, spare);
      std::swap(have, spare);
      found += run;
      done = found;
    }
  }
  for (int32_t f = 0; f < found; ++f) {
    const int32_t slot = static_cast<int32_t>(have[f] & 0xffffffffu);
    sums.add(si, s.xy[2 * pos[slot]], s.xy[2 * pos[slot] + 1], q[slot]);
  }
}

void pairs_of(const Sorted &s, const Query &qy, PairSums &sums) {
  const hxpp::grid::Span sx = s.grid.ax.near(qy.px), sy = s.grid.ay.near(qy.py);
  int32_t passed = 0;
  for (int32_t cy = sy.lo; cy <= sy.hi; ++cy)
    for (int32_t cx = sx.lo; cx <= sx.hi; ++cx) passed += s.filled[cx + s.grid.ax.cells * cy];
  if (passed == 0) return;
  PointSides si(qy.px, qy.py);
  if (passed <= direct_size)
    sorted_pairs(s, qy, sx, sy, si, sums);
  else
    merged_pairs(s, qy, sx, sy, si, sums);
}

// The points come in no spatial order, so the cells of each one are far
// from the last one's in memory: their data are requested a few points
// ahead, the cell bounds first, then the coordinates and indices.
constexpr int32_t ahead = 12;

void prefetch_counts(const Sorted &s, double px, double py) {
  const hxpp::grid::Span sx = s.grid.ax.near(px), sy = s.grid.ay.near(py);
  for (int32_t cy = sy.lo; cy <= sy.hi; ++cy) {
    const int32_t c = sx.lo + s.grid.ax.cells * cy;
    __builtin_prefetch(s.start + c);
    __builtin_prefetch(s.filled + c);
  }
}

void prefetch_cells(const Sorted &s, double px, double py) {
  const hxpp::grid::Span sx = s.grid.ax.near(px), sy = s.grid.ay.near(py);
  for (int32_t cy = sy.lo; cy <= sy.hi; ++cy) {
    for (int32_t c = sx.lo + s.grid.ax.cells * cy, last = c + sx.hi - sx.lo; c <= last; ++c) {
      const int32_t from = s.start[c], to = from + s.filled[c];
      for (int32_t p = from; p < to; p += 4) __builtin_prefetch(s.xy + 2 * p);
      for (int32_t p = from; p < to; p += 16) __builtin_prefetch(s.orig + p);
    }
  }
}

void grid_pair_pass(const double *x, const double *y, int32_t n, PairSums &sums,
                    int32_t *iwork, double *dwork) {
  double box[4];
  if (!hxpp::grid::finite_box(x, y, n, box)) return;
  const double limit = sums.bins.limit;
  const CellGrid g = hxpp::grid::make_grid(box[0], box[1], box[2], box[3], limit,
                                           hxpp::grid::max_cells(n));
  const Sorted s = sort_into_cells(g, x, y, n, iwork, dwork);
  const hxpp::simd::Kernels &kern = hxpp::simd::kernels();
  for (int32_t i = 0; i < n; ++i) {
    if (n - i > ahead) prefetch_cells(s, x[i + ahead], y[i + ahead]);
    if (n - i > 2 * ahead) prefetch_counts(s, x[i + 2 * ahead], y[i + 2 * ahead]);
    const int32_t c = g.cell_of(x[i], y[i]);
    if (c < 0) continue;
    pairs_of(s, Query{kern, x[i], y[i], limit * limit}, sums);
    ++s.filled[c];
  }
}

}  // namespace

extern "C" void hxkhat_rect_grid(const double *x, const double *y, const int32_t *n,
                                 int32_t *nbins, double *lhat, double *dmin, double *maxdev,
                                 const double *rmax, int32_t *iwork, const int32_t *liwork,
                                 double *dwork, const int32_t *ldwork) {
  const int32_t count = *n;
  const int32_t requested = *nbins;
  const double limit = *rmax;
  const hxpp::khat::Binning bins = hxpp::khat::derive_checked(count, requested, limit);
  hxpp::grid::check_workspace(count, *liwork, *ldwork);
  hxpp::khat::start_output(bins, requested, nbins, lhat);
  PairSums sums{bins, lhat, limit};
  grid_pair_pass(x, y, count, sums, iwork, dwork);
  hxpp::khat::finish_output(bins, sums.smallest, lhat, dmin, maxdev);
}
