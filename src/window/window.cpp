#include "window/window.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "window/pieces.h"

namespace hxpp::window {

namespace {

using polygon::Box;
using polygon::Edge;

constexpr std::int64_t max_vertices = std::int64_t{1} << 26;
constexpr std::int64_t max_index = 2147483647;
constexpr std::int32_t max_cells_per_axis = 1024;
// Edge cells: the entries of all edges' lists stay within this many an edge
// beyond one a cell; where long edges would pass through more, the cells
// are made wider.
constexpr std::int64_t cell_entries_per_edge = 32;
// The classification grid, one byte a cell: about 64 cells an edge, at
// least 2^16 (64 KiB, so that few tests of a small window fall near an
// edge, while the grid stays in the second-level cache) and at most 2^22 in
// all, at most 4096 an axis; its cells are marked along the edges in at
// most this many steps an edge (beyond one a cell).
constexpr std::int64_t class_cells_per_edge = 64;
constexpr std::int64_t min_class_cells = std::int64_t{1} << 16;
constexpr std::int64_t max_class_cells = std::int64_t{1} << 22;
constexpr std::int32_t max_class_cells_per_axis = 4096;
constexpr std::int64_t class_steps_per_edge = 128;
// Node lists this short are tested edge by edge.
constexpr std::int32_t short_list = 8;
// The deepest path through a version of the tree that the inside test
// follows; deeper ones (a treap is O(log V) deep in expectation) apply the
// rule to every ring.
constexpr std::int32_t max_depth = 160;
// left_parity_ of an edge whose rank does not keep its parity.
constexpr std::int32_t unstable = 2;
// The mark in slab_count_ of a slab whose order cannot be trusted.
constexpr std::int32_t distrusted_slab = std::int32_t{1} << 30;
constexpr std::int32_t slab_edges = distrusted_slab - 1;
// A cell of edges answers inside tests itself when the rule is applied to
// at most this many of its edges (those not spanning its band) and its
// toggles, or to no more than rules_a_step times the steps of the tree's
// searches at the cell's height; else the tree answers there.
constexpr std::int64_t local_cost = 16;
constexpr std::int64_t rules_a_step = 4;
// Beyond this size coordinates may overflow in differences.
constexpr double huge_coordinate = 1e300;
constexpr double eps = 2.220446049250313e-16;
constexpr double min_normal = 2.2250738585072014e-308;
// The shorter side of the box at least 2^-34 of the largest coordinate
// (2^18 of its rounding units): the index's allowance for rounding, which
// grows with the coordinates, then stays within a thousandth of the side.
// A window far smaller than its coordinates is refused.
constexpr double min_side_ratio = 0x1p34;
constexpr char not_simple[] = "Window edges cross: rings must be simple";

// Cells of equal width over [lo, hi]; one cell when there is no width.
grid::Axis make_axis(double lo, double hi, std::int64_t wanted) {
  const double w = hi - lo;
  if (!(w > 0.0) || wanted < 2) return grid::Axis{lo, hi, 0.0, 1};
  const auto cells = static_cast<std::int32_t>(wanted);
  return grid::Axis{lo, hi, static_cast<double>(cells) / w, cells};
}

std::int64_t clamp_count(double v, std::int64_t hi) {
  if (!(v >= 1.0)) return 1;
  if (v >= static_cast<double>(hi)) return hi;
  return static_cast<std::int64_t>(std::llround(v));
}

// The dimensions of a window's index, from its rings alone.
struct Plan {
  std::int32_t rings = 0, edges = 0;
  Box box{};
  grid::Axis cx, cy, kx, ky;
  double reach = 0;
  std::int64_t records = 0, cell_entries = 0;

  std::int64_t class_entries() const { return std::int64_t{kx.cells} * ky.cells; }
  // The ints that hold the classification grid's bytes.
  std::int64_t class_ints() const { return (class_entries() + 3) / 4; }
  std::int64_t cells() const { return std::int64_t{cx.cells} * cy.cells; }
  // The cells' toggles: at most one a vertex in all; cells that need more
  // are left to the tree.
  std::int64_t toggles() const { return edges; }
  // The classification grid and the cells' parities and toggle starts,
  // side by side.
  std::int64_t grid() const { return class_ints() + cells() + (cells() + 1); }
  // The sweep's scratch: the tree's per-edge arrays, the edges by lower
  // and by upper end, the changes at one height, the slabs' distrust. The sweep is done before
  // the grid is filled, which takes its place (made as large).
  std::int64_t scratch() const { return SweepTree::item_ints(edges) + 4 * std::int64_t{edges} + 1; }
  std::int64_t grid_or_scratch() const { return std::max(grid(), scratch()); }
  // The tree's records last: their size is a bound, most of it unused.
  std::int64_t ints() const {
    return (2 * std::int64_t{rings} + 1) + 4 * std::int64_t{edges} + (cells() + 1) + cell_entries +
           grid_or_scratch() + 3 * std::int64_t{edges} + SweepTree::record_ints * records;
  }
  std::int64_t doubles() const {
    return 4 * std::int64_t{rings} + 4 * std::int64_t{edges} + toggles();
  }
};

core::Status check_rings(const Rings &r, std::int64_t &total) {
  if (r.count < 1 || r.len == nullptr) return core::Status::error("Window needs at least one ring");
  total = 0;
  for (std::int32_t k = 0; k < r.count; ++k) {
    if (r.len[k] < 3) return core::Status::error("Each ring needs at least 3 vertices");
    total += r.len[k];
    if (total >= max_vertices) return core::Status::error("Window has too many vertices");
  }
  for (std::int64_t v = 0; v < total; ++v)
    if (!std::isfinite(r.x[v]) || !std::isfinite(r.y[v]))
      return core::Status::error("Window vertices must be finite");
  return {};
}

Box vertex_box(const double *x, const double *y, std::int64_t lo, std::int64_t hi) {
  Box b{x[lo], x[lo], y[lo], y[lo]};
  for (std::int64_t v = lo + 1; v < hi; ++v) {
    if (x[v] > b.xmax) b.xmax = x[v];
    if (x[v] < b.xmin) b.xmin = x[v];
    if (y[v] > b.ymax) b.ymax = y[v];
    if (y[v] < b.ymin) b.ymin = y[v];
  }
  return b;
}

// Calls f(e, k) for every edge: from vertex e to vertex k, ring by ring.
template <class F>
void for_each_edge(const Rings &r, F &&f) {
  std::int32_t start = 0;
  for (std::int32_t ring = 0; ring < r.count; ++ring) {
    const std::int32_t end = start + r.len[ring];
    for (std::int32_t e = start; e < end; ++e) f(ring, e, e + 1 < end ? e + 1 : start);
    start = end;
  }
}

// A crossing as a sort key: a NaN (of coordinates whose products overflow)
// sorts last, so that the order is strict and weak.
double sort_key(double x) { return std::isnan(x) ? HUGE_VAL : x; }

// The smaller and larger of two finite values (without fmin's NaN rules).
double lesser(double a, double b) { return b < a ? b : a; }
std::int32_t lesser_int(std::int32_t a, std::int32_t b) { return b < a ? b : a; }
double greater(double a, double b) { return a < b ? b : a; }

// Calls f(c) once for every cell c = cx + ax.cells cy that holds a point
// within reach of edge e: row by row, the cells of the part of the edge
// that lies within reach of the row, widened by reach.
template <class F>
void for_each_cell(const grid::Axis &ax, const grid::Axis &ay, double reach, const Edge &e,
                   F &&f) {
  const double ylo = lesser(e.yj, e.yk), yhi = greater(e.yj, e.yk);
  const double xlo = lesser(e.xj, e.xk), xhi = greater(e.xj, e.xk);
  const std::int32_t r0 = ay.cell(ylo - reach), r1 = ay.cell(yhi + reach);
  const double dy = e.yk - e.yj, dx = e.xk - e.xj;
  const double row = ay.cells > 1 ? 1.0 / ay.scale : 0.0;
  for (std::int32_t cy = r0; cy <= r1; ++cy) {
    double a = xlo, b = xhi;
    if (r0 < r1 && dy != 0.0) {
      const double b0 = greater(ay.lo + cy * row - reach, ylo);
      const double b1 = lesser(ay.lo + (cy + 1) * row + reach, yhi);
      if (b0 <= b1) {
        const double x0 = e.xj + (b0 - e.yj) / dy * dx, x1 = e.xj + (b1 - e.yj) / dy * dx;
        a = greater(lesser(x0, x1), xlo);
        b = lesser(greater(x0, x1), xhi);
        if (!(a <= b)) a = xlo, b = xhi;
      }
    }
    const std::int32_t c0 = ax.cell(a - reach), c1 = ax.cell(b + reach);
    for (std::int32_t cx = c0; cx <= c1; ++cx) f(cx + ax.cells * cy);
  }
}

// The cells for_each_cell visits for the edges.
std::int64_t cells_visited(const Rings &r, const grid::Axis &ax, const grid::Axis &ay,
                           double reach) {
  std::int64_t count = 0;
  for_each_edge(r, [&](std::int32_t, std::int32_t e, std::int32_t k) {
    const Edge ed{r.x[e], r.y[e], r.x[k], r.y[k]};
    for_each_cell(ax, ay, reach, ed, [&](std::int32_t) { ++count; });
  });
  return count;
}

// Square-ish cells, about `wanted` of them and at most per_axis an axis,
// made coarser until the edges pass through at most budget + cells of them
// (a first look by the edges' extents alone, which visit fewer, skips the
// counts of far finer grids).
void fit_axes(const Rings &r, const Box &box, double reach, std::int64_t wanted,
              std::int64_t per_axis, std::int64_t budget, grid::Axis &ax, grid::Axis &ay) {
  const double w = box.xmax - box.xmin, h = box.ymax - box.ymin;
  const double aspect = h > 0.0 ? w / h : 1.0;
  std::int64_t gx = clamp_count(std::sqrt(static_cast<double>(wanted) * aspect), per_axis);
  std::int64_t gy = clamp_count(static_cast<double>(wanted) / static_cast<double>(gx), per_axis);
  for (;;) {
    ax = make_axis(box.xmin, box.xmax, gx);
    ay = make_axis(box.ymin, box.ymax, gy);
    if (gx == 1 && gy == 1) return;
    const double allowed = static_cast<double>(budget + gx * gy);
    double least = 0.0;
    for_each_edge(r, [&](std::int32_t, std::int32_t e, std::int32_t k) {
      least += std::fabs(r.x[k] - r.x[e]) * ax.scale + std::fabs(r.y[k] - r.y[e]) * ay.scale;
    });
    if (least <= allowed && static_cast<double>(cells_visited(r, ax, ay, reach)) <= allowed) return;
    gx = gx > 1 ? (gx + 1) / 2 : 1;
    gy = gy > 1 ? (gy + 1) / 2 : 1;
  }
}

Edge edge_of(const Rings &r, std::int32_t e, std::int32_t k) { return {r.x[e], r.y[e], r.x[k], r.y[k]}; }

// Whether (px, py) lies within reach of the box of edge e.
bool near_box(const Edge &e, double px, double py, double reach) {
  return px >= lesser(e.xj, e.xk) - reach && px <= greater(e.xj, e.xk) + reach &&
         py >= lesser(e.yj, e.yk) - reach && py <= greater(e.yj, e.yk) + reach;
}

// The largest coordinate's magnitude.
double magnitude(const Box &b) {
  return std::fmax(std::fmax(std::fabs(b.xmin), std::fabs(b.xmax)),
                   std::fmax(std::fabs(b.ymin), std::fabs(b.ymax)));
}

// How far from an edge a cell still lists it: well past the rounding of the
// cells' bounds and of the interpolation along an edge, and past the
// tolerances by which vertices touch edges.
double reach_of(const Box &b) {
  return 1e-9 * ((b.xmax - b.xmin) + (b.ymax - b.ymin)) + 256.0 * eps * magnitude(b) + 1e-300;
}

// Records for the sweep's tree: one an edge inserted, and the copies its
// updates make (a treap rotates O(1) times an update in expectation, and a
// record is copied only when its spare pointer is taken): 0.6 to 2.8 an
// edge over discs, combs, stars and skylines of 10^3 to 10^5 vertices. A
// sweep that runs out tries other priorities, then keeps a tree of its
// latest version alone (see sweep()).
std::int64_t tree_records(std::int64_t edges) { return 4 * edges + 1024; }

core::Status make_plan(const Rings &r, Plan &p) {
  std::int64_t total = 0;
  if (core::Status s = check_rings(r, total); !s) return s;
  p.rings = r.count;
  p.edges = static_cast<std::int32_t>(total);
  p.box = vertex_box(r.x, r.y, 0, total);
  const double side = lesser(p.box.xmax - p.box.xmin, p.box.ymax - p.box.ymin);
  if (side > 0.0 && !(side * min_side_ratio >= magnitude(p.box)))
    return core::Status::error("Window too small for its coordinates");
  p.reach = reach_of(p.box);
  p.records = tree_records(total);
  const std::int64_t budget = cell_entries_per_edge * total;
  fit_axes(r, p.box, p.reach, total, max_cells_per_axis, budget, p.cx, p.cy);
  const std::int64_t wanted = std::clamp(class_cells_per_edge * total, min_class_cells, max_class_cells);
  fit_axes(r, p.box, p.reach, wanted, max_class_cells_per_axis, class_steps_per_edge * total, p.kx,
           p.ky);
  p.cell_entries = cells_visited(r, p.cx, p.cy, p.reach);
  if (p.ints() > max_index || p.doubles() > max_index)
    return core::Status::error("Window too large for a workspace");
  return {};
}

// Counting sort of the edges into the lists of a CSR table: start[0 .. m]
// and entries, the edges of each list in increasing order. lists(e, k, f)
// calls f(list) for each list edge (e, k) belongs to.
template <class Lists>
void fill_table(const Rings &r, std::int32_t m, std::int32_t *start, std::int32_t *entries,
                Lists &&lists) {
  for (std::int32_t c = 0; c <= m; ++c) start[c] = 0;
  for_each_edge(r, [&](std::int32_t, std::int32_t e, std::int32_t k) {
    lists(e, k, [&](std::int32_t c) { ++start[c + 1]; });
  });
  for (std::int32_t c = 0; c < m; ++c) start[c + 1] += start[c];
  for_each_edge(r, [&](std::int32_t, std::int32_t e, std::int32_t k) {
    lists(e, k, [&](std::int32_t c) { entries[start[c]++] = e; });
  });
  for (std::int32_t c = m; c > 0; --c) start[c] = start[c - 1];
  start[0] = 0;
}

// Signed area of a ring by the shoelace formula about its first vertex.
double ring_area(const Rings &r, std::int32_t begin, std::int32_t len) {
  const double x0 = r.x[begin], y0 = r.y[begin];
  double twice = 0.0;
  for (std::int32_t j = 1; j + 1 < len; ++j) {
    const std::int32_t e = begin + j;
    twice += (r.x[e] - x0) * (r.y[e + 1] - y0) - (r.x[e + 1] - x0) * (r.y[e] - y0);
  }
  return 0.5 * twice;
}

// Side of (cx, cy) from the line through a towards b: +1 left, -1 right,
// 0 on it or within 1e-12 of the two lengths' product, so that a vertex
// placed on another ring's edge (a T-junction, up to rounding) touches it.
int side(double ax, double ay, double bx, double by, double cx, double cy) {
  const double v = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  const double scale = (std::fabs(bx - ax) + std::fabs(by - ay)) *
                       (std::fabs(cx - ax) + std::fabs(cy - ay));
  if (!(std::fabs(v) > 1e-12 * scale)) return 0;
  return v > 0.0 ? 1 : -1;
}

// Products of coordinate differences may overflow from this magnitude up.
constexpr double product_safe = 0x1p500;

// Scales two edges by one power of two so that products of differences of
// their coordinates cannot overflow; the scaling is exact (but for
// subnormal results, far below the tolerances of side()), so the tests
// below answer as they would in exact range.
void fit_products(Edge &a, Edge &b) {
  const double m = greater(greater(greater(std::fabs(a.xj), std::fabs(a.yj)),
                                   greater(std::fabs(a.xk), std::fabs(a.yk))),
                           greater(greater(std::fabs(b.xj), std::fabs(b.yj)),
                                   greater(std::fabs(b.xk), std::fabs(b.yk))));
  if (m < product_safe) return;
  const int k = 500 - std::ilogb(m);
  for (double *c : {&a.xj, &a.yj, &a.xk, &a.yk, &b.xj, &b.yj, &b.xk, &b.yk}) *c = std::scalbn(*c, k);
}

// Whether two edges cross at a point inside both. Edges that meet at a
// vertex, touch, or run along each other (rings sharing edges) do not.
bool cross(Edge a, Edge b) {
  fit_products(a, b);
  return side(a.xj, a.yj, a.xk, a.yk, b.xj, b.yj) * side(a.xj, a.yj, a.xk, a.yk, b.xk, b.yk) < 0 &&
         side(b.xj, b.yj, b.xk, b.yk, a.xj, a.yj) * side(b.xj, b.yj, b.xk, b.yk, a.xk, a.yk) < 0;
}

// Whether edge o runs along edge e over a stretch of positive length; lo < hi
// are then o's ends as fractions of the way along e, and same_way tells
// whether o runs from lo to hi (e's direction).
bool runs_along(Edge e, Edge o, double &lo, double &hi, bool &same_way) {
  fit_products(e, o);
  const double gx = e.xk - e.xj, gy = e.yk - e.yj, len2 = gx * gx + gy * gy;
  if (!(len2 > 0.0)) return false;
  if (side(e.xj, e.yj, e.xk, e.yk, o.xj, o.yj) != 0 || side(e.xj, e.yj, e.xk, e.yk, o.xk, o.yk) != 0)
    return false;
  const double a = ((o.xj - e.xj) * gx + (o.yj - e.yj) * gy) / len2;
  const double b = ((o.xk - e.xj) * gx + (o.yk - e.yj) * gy) / len2;
  lo = a < b ? a : b;
  hi = a < b ? b : a;
  same_way = a < b;
  return (lo > 0.0 ? lo : 0.0) < (hi < 1.0 ? hi : 1.0);
}

}  // namespace

core::Status Window::index_sizes(const Rings &rings, IndexSizes &sizes) {
  Plan p;
  if (core::Status s = make_plan(rings, p); !s) return s;
  sizes.ints = p.ints();
  sizes.doubles = p.doubles();
  sizes.edges = p.edges;
  return {};
}

core::Status Window::build(const Rings &r, std::int32_t *iwork, double *dwork) {
  Plan p;
  if (core::Status s = make_plan(r, p); !s) return s;
  x_ = r.x;
  y_ = r.y;
  rings_ = p.rings;
  edges_ = p.edges;
  box_ = p.box;
  cx_ = p.cx;
  cy_ = p.cy;
  kx_ = p.kx;
  ky_ = p.ky;
  reach_ = p.reach;
  const double m = magnitude(box_);
  margin_ = 8.0 * (32.0 * eps * m + 1e-300);
  test_all_ = !(m < huge_coordinate);
  class_ = nullptr;
  local_ = nullptr;
  std::int32_t *ring_start = iwork, *next = ring_start + (rings_ + 1), *ring_of = next + edges_;
  std::int32_t *kind = ring_of + edges_;
  std::int32_t *shared = kind + edges_, *ring_sign = shared + edges_;
  std::int32_t *cell_start = ring_sign + rings_;
  const std::int32_t cells = cx_.cells * cy_.cells;
  std::int32_t *cell_edge = cell_start + (cells + 1);
  std::int32_t *cls = cell_edge + p.cell_entries;
  std::int32_t *local = cls + p.class_ints(), *toggle_start = local + cells;
  std::int32_t *slab_root = cls + p.grid_or_scratch(), *slab_count = slab_root + edges_;
  std::int32_t *left_parity = slab_count + edges_, *records = left_parity + edges_;
  std::int32_t *scratch = cls;
  double *ring_box = dwork, *heights = dwork + 4 * std::int64_t{rings_};
  double *probe = heights + edges_, *toggles = probe + 3 * std::int64_t{edges_};
  ring_start[0] = 0;
  for (std::int32_t k = 0; k < rings_; ++k) {
    ring_start[k + 1] = ring_start[k] + r.len[k];
    const Box b = vertex_box(r.x, r.y, ring_start[k], ring_start[k + 1]);
    ring_box[4 * k] = b.xmin;
    ring_box[4 * k + 1] = b.xmax;
    ring_box[4 * k + 2] = b.ymin;
    ring_box[4 * k + 3] = b.ymax;
  }
  for_each_edge(r, [&](std::int32_t ring, std::int32_t e, std::int32_t k) {
    next[e] = k;
    ring_of[e] = ring;
    probe[3 * std::int64_t{e}] = r.x[e];
    probe[3 * std::int64_t{e} + 1] = r.y[e];
    probe[3 * std::int64_t{e} + 2] = r.y[k] != r.y[e] ? (r.x[k] - r.x[e]) / (r.y[k] - r.y[e]) : 0.0;
  });
  std::copy(r.y, r.y + edges_, heights);
  std::sort(heights, heights + edges_);
  levels_ = static_cast<std::int32_t>(std::unique(heights, heights + edges_) - heights);
  fill_table(r, cells, cell_start, cell_edge, [&](std::int32_t e, std::int32_t k, auto &&add) {
    for_each_cell(cx_, cy_, reach_, edge_of(r, e, k), add);
  });
  ring_start_ = ring_start;
  next_ = next;
  ring_of_ = ring_of;
  cell_start_ = cell_start;
  cell_edge_ = cell_edge;
  ring_box_ = ring_box;
  heights_ = heights;
  probe_ = probe;
  slab_root_ = slab_root;
  slab_count_ = slab_count;
  left_parity_ = left_parity;
  // The area below (and so every estimate) is that of simple rings: refuse
  // rings that cross one another or themselves.
  const bool simple = sweep(scratch, records, p.records);
  spare_ints_ = SweepTree::record_ints * (p.records - tree_.records());
  if (!simple) return core::Status::error(not_simple);
  // A ring that walks a stretch of an edge twice the same way round goes
  // round a region twice, or round two loops on either side of it: its
  // shoelace area counts the region twice, or takes one loop's area from the
  // other's, where the even-odd rule counts each once.
  const bool walked_twice = classify_edges(kind, shared);
  kind_ = kind;
  shared_ = shared;
  if (walked_twice) return core::Status::error(not_simple);
  // A ring enclosed by an odd number of others is a hole; nesting is read at
  // a point of each ring's boundary away from its vertices and off the
  // other rings (rings may share edges, as neighbouring polygons do): the
  // parity over all rings but ring k.
  area_ = 0.0;
  for (std::int32_t k = 0; k < rings_; ++k) {
    const double signed_area = ring_area(r, ring_start[k], r.len[k]), a = std::fabs(signed_area);
    ring_sign[k] = 0;
    double px, py;
    if (!probe_point(k, px, py)) {
      // A ring without area adds nothing; one with area all along other
      // rings (a ring given twice) would be counted twice.
      if (a == 0.0) continue;
      return core::Status::error("Window ring lies wholly on other rings");
    }
    const bool odd = tree_parity(px, py) != (ring_parity(k, px, py) != 0);
    area_ += odd ? -a : a;
    if (a != 0.0) ring_sign[k] = (signed_area > 0.0) != odd ? 1 : -1;
  }
  ring_sign_ = ring_sign;
  if (!std::isfinite(area_)) return core::Status::error("Window area overflows: rescale coordinates");
  if (!(area_ > 0.0)) return core::Status::error("Window has no area: check its rings");
  // Below the normal doubles the squares of its distances lose their digits.
  if (area_ < DBL_MIN) return core::Status::error("Window area too small: rescale coordinates");
  // An area beyond the box is a region counted more than once (a ring that
  // winds twice round it, joined by a cut walked both ways).
  const double box_area = (box_.xmax - box_.xmin) * (box_.ymax - box_.ymin);
  if (area_ > box_area * (1 + 1e-9)) return core::Status::error(not_simple);
  classify(r, reinterpret_cast<std::int8_t *>(cls));
  // Each cell's parity comes from tree_parity: where the tree cannot be
  // trusted (it applies the rule to every ring), the cells leave the rule
  // to it rather than take O(V) a cell.
  if (sound_) localize(local, toggle_start, toggles, p.toggles(), cell_edge);
  // Rings that are simple but for edges they share, walked along, give
  // the area of the region the rule encloses; other rings may not (a loop
  // wound twice, joined to the rest by a cut walked both ways).
  if (!sides_sound()) return core::Status::error(not_simple);
  return {};
}

bool Window::order_holds(const std::int32_t *list, std::int32_t b, std::int32_t e, double ylo,
                         double yhi) const {
  const double bound = margin_ / 8.0;
  for (const double y : {ylo, yhi}) {
    double rightmost = -HUGE_VAL;
    for (std::int32_t k = b; k < e; ++k) {
      const std::int32_t ed = list[k];
      if (!(std::fabs(y_[next_[ed]] - y_[ed]) >= min_normal)) return false;
      const double px = probe_x(ed, y);
      if (!(std::isfinite(px) && px >= rightmost - 2.0 * bound)) return false;
      rightmost = greater(rightmost, px);
    }
  }
  return true;
}

// Where edge e crosses height y, by its slope: within a few ulps of the
// largest coordinate of the true crossing, as the rule's interpolation is.
double Window::probe_x(std::int32_t e, double y) const {
  const double *p = probe_ + 3 * std::int64_t{e};
  return p[0] + (y - p[1]) * p[2];
}

// The orders of the tree and of the cells' spanning edges hold only up to
// rounding: an edge after another may cross up to 4 rounding bounds left of
// it (two at the heights checked, the gap of two edges that do not cross
// being linear in the height). Edges crossing more than 8 bounds right of x
// are followed by edges crossing right of x, those crossing more than 8
// bounds left preceded by edges crossing left, whatever the order of the
// edges between.
std::int32_t Window::first_right(const std::int32_t *list, std::int32_t b, std::int32_t e, double x,
                                double y) const {
  const double bound = x + margin_;
  while (b < e) {
    const std::int32_t mid = b + (e - b) / 2;
    if (probe_x(list[mid], y) > bound)
      e = mid;
    else
      b = mid + 1;
  }
  return b;
}

std::int32_t Window::first_right_from(const std::int32_t *list, std::int32_t b, std::int32_t e,
                                     std::int32_t g, double x, double y) const {
  // The 8 edges about g first (their loads independent of one another), then
  // doubling steps out from them narrow the bracket [lo, hi] of the first
  // edge clearly right (hi = e or its edge is clearly right, lo = b or the
  // edge before it is not).
  const double bound = x + margin_;
  const std::int32_t w0 = g - 3 > b ? g - 3 : b, w1 = w0 + 8 < e ? w0 + 8 : e;
  std::int32_t k = w0;
  while (k < w1 && !(probe_x(list[k], y) > bound)) ++k;
  if ((k > w0 || w0 == b) && (k < w1 || w1 == e)) return k;
  std::int32_t lo = b, hi = e;
  if (k == w0) {
    hi = w0;
    for (std::int32_t step = 1; hi - step >= b; step *= 2) {
      if (!(probe_x(list[hi - step], y) > bound)) {
        lo = hi - step + 1;
        break;
      }
      hi -= step;
    }
  } else {
    lo = w1;
    for (std::int32_t step = 1; lo + step - 1 < e; step *= 2) {
      if (probe_x(list[lo + step - 1], y) > bound) {
        hi = lo + step - 1;
        break;
      }
      lo += step;
    }
  }
  return first_right(list, lo, hi, x, y);
}

std::int32_t Window::ordered_parity(const std::int32_t *list, std::int32_t b, std::int32_t e,
                                   double x, double y, std::int32_t guess) const {
  // Every edge listed has y in its range (lower end excluded), so the rule
  // does not skip it for lying above or below.
  std::int32_t parity = 0;
  if (e - b <= short_list || test_all_) {
    for (std::int32_t k = b; k < e; ++k) parity ^= rule(list[k], x, y);
    return parity;
  }
  // Edges crossing clearly right of the point count 1 each (for a point at
  // its ring's smallest x too), those clearly left 0; the rule settles the
  // rest.
  // Back from the first edge clearly right to the first clearly left:
  // usually one step.
  const std::int32_t hi = guess < 0 ? first_right(list, b, e, x, y)
                                     : first_right_from(list, b, e, b + guess, x, y);
  const double left = x - margin_;
  parity = (e - hi) & 1;
  for (std::int32_t k = hi - 1; k >= b && !(probe_x(list[k], y) < left); --k)
    parity ^= rule(list[k], x, y);
  return parity;
}

std::int32_t Window::slab(double y) const {
  const double *h = std::lower_bound(heights_, heights_ + levels_, y);
  if (h == heights_ || h == heights_ + levels_) return -1;
  return static_cast<std::int32_t>(h - heights_) - 1;
}

std::int64_t Window::tree_steps(double y) const {
  const std::int32_t i = slab(y);
  if (i < 0) return 0;
  if (!sound_ || (slab_count_[i] & distrusted_slab)) return edges_;
  const std::int32_t n = slab_count_[i];
  return n <= short_list ? n : 2 * (1 + std::ilogb(n));
}

bool Window::tree_parity(double x, double y) const {
  // Slab i holds y; no edge is left by the rule at other heights. Each edge
  // the rule does not skip for lying above or below the point is in
  // version i of the tree, in order from left to right.
  const std::int32_t i = slab(y);
  if (i < 0) return false;
  std::int32_t parity = 0;
  if (sound_ && !(slab_count_[i] & distrusted_slab) && tree_search(i, x, y, parity)) return parity != 0;
  parity = 0;
  for (std::int32_t k = 0; k < rings_; ++k) parity ^= ring_parity(k, x, y);
  return parity != 0;
}

bool Window::tree_search(std::int32_t i, double x, double y, std::int32_t &parity) const {
  std::int32_t path[max_depth];
  std::int32_t n = 0, found = 0;
  // Down to the first edge clearly right of x (found records from the
  // root), or to the last edge when none is.
  const double right = x + margin_, left = x - margin_;
  for (std::int32_t r = slab_root_[i]; r != SweepTree::none;) {
    if (n == max_depth) return false;
    path[n++] = r;
    const bool is_right = probe_x(tree_.item(r), y) > right;
    if (is_right) found = n;
    r = tree_.child(r, is_right ? 0 : 1, i);
  }
  // Edges from the first clearly right on count 1 each (for a point at its
  // ring's smallest x too); their count is the slab's less the first one's
  // rank, whose parity it keeps all its life. Back from there to the first
  // clearly left, the rule settles each.
  parity = 0;
  // None in a slab between rings one above another.
  std::int32_t step = n > 0 ? 1 : 0;
  if (found > 0) {
    n = found;
    std::int32_t first = tree_.item(path[n - 1]);
    if (left_parity_[first] == unstable) {
      // Ahead to the first edge whose rank's parity holds, counting those
      // before it one by one.
      std::int32_t ahead[max_depth];
      std::int32_t m = n;
      std::copy(path, path + n, ahead);
      for (; step > 0 && left_parity_[first] == unstable; first = tree_.item(ahead[m - 1])) {
        parity ^= 1;
        if ((step = step_record(ahead, m, i, 1)) <= 0) break;
      }
      if (step < 0) return false;
    }
    if (step > 0) parity ^= ((slab_count_[i] & slab_edges) ^ left_parity_[first]) & 1;
    step = step_record(path, n, i, 0);
  }
  while (step > 0 && !(probe_x(tree_.item(path[n - 1]), y) < left)) {
    parity ^= rule(tree_.item(path[n - 1]), x, y);
    step = step_record(path, n, i, 0);
  }
  return step >= 0;
}

std::int32_t Window::step_record(std::int32_t *path, std::int32_t &n, std::int32_t v,
                                 std::int32_t side) const {
  std::int32_t r = tree_.child(path[n - 1], side, v);
  if (r != SweepTree::none) {
    // The nearest record of the subtree on that side.
    for (; r != SweepTree::none; r = tree_.child(r, 1 - side, v)) {
      if (n == max_depth) return -1;
      path[n++] = r;
    }
    return 1;
  }
  // Up to the first record whose subtree on the other side we leave.
  for (; n > 1; --n)
    if (tree_.child(path[n - 2], 1 - side, v) == path[n - 1]) {
      --n;
      return 1;
    }
  n = 0;
  return 0;
}

namespace {

// The end of the run of unmarked (0) cells of row from cx, at most nx; eight
// cells a step where they are all unmarked.
std::int32_t unmarked_end(const std::int8_t *row, std::int32_t cx, std::int32_t nx) {
  for (; cx + 8 <= nx; cx += 8) {
    std::uint64_t word;
    std::memcpy(&word, row + cx, sizeof word);
    if (word != 0) break;
  }
  while (cx < nx && row[cx] == 0) ++cx;
  return cx;
}

}  // namespace

void Window::classify(const Rings &r, std::int8_t *cls) {
  const std::int32_t nx = kx_.cells, ny = ky_.cells;
  // Cells within reach of an edge are marked 1, the others stay 0.
  std::fill(cls, cls + std::int64_t{nx} * ny, 0);
  for_each_edge(r, [&](std::int32_t, std::int32_t e, std::int32_t k) {
    for_each_cell(kx_, ky_, reach_, edge_of(r, e, k), [&](std::int32_t c) { cls[c] = 1; });
  });
  // An unmarked cell: every point the cell maps there lies farther than
  // reach from every edge, so farther than the rule's rounding, and the rule
  // gives the true inside there, the same all over the cell (and all over
  // two such cells side by side), with no boundary in it. So a run of such
  // cells along a row takes the answer of its first cell: that of the cell
  // below it when known, else one test.
  const double wx = nx > 1 ? 1.0 / kx_.scale : 0.0, wy = ny > 1 ? 1.0 / ky_.scale : 0.0;
  for (std::int32_t cy = 0; cy < ny; ++cy) {
    std::int8_t *row = cls + std::int64_t{nx} * cy;
    for (std::int32_t cx = 0; cx < nx;) {
      if (row[cx] != 0) {
        row[cx++] = unknown;
        continue;
      }
      const std::int32_t end = unmarked_end(row, cx, nx);
      std::int8_t v = cy > 0 ? row[cx - nx] : unknown;
      if (v == unknown) {
        const double px = kx_.lo + (cx + 0.5) * wx, py = ky_.lo + (cy + 0.5) * wy;
        v = kx_.cell(px) == cx && ky_.cell(py) == cy ? (tree_parity(px, py) ? 1 : 0) : unknown;
      }
      // A cell whose centre maps elsewhere leaves the run's answer to the next.
      const std::int32_t to = v == unknown ? cx + 1 : end;
      std::fill(row + cx, row + to, v);
      cx = to;
    }
  }
  class_ = cls;
}

bool Window::pair_holds(std::int32_t a, std::int32_t b, double y) const {
  const double bound = margin_ / 8.0, pa = probe_x(a, y), pb = probe_x(b, y);
  return std::isfinite(pa) && std::isfinite(pb) && pb >= pa - 2.0 * bound;
}

bool Window::level_edge_crosses(std::int32_t h, std::int32_t v) const {
  // An edge crossing a horizontal edge spans its height: it is in the tree
  // once the edges ending there left, crossing that height within its
  // extent.
  const Edge he = edge(h);
  const double y = he.yj, x0 = lesser(he.xj, he.xk) - margin_, x1 = greater(he.xj, he.xk) + margin_;
  std::int32_t first = SweepTree::none;
  for (std::int32_t r = tree_.root(); r != SweepTree::none;) {
    const bool left = probe_x(tree_.item(r), y) < x0;
    if (!left) first = tree_.item(r);
    r = tree_.child(r, left ? 1 : 0, v);
  }
  for (std::int32_t e = first; e != SweepTree::none && !(probe_x(e, y) > x1); e = tree_.neighbour(e, 1))
    if (cross(he, edge(e))) return true;
  return false;
}

bool Window::cell_pairs_cross(const std::int32_t *distrust) const {
  // Two edges that cross are listed in the cell of the point they cross at.
  for (std::int32_t cy = 0; cy < cy_.cells; ++cy) {
    if (distrust != nullptr) {
      double ylo, yhi;
      cell_band(cx_.cells * cy, ylo, yhi);
      const std::int32_t i0 = slab(ylo), i1 = slab(yhi);
      const std::int32_t a = i0 < 0 ? 0 : i0, b = i1 < 0 ? levels_ - 1 : i1;
      if (!(a <= b && distrust[b + 1] > distrust[a])) continue;
    }
    for (std::int32_t c = cx_.cells * cy; c < cx_.cells * (cy + 1); ++c)
      for (std::int32_t k = cell_start_[c]; k < cell_start_[c + 1]; ++k)
        for (std::int32_t m = cell_start_[c]; m < k; ++m)
          if (cross(edge(cell_edge_[k]), edge(cell_edge_[m]))) return true;
  }
  return false;
}

bool Window::sweep(std::int32_t *scratch, std::int32_t *records, std::int64_t capacity) {
  // Priorities from a few fixed seeds: a sweep whose copies outgrow the
  // records is run again with the next. After the last, a tree of the
  // latest version alone (a record an edge) still checks the crossings, and
  // the inside test applies the rule to every ring.
  constexpr std::uint32_t seeds[] = {0x9e3779b9u, 0x7f4a7c15u, 0x85ebca6bu};
  bool crossing = false, ordered = false;
  bool done = false;
  for (const std::uint32_t seed : seeds)
    if ((done = sweep_once(scratch, records, capacity, seed, true, crossing, ordered))) break;
  if (!done) {
    sweep_once(scratch, records, capacity, seeds[0], false, crossing, ordered);
    sound_ = false;
  }
  if (crossing) return false;
  // Where the order cannot be trusted, neighbours may not meet: every pair
  // of the cells at those heights (all of them for coordinates that may
  // overflow, where the tree is not searched).
  if (ordered) return true;
  const std::int32_t *distrust = scratch + SweepTree::item_ints(edges_) + 3 * std::int64_t{edges_};
  return !cell_pairs_cross(test_all_ ? nullptr : distrust);
}

namespace {

// The runs of edges whose rank changed parity at one height: changes[0,
// erased) the ranks before of the edges that left, changes[erased, n) the
// ranks after of those that came, survivors the edges that stayed. An edge
// that stayed changed parity when an odd number of changes came before it;
// f(a, b) for each run of them, ranks a .. b - 1 after.
template <class F>
void flipped_runs(std::int32_t *changes, std::int32_t erased, std::int32_t n, std::int32_t survivors,
                  F &&f) {
  // Each change as the count of edges that stayed before it.
  for (const auto &[b, e] : {std::pair{0, erased}, std::pair{erased, n}}) {
    std::sort(changes + b, changes + e);
    for (std::int32_t k = b; k < e; ++k) changes[k] -= k - b;
  }
  std::int32_t i = 0, j = erased, count = 0, came = 0;
  const auto at = [&](std::int32_t k, std::int32_t end) { return k < end ? changes[k] : survivors; };
  while (i < erased || j < n) {
    const std::int32_t v = lesser_int(at(i, erased), at(j, n));
    for (; i < erased && changes[i] == v; ++i) ++count;
    for (; j < n && changes[j] == v; ++j) ++count, ++came;
    const std::int32_t next = lesser_int(at(i, erased), at(j, n));
    if (count % 2 == 1 && v < next) f(v + came, next + came);
  }
}

}  // namespace

bool Window::sweep_once(std::int32_t *scratch, std::int32_t *records, std::int64_t capacity,
                        std::uint32_t seed, bool persistent, bool &crossing, bool &ordered) {
  const std::int32_t edges = edges_;
  std::int32_t *by_lo = scratch + SweepTree::item_ints(edges), *by_hi = by_lo + edges;
  std::int32_t *changes = by_hi + edges, *distrust = changes + edges;
  std::int32_t *slab_root = const_cast<std::int32_t *>(slab_root_);
  std::int32_t *slab_count = const_cast<std::int32_t *>(slab_count_);
  std::int32_t *left_parity = const_cast<std::int32_t *>(left_parity_);
  tree_.reset(records, capacity, scratch, edges, seed, persistent);
  crossing = false;
  ordered = !test_all_;
  bool parities = true;
  std::int64_t flips = 0;
  // Edges with height by their lower and upper ends, horizontal ones by
  // their height at the end of by_lo.
  std::int32_t n = 0, flat = edges;
  for (std::int32_t e = 0; e < edges; ++e) {
    const double dy = y_[next_[e]] - y_[e];
    if (dy == 0.0) {
      by_lo[--flat] = e;
      continue;
    }
    by_lo[n++] = e;
  }
  std::copy(by_lo, by_lo + n, by_hi);
  const auto lower = [&](std::int32_t e) { return lesser(y_[e], y_[next_[e]]); };
  const auto upper = [&](std::int32_t e) { return greater(y_[e], y_[next_[e]]); };
  std::sort(by_lo, by_lo + n, [&](std::int32_t a, std::int32_t b) { return lower(a) < lower(b); });
  std::sort(by_hi, by_hi + n, [&](std::int32_t a, std::int32_t b) { return upper(a) < upper(b); });
  std::sort(by_lo + flat, by_lo + edges, [&](std::int32_t a, std::int32_t b) { return y_[a] < y_[b]; });
  // Slabs where the tree's order cannot be trusted: those an edge spans
  // whose slope lost precision (a height difference below the normal
  // range), and those two edges span whose order failed.
  std::fill(distrust, distrust + levels_ + 1, 0);
  const auto distrusted = [&](double ylo, double yhi) {
    const auto rank = [&](double v) { return std::lower_bound(heights_, heights_ + levels_, v) - heights_; };
    ++distrust[rank(ylo)];
    --distrust[rank(yhi)];
    ordered = false;
  };
  for (std::int32_t k = 0; k < n; ++k) {
    const std::int32_t e = by_lo[k];
    if (!(std::fabs(y_[next_[e]] - y_[e]) >= min_normal)) distrusted(lower(e), upper(e));
  }
  std::int32_t lo = 0, hi = 0, fl = flat, count = 0;
  const auto holds = [&](std::int32_t a, std::int32_t b, double y) {
    if (a == SweepTree::none || b == SweepTree::none || pair_holds(a, b, y)) return;
    distrusted(greater(lower(a), lower(b)), lesser(upper(a), upper(b)));
  };
  const auto crosses = [&](std::int32_t a, std::int32_t b) {
    return a != SweepTree::none && b != SweepTree::none && cross(edge(a), edge(b));
  };
  for (std::int32_t i = 0; i < levels_; ++i) {
    const double h = heights_[i];
    tree_.begin_version(i);
    // Edges ending at h leave (their ranks first, for the parities), their
    // neighbours meeting; the order is checked at both ends of each
    // neighbourhood, the crossings between new neighbours (Shamos and Hoey).
    std::int32_t end = hi;
    while (end < n && upper(by_hi[end]) == h) ++end;
    std::int32_t changed = 0;
    for (std::int32_t k = hi; k < end; ++k) changes[changed++] = tree_.rank(by_hi[k]);
    for (std::int32_t k = hi; k < end; ++k) {
      const std::int32_t e = by_hi[k], a = tree_.neighbour(e, 0), b = tree_.neighbour(e, 1);
      holds(a, e, h);
      holds(e, b, h);
      if (!tree_.erase(e)) return false;
      if (crosses(a, b)) return crossing = true;
      holds(a, b, h);
    }
    count -= end - hi;
    hi = end;
    const std::int32_t erased = changed;
    for (; fl < edges && y_[by_lo[fl]] == h; ++fl)
      if (level_edge_crosses(by_lo[fl], i)) return crossing = true;
    // Edges starting at h, each ordered against another half way up the
    // heights both span from h (where they lie farthest apart, as they do
    // not cross there; the next height may lie within rounding of h).
    end = lo;
    while (end < n && lower(by_lo[end]) == h) ++end;
    if (lo < end) {
      const auto less = [&](std::int32_t a, std::int32_t b) {
        const double mid = 0.5 * (h + lesser(upper(a), upper(b)));
        const double ka = sort_key(probe_x(a, mid)), kb = sort_key(probe_x(b, mid));
        return ka < kb || (ka == kb && a < b);
      };
      for (std::int32_t k = lo; k < end; ++k) {
        const std::int32_t e = by_lo[k];
        if (!tree_.insert(e, less)) return false;
        const std::int32_t a = tree_.neighbour(e, 0), b = tree_.neighbour(e, 1);
        holds(a, b, h);
        if (crosses(a, e) || crosses(e, b)) return crossing = true;
        holds(a, e, h);
        holds(e, b, h);
      }
      for (std::int32_t k = lo; k < end; ++k) {
        const std::int32_t e = by_lo[k], rank = tree_.rank(e);
        left_parity[e] = rank & 1;
        changes[changed++] = rank;
      }
      count += end - lo;
      lo = end;
    }
    // Edges whose rank changed parity (where a ring passes through another's
    // edge at a vertex) are marked, up to a change an edge in all.
    flipped_runs(changes, erased, changed, count - (changed - erased), [&](std::int32_t a, std::int32_t b) {
      flips += b - a;
      if (flips > edges) parities = false;
      if (!parities) return;
      for (std::int32_t e = tree_.select(a); a < b; ++a, e = tree_.neighbour(e, 1)) left_parity[e] = unstable;
    });
    slab_root[i] = tree_.root();
    slab_count[i] = count;
  }
  // Then distrust[i]: the distrusted slabs before slab i.
  for (std::int32_t i = 0, d = 0, before = 0; i <= levels_; ++i) {
    d += distrust[i];
    distrust[i] = before;
    if (i < levels_ && d > 0) slab_count[i] |= distrusted_slab, ++before;
  }
  sound_ = persistent && !test_all_ && parities;
  return true;
}

void Window::along_edges(std::int32_t e, AlongFn f, void *context) const {
  const Edge ed = edge(e);
  for_each_cell(cx_, cy_, reach_, ed, [&](std::int32_t c) {
    for (std::int32_t m = cell_start_[c]; m < cell_start_[c + 1]; ++m) {
      const std::int32_t o = cell_edge_[m];
      if (o == e) continue;
      double lo, hi;
      bool same_way = false;
      if (!runs_along(ed, edge(o), lo, hi, same_way)) continue;
      // Each other edge once: in the cell where the stretch they share
      // begins, which lists both.
      const double t = lo > 0.0 ? lo : 0.0;
      const double px = ed.xj + t * (ed.xk - ed.xj), py = ed.yj + t * (ed.yk - ed.yj);
      if (cx_.cell(px) + cx_.cells * cy_.cell(py) != c) continue;
      f(context, lo, hi, o, same_way);
    }
  });
}

template <class F>
void Window::for_each_along(std::int32_t e, F &&f) const {
  auto turned = [&](double lo, double hi, std::int32_t o, bool same_way) {
    f(lo, hi, ring_of_[o] != ring_of_[e] ? 0 : same_way ? 1 : -1);
  };
  for_each_along_edge(e, turned);
}

template <class F>
void Window::for_each_piece(std::int32_t e, F &&f) const {
  // The stretches are gathered in one pass where they fit on the stack (each
  // pass walks the edge's cells), else walked again for each piece.
  constexpr std::int32_t room = 256;
  double lows[room], highs[room];
  std::int32_t turns[room];
  std::int32_t count = 0;
  bool fits = true;
  for_each_along(e, [&](double lo, double hi, std::int32_t turn) {
    if (count == room) {
      fits = false;
      return;
    }
    lows[count] = lo;
    highs[count] = hi;
    turns[count++] = turn;
  });
  if (fits) {
    pieces([&](auto &&g) {
      for (std::int32_t k = 0; k < count; ++k) g(lows[k], highs[k], turns[k]);
    }, f);
  } else {
    pieces([&](auto &&g) { for_each_along(e, g); }, f);
  }
}

bool Window::classify_edges(std::int32_t *kind, std::int32_t *shared) const {
  // An edge that runs along another shares a stretch with it, at an end of
  // which lies a vertex of one of them, on the other: the edges listed in
  // the vertex's cell, against the two edges that meet at the vertex, find
  // them all. Only those edges are cut into pieces.
  std::fill(kind, kind + edges_, edge_boundary);
  std::fill(shared, shared + edges_, 0);
  for (std::int32_t v = 0; v < edges_; ++v) {
    const std::int32_t c = cx_.cell(x_[v]) + cx_.cells * cy_.cell(y_[v]);
    const std::int32_t meet[2] = {v, previous(v)};
    for (std::int32_t m = cell_start_[c]; m < cell_start_[c + 1]; ++m) {
      const std::int32_t e = cell_edge_[m];
      // The vertex lies on e (up to the tolerance of runs_along).
      if (!near_box(edge(e), x_[v], y_[v], reach_)) continue;
      for (std::int32_t o : meet) {
        double lo, hi;
        bool same_way = false;
        if (o == e || !(runs_along(edge(e), edge(o), lo, hi, same_way) ||
                        runs_along(edge(o), edge(e), lo, hi, same_way)))
          continue;
        kind[e] = kind[o] = edge_interior;
      }
    }
  }
  bool twice = false;
  for (std::int32_t e = 0; e < edges_; ++e) {
    if (kind[e] == edge_boundary) continue;
    bool along = false;
    for_each_along(e, [&](double, double, std::int32_t) { along = true; });
    kind[e] = edge_boundary;
    shared[e] = along ? 1 : 0;
    if (!along) continue;
    bool odd = false, even = false;
    for_each_piece(e, [&](double, double, bool o, std::int32_t turns) {
      (o ? odd : even) = true;
      twice = twice || turns > 1 || turns < -1;
    });
    kind[e] = !even ? edge_boundary : !odd ? edge_interior : edge_partly;
  }
  return twice;
}

double Window::edge_distance(std::int32_t e, double px, double py, double limit) const {
  if (kind_[e] == edge_boundary) return segment_distance(edge(e), px, py);
  double best = HUGE_VAL;
  if (kind_[e] == edge_interior) return best;
  const Edge ed = edge(e);
  // Its pieces lie no nearer than the whole edge, up to a rounding far
  // below reach: an edge clearly beyond limit needs no pieces.
  const double whole = segment_distance(ed, px, py);
  if (!(whole - reach_ < limit)) return whole;
  const double gx = ed.xk - ed.xj, gy = ed.yk - ed.yj;
  for_each_piece(e, [&](double b0, double b1, bool odd, std::int32_t) {
    if (!odd) return;
    const Edge piece{ed.xj + b0 * gx, ed.yj + b0 * gy, ed.xj + b1 * gx, ed.yj + b1 * gy};
    const double d = segment_distance(piece, px, py);
    if (d < best) best = d;
  });
  return best;
}

bool Window::on_other_ring(std::int32_t k, double px, double py) const {
  const double tol = 1e-12 * ((box_.xmax - box_.xmin) + (box_.ymax - box_.ymin));
  bool on = false;
  edges_near(px - tol, px + tol, py - tol, py + tol, [&](std::int32_t e) {
    if (ring_of_[e] != k && segment_distance(edge(e), px, py) <= tol) on = true;
  });
  return on;
}

bool Window::probe_point(std::int32_t k, double &px, double &py) const {
  for (std::int32_t e = ring_start_[k]; e < ring_start_[k + 1]; ++e) {
    const polygon::Edge ed = edge(e);
    if (kind_[e] == edge_interior || (ed.xj == ed.xk && ed.yj == ed.yk)) continue;
    px = 0.5 * (ed.xj + ed.xk);
    py = 0.5 * (ed.yj + ed.yk);
    if (!on_other_ring(k, px, py)) return true;
  }
  return false;
}

std::int32_t Window::ring_parity(std::int32_t r, double x, double y) const {
  const Box b = ring_box(r);
  if (polygon::outside_box(b, x, y)) return 0;
  std::int32_t parity = 0;
  for (std::int32_t e = ring_start_[r]; e < ring_start_[r + 1]; ++e)
    parity ^= polygon::edge_crossing(edge(e), x, y, b.xmin);
  return parity;
}

bool Window::rule(double x, double y) const {
  if (std::isnan(x) || std::isnan(y)) {
    std::int32_t parity = 0;
    for (std::int32_t r = 0; r < rings_; ++r) parity ^= ring_parity(r, x, y);
    return parity != 0;
  }
  if (class_ != nullptr) {
    const std::int8_t k = class_[kx_.cell(x) + kx_.cells * ky_.cell(y)];
    if (k != unknown) return k != 0;
  }
  if (local_ != nullptr && !polygon::outside_box(box_, x, y)) {
    const std::int32_t c = cx_.cell(x) + cx_.cells * cy_.cell(y);
    if (local_[c] >= 0) return cell_parity(c, x, y);
  }
  return tree_parity(x, y);
}

void Window::cell_band(std::int32_t c, double &ylo, double &yhi) const {
  const std::int32_t cy = c / cx_.cells;
  ylo = cy_.lo;
  yhi = cy_.hi;
  if (cy_.cells > 1) {
    const double row = 1.0 / cy_.scale;
    ylo = cy_.lo + cy * row;
    yhi = cy_.lo + (cy + 1) * row;
  }
  ylo -= 0.25 * reach_;
  yhi += 0.25 * reach_;
}

bool Window::listed(std::int32_t c, std::int32_t e) const {
  return std::binary_search(cell_edge_ + cell_start_[c], cell_edge_ + cell_start_[c + 1], e);
}

// An edge a cell does not list comes no nearer than reach to it, so the
// rule decides it at any point of the cell's band (within a quarter of
// reach of the cell) by where it truly lies: it counts 1 when it spans the
// point's height and lies right of the cell, else 0, the same for every
// point of the band at that height. Their parity changes at the height h
// of each end of such an edge that is not horizontal, so at h by the count
// of ends there of such edges, horizontal ones too (those have two), that
// is by the count of the band's vertices at h where exactly one of the
// two edges is such an edge: vertices right of the cell, the other edge
// listed. Each is found once, from the listed edge.
bool Window::cell_toggles(std::int32_t c, double *toggles, std::int64_t room,
                          std::int64_t &count) const {
  const std::int32_t cx = c % cx_.cells;
  const double right = cx_.cells > 1 ? cx_.lo + (cx + 1) / cx_.scale : cx_.hi;
  double ylo, yhi;
  cell_band(c, ylo, yhi);
  count = 0;
  for (std::int32_t m = cell_start_[c]; m < cell_start_[c + 1]; ++m) {
    const std::int32_t a = cell_edge_[m];
    for (const bool forward : {false, true}) {
      // Vertex w of edge a, and the edge o beyond it; an o not listed lies
      // right or left of the cell by more than half reach at w.
      const std::int32_t w = forward ? next_[a] : a, o = forward ? next_[a] : previous(a);
      if (!(y_[w] >= ylo && y_[w] < yhi) || listed(c, o) || !(x_[w] > right)) continue;
      if (count == room) return false;
      toggles[count++] = y_[w];
    }
  }
  return true;
}

void Window::localize(std::int32_t *local, std::int32_t *toggle_start, double *toggles,
                      std::int64_t budget, std::int32_t *cell_edge) {
  const std::int32_t cells = cx_.cells * cy_.cells;
  std::int64_t used = 0;
  toggle_start[0] = 0;
  for (std::int32_t c = 0; c < cells; ++c) {
    const std::int32_t b = cell_start_[c], e = cell_start_[c + 1];
    std::int64_t count = 0;
    local[c] = -1;
    toggle_start[c + 1] = static_cast<std::int32_t>(used);
    if (test_all_ || !cell_toggles(c, toggles + used, budget - used, count)) continue;
    double ylo, yhi;
    cell_band(c, ylo, yhi);
    // Spanning edges first (the rule never skips them for lying above or
    // below), ordered from left to right; they do not cross within the band.
    const auto spans = [&](std::int32_t k) {
      const double y0 = y_[k], y1 = y_[next_[k]];
      return lesser(y0, y1) < ylo && greater(y0, y1) >= yhi;
    };
    const auto span = static_cast<std::int32_t>(std::count_if(cell_edge + b, cell_edge + e, spans));
    const std::int64_t rules = (e - b - span) + count;
    if (rules > local_cost && rules > rules_a_step * tree_steps(0.5 * (ylo + yhi))) continue;
    std::int32_t *span_end = std::partition(cell_edge + b, cell_edge + e, spans);
    const double mid = 0.5 * (ylo + yhi);
    // By the slopes, within the same rounding bound as the rule's crossing.
    std::sort(cell_edge + b, span_end, [&](std::int32_t u, std::int32_t v) {
      const double xu = sort_key(probe_x(u, mid)), xv = sort_key(probe_x(v, mid));
      return xu < xv || (xu == xv && u < v);
    });
    if (!order_holds(cell_edge, b, static_cast<std::int32_t>(span_end - cell_edge), ylo, yhi)) continue;
    // The parity of the edges not listed, at the band's foot.
    const std::int32_t cx = c % cx_.cells;
    const double px = cx_.cells > 1 ? cx_.lo + (cx + 0.5) / cx_.scale : 0.5 * (cx_.lo + cx_.hi);
    std::int32_t parity = tree_parity(px, ylo) ? 1 : 0;
    for (std::int32_t k = b; k < e; ++k) parity ^= rule(cell_edge[k], px, ylo);
    local[c] = 2 * span + parity;
    used += count;
    toggle_start[c + 1] = static_cast<std::int32_t>(used);
  }
  local_ = local;
  toggle_start_ = toggle_start;
  toggles_ = toggles;
}

bool Window::cell_parity(std::int32_t c, double x, double y) const {
  std::int32_t parity = local_[c] & 1;
  for (std::int32_t t = toggle_start_[c]; t < toggle_start_[c + 1]; ++t) parity ^= toggles_[t] < y;
  const std::int32_t b = cell_start_[c], e = cell_start_[c + 1], span = local_[c] >> 1, m = b + span;
  // The search starts where the point lies between the first and the last
  // spanning edge: those are often spread evenly.
  std::int32_t guess = 0;
  if (span > 1) {
    const double first = probe_x(cell_edge_[b], y), last = probe_x(cell_edge_[m - 1], y);
    const double across = (x - first) / (last - first);
    guess = across > 0.0 ? (across < 1.0 ? static_cast<std::int32_t>(across * (span - 1)) : span - 1) : 0;
  }
  parity ^= ordered_parity(cell_edge_, b, m, x, y, guess);
  for (std::int32_t k = m; k < e; ++k) parity ^= rule(cell_edge_[k], x, y);
  return parity != 0;
}

double segment_distance(const Edge &e, double px, double py) {
  const double ex = e.xk - e.xj, ey = e.yk - e.yj;
  const double fx = px - e.xj, fy = py - e.yj;
  const double len2 = ex * ex + ey * ey;
  double t = len2 > 0.0 ? (fx * ex + fy * ey) / len2 : 0.0;
  if (!(t > 0.0)) t = 0.0;
  if (t > 1.0) t = 1.0;
  const double dx = fx - t * ex, dy = fy - t * ey;
  return std::sqrt(dx * dx + dy * dy);
}

double Window::boundary_distance(double x, double y, double limit) const {
  double best = limit;
  if (!(std::isfinite(x) && std::isfinite(y))) return best;
  // Rings of cells about the point's cell; a cell outside the block of
  // radius k lies at least k cell widths away.
  const std::int32_t ci = cx_.cell(x), cj = cy_.cell(y);
  const double wx = cx_.scale > 0.0 ? 1.0 / cx_.scale : HUGE_VAL;
  const double wy = cy_.scale > 0.0 ? 1.0 / cy_.scale : HUGE_VAL;
  const double step = (wx < wy ? wx : wy) * (1.0 - 1e-9);
  const std::int32_t widest = cx_.cells > cy_.cells ? cx_.cells : cy_.cells;
  for (std::int32_t k = 0; k <= widest; ++k) {
    // Cells not visited yet lie beyond the block of radius k - 1.
    if (k > 0 && best <= static_cast<double>(k - 1) * step) break;
    for (std::int32_t cy = cj - k; cy <= cj + k; ++cy) {
      if (cy < 0 || cy >= cy_.cells) continue;
      const bool edge_row = cy == cj - k || cy == cj + k;
      for (std::int32_t cx = ci - k; cx <= ci + k; cx += edge_row || k == 0 ? 1 : 2 * k) {
        if (cx < 0 || cx >= cx_.cells) continue;
        const std::int32_t c = cx + cx_.cells * cy;
        for (std::int32_t m = cell_start_[c]; m < cell_start_[c + 1]; ++m) {
          const double d = edge_distance(cell_edge_[m], x, y, best);
          if (d < best) best = d;
        }
      }
    }
  }
  return best;
}

}  // namespace hxpp::window
