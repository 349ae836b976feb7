#include "window/window.h"

#include <algorithm>
#include <cmath>

namespace hxpp::window {

namespace {

using polygon::Box;
using polygon::Edge;

constexpr std::int64_t max_vertices = std::int64_t{1} << 26;
constexpr std::int64_t max_index = 2147483647;
constexpr std::int32_t max_slabs = 1 << 20;
constexpr std::int32_t max_cells_per_axis = 1024;
constexpr std::int64_t slab_entries_per_edge = 8;
// The classification grid: about 16 cells an edge, at least 4096 and at
// most 2^22 in all, at most 4096 an axis.
constexpr std::int64_t class_cells_per_edge = 16;
constexpr std::int64_t min_class_cells = 4096;
constexpr std::int64_t max_class_cells = std::int64_t{1} << 22;
constexpr std::int32_t max_class_cells_per_axis = 4096;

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
  grid::Axis slab, cx, cy, kx, ky;
  std::int64_t slab_entries = 0, cell_entries = 0;

  // The classification grid's entries, with a row and a column more for
  // the difference table that counts the edges' boxes over the cells.
  std::int64_t class_entries() const { return (std::int64_t{kx.cells} + 1) * (ky.cells + 1); }
  std::int64_t ints() const {
    return (rings + 1) + 3 * std::int64_t{edges} + (slab.cells + 1) + slab_entries +
           (std::int64_t{cx.cells} * cy.cells + 1) + cell_entries + class_entries();
  }
  std::int64_t doubles() const { return 4 * std::int64_t{rings}; }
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

struct Span {
  std::int32_t lo, hi;
};

Span span(const grid::Axis &a, double u, double v) {
  return u <= v ? Span{a.cell(u), a.cell(v)} : Span{a.cell(v), a.cell(u)};
}

core::Status make_plan(const Rings &r, Plan &p) {
  std::int64_t total = 0;
  if (core::Status s = check_rings(r, total); !s) return s;
  p.rings = r.count;
  p.edges = static_cast<std::int32_t>(total);
  p.box = vertex_box(r.x, r.y, 0, total);
  const double w = p.box.xmax - p.box.xmin, h = p.box.ymax - p.box.ymin;
  // About one slab an edge, but fewer where tall edges would be listed in
  // many: an edge is listed in about its height times slabs / h slabs, and
  // all of them together in at most slab_entries_per_edge an edge.
  double heights = 0.0;  // the edges' heights over h
  if (h > 0.0)
    for_each_edge(r, [&](std::int32_t, std::int32_t e, std::int32_t k) {
      heights += std::fabs(r.y[k] - r.y[e]) / h;
    });
  std::int64_t slabs = total < max_slabs ? total : max_slabs;
  if (heights * static_cast<double>(slabs) > static_cast<double>(slab_entries_per_edge * total))
    slabs = clamp_count(static_cast<double>(slab_entries_per_edge * total) / heights, slabs);
  p.slab = make_axis(p.box.ymin, p.box.ymax, slabs);
  // About one cell per edge, square-ish.
  const double aspect = h > 0.0 ? w / h : 1.0;
  const std::int64_t gx = clamp_count(std::sqrt(static_cast<double>(total) * aspect), max_cells_per_axis);
  const std::int64_t gy =
      clamp_count(static_cast<double>(total) / static_cast<double>(gx), max_cells_per_axis);
  p.cx = make_axis(p.box.xmin, p.box.xmax, gx);
  p.cy = make_axis(p.box.ymin, p.box.ymax, gy);
  const std::int64_t wanted = std::clamp(class_cells_per_edge * total, min_class_cells, max_class_cells);
  const std::int64_t kx = clamp_count(std::sqrt(static_cast<double>(wanted) * aspect), max_class_cells_per_axis);
  const std::int64_t ky =
      clamp_count(static_cast<double>(wanted) / static_cast<double>(kx), max_class_cells_per_axis);
  p.kx = make_axis(p.box.xmin, p.box.xmax, kx);
  p.ky = make_axis(p.box.ymin, p.box.ymax, ky);
  p.slab_entries = p.cell_entries = 0;
  for_each_edge(r, [&](std::int32_t, std::int32_t e, std::int32_t k) {
    const Span s = span(p.slab, r.y[e], r.y[k]);
    const Span sx = span(p.cx, r.x[e], r.x[k]), sy = span(p.cy, r.y[e], r.y[k]);
    p.slab_entries += s.hi - s.lo + 1;
    p.cell_entries += std::int64_t{sx.hi - sx.lo + 1} * (sy.hi - sy.lo + 1);
  });
  if (p.ints() > max_index) return core::Status::error("Window too large for a workspace");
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

// Whether two edges cross at a point inside both. Edges that meet at a
// vertex, touch, or run along each other (rings sharing edges) do not.
bool cross(const Edge &a, const Edge &b) {
  return side(a.xj, a.yj, a.xk, a.yk, b.xj, b.yj) * side(a.xj, a.yj, a.xk, a.yk, b.xk, b.yk) < 0 &&
         side(b.xj, b.yj, b.xk, b.yk, a.xj, a.yj) * side(b.xj, b.yj, b.xk, b.yk, a.xk, a.yk) < 0;
}

// Whether edge o runs along edge e over a stretch of positive length; lo < hi
// are then o's ends as fractions of the way along e.
bool runs_along(const Edge &e, const Edge &o, double &lo, double &hi) {
  const double gx = e.xk - e.xj, gy = e.yk - e.yj, len2 = gx * gx + gy * gy;
  if (!(len2 > 0.0)) return false;
  if (side(e.xj, e.yj, e.xk, e.yk, o.xj, o.yj) != 0 || side(e.xj, e.yj, e.xk, e.yk, o.xk, o.yk) != 0)
    return false;
  const double a = ((o.xj - e.xj) * gx + (o.yj - e.yj) * gy) / len2;
  const double b = ((o.xk - e.xj) * gx + (o.yk - e.yj) * gy) / len2;
  lo = a < b ? a : b;
  hi = a < b ? b : a;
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
  slab_ = p.slab;
  cx_ = p.cx;
  cy_ = p.cy;
  kx_ = p.kx;
  ky_ = p.ky;
  class_ = nullptr;
  std::int32_t *ring_start = iwork, *next = ring_start + (rings_ + 1), *ring_of = next + edges_;
  std::int32_t *kind = ring_of + edges_;
  std::int32_t *slab_start = kind + edges_, *slab_edge = slab_start + (slab_.cells + 1);
  std::int32_t *cell_start = slab_edge + p.slab_entries;
  const std::int32_t cells = cx_.cells * cy_.cells;
  std::int32_t *cell_edge = cell_start + (cells + 1);
  double *ring_box = dwork;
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
  });
  fill_table(r, slab_.cells, slab_start, slab_edge, [&](std::int32_t e, std::int32_t k, auto &&add) {
    const Span s = span(slab_, r.y[e], r.y[k]);
    for (std::int32_t c = s.lo; c <= s.hi; ++c) add(c);
  });
  fill_table(r, cells, cell_start, cell_edge, [&](std::int32_t e, std::int32_t k, auto &&add) {
    const Span sx = span(cx_, r.x[e], r.x[k]), sy = span(cy_, r.y[e], r.y[k]);
    for (std::int32_t cy = sy.lo; cy <= sy.hi; ++cy)
      for (std::int32_t cx = sx.lo; cx <= sx.hi; ++cx) add(cx + cx_.cells * cy);
  });
  ring_start_ = ring_start;
  next_ = next;
  ring_of_ = ring_of;
  slab_start_ = slab_start;
  slab_edge_ = slab_edge;
  cell_start_ = cell_start;
  cell_edge_ = cell_edge;
  ring_box_ = ring_box;
  kind_ = kind;
  // The area below (and so every estimate) is that of simple rings: refuse
  // rings that cross one another or themselves.
  if (edges_cross()) return core::Status::error("Window edges cross: rings must be simple");
  classify_edges(kind);
  // A ring enclosed by an odd number of others is a hole; nesting is read at
  // a point of each ring's boundary away from its vertices and off the
  // other rings (rings may share edges, as neighbouring polygons do).
  area_ = 0.0;
  for (std::int32_t k = 0; k < rings_; ++k) {
    const double a = std::fabs(ring_area(r, ring_start[k], r.len[k]));
    double px, py;
    if (!probe_point(k, px, py)) {
      // A ring without area adds nothing; one with area all along other
      // rings (a ring given twice) would be counted twice.
      if (a == 0.0) continue;
      return core::Status::error("Window ring lies wholly on other rings");
    }
    std::int32_t depth = 0;
    for (std::int32_t s = 0; s < rings_; ++s)
      if (s != k) depth += ring_parity(s, px, py);
    area_ += depth % 2 == 0 ? a : -a;
  }
  if (!(area_ > 0.0)) return core::Status::error("Window has no area: check its rings");
  classify(r, cell_edge + p.cell_entries);
  return {};
}

void Window::classify(const Rings &r, std::int32_t *cls) {
  const std::int32_t nx = kx_.cells, ny = ky_.cells, row = nx + 1;
  // How many edges' boxes cover each cell: +1 and -1 at the corners of
  // each box's span of cells, then the sums along rows and along columns.
  std::fill(cls, cls + std::int64_t{row} * (ny + 1), 0);
  for_each_edge(r, [&](std::int32_t, std::int32_t e, std::int32_t k) {
    const Span sx = span(kx_, r.x[e], r.x[k]), sy = span(ky_, r.y[e], r.y[k]);
    cls[sx.lo + row * sy.lo] += 1;
    cls[sx.hi + 1 + row * sy.lo] -= 1;
    cls[sx.lo + row * (sy.hi + 1)] -= 1;
    cls[sx.hi + 1 + row * (sy.hi + 1)] += 1;
  });
  for (std::int32_t cy = 0; cy < ny; ++cy)
    for (std::int32_t cx = 1; cx < nx; ++cx) cls[cx + row * cy] += cls[cx - 1 + row * cy];
  for (std::int32_t cy = 1; cy < ny; ++cy)
    for (std::int32_t cx = 0; cx < nx; ++cx) cls[cx + row * cy] += cls[cx + row * (cy - 1)];
  // A cell no box covers: every coordinate the cell maps there lies off
  // every edge's box (the mapping is monotone), where each edge's part in
  // the rule is settled by comparisons with its ends, so the rule gives
  // the true inside of the region, the same all over the cell, and all over
  // two such cells side by side. One slab test a run of such cells, unless
  // the cell below has the answer.
  const double wx = nx > 1 ? 1.0 / kx_.scale : 0.0, wy = ny > 1 ? 1.0 / ky_.scale : 0.0;
  for (std::int32_t cy = 0; cy < ny; ++cy)
    for (std::int32_t cx = 0; cx < nx; ++cx) {
      std::int32_t &c = cls[cx + row * cy];
      if (c != 0) {
        c = unknown;
        continue;
      }
      if (cx > 0 && cls[cx - 1 + row * cy] != unknown) {
        c = cls[cx - 1 + row * cy];
        continue;
      }
      if (cy > 0 && cls[cx + row * (cy - 1)] != unknown) {
        c = cls[cx + row * (cy - 1)];
        continue;
      }
      const double px = kx_.lo + (cx + 0.5) * wx, py = ky_.lo + (cy + 0.5) * wy;
      c = kx_.cell(px) == cx && ky_.cell(py) == cy ? (slab_parity(px, py) ? 1 : 0) : unknown;
    }
  class_ = cls;
  class_row_ = row;
}

bool Window::edges_cross() const {
  // Two crossing edges share a cell of the edge index.
  for (std::int32_t c = 0; c < cx_.cells * cy_.cells; ++c)
    for (std::int32_t i = cell_start_[c]; i < cell_start_[c + 1]; ++i)
      for (std::int32_t j = cell_start_[c]; j < i; ++j)
        if (cross(edge(cell_edge_[i]), edge(cell_edge_[j]))) return true;
  return false;
}

template <class F>
void Window::for_each_along(std::int32_t e, F &&f) const {
  const Edge ed = edge(e);
  const Span sx = span(cx_, ed.xj, ed.xk), sy = span(cy_, ed.yj, ed.yk);
  for (std::int32_t cy = sy.lo; cy <= sy.hi; ++cy)
    for (std::int32_t cx = sx.lo; cx <= sx.hi; ++cx) {
      const std::int32_t c = cx + cx_.cells * cy;
      for (std::int32_t m = cell_start_[c]; m < cell_start_[c + 1]; ++m) {
        const std::int32_t o = cell_edge_[m];
        if (o == e) continue;
        const Edge oe = edge(o);
        // Each other edge once: in the first cell the two edges share.
        const Span ox = span(cx_, oe.xj, oe.xk), oy = span(cy_, oe.yj, oe.yk);
        if (cx != (ox.lo > sx.lo ? ox.lo : sx.lo) || cy != (oy.lo > sy.lo ? oy.lo : sy.lo)) continue;
        double lo, hi;
        if (runs_along(ed, oe, lo, hi)) f(lo, hi);
      }
    }
}

template <class F>
void Window::for_each_piece(std::int32_t e, F &&f) const {
  // Pieces run between consecutive ends of the edges along e; a piece covered
  // by an even number of edges (e included) has the same side inside and out.
  auto piece_from = [&](double b) {
    double to = 1.0;
    for_each_along(e, [&](double lo, double hi) {
      if (lo > b && lo < to) to = lo;
      if (hi > b && hi < to) to = hi;
    });
    const double mid = 0.5 * (b + to);
    std::int32_t cover = 1;
    for_each_along(e, [&](double lo, double hi) { cover += lo < mid && mid < hi; });
    f(b, to, cover % 2 == 1);
  };
  piece_from(0.0);
  for_each_along(e, [&](double lo, double hi) {
    if (lo > 0.0 && lo < 1.0) piece_from(lo);
    if (hi > 0.0 && hi < 1.0) piece_from(hi);
  });
}

void Window::classify_edges(std::int32_t *kind) const {
  for (std::int32_t e = 0; e < edges_; ++e) {
    bool along = false;
    for_each_along(e, [&](double, double) { along = true; });
    kind[e] = edge_boundary;
    if (!along) continue;
    bool odd = false, even = false;
    for_each_piece(e, [&](double, double, bool o) { (o ? odd : even) = true; });
    kind[e] = !even ? edge_boundary : !odd ? edge_interior : edge_partly;
  }
}

double Window::edge_distance(std::int32_t e, double px, double py) const {
  if (kind_[e] == edge_boundary) return segment_distance(edge(e), px, py);
  double best = HUGE_VAL;
  if (kind_[e] == edge_interior) return best;
  const Edge ed = edge(e);
  const double gx = ed.xk - ed.xj, gy = ed.yk - ed.yj;
  for_each_piece(e, [&](double b0, double b1, bool odd) {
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

bool Window::contains(double x, double y) const {
  if (std::isnan(x) || std::isnan(y)) {
    std::int32_t parity = 0;
    for (std::int32_t r = 0; r < rings_; ++r) parity ^= ring_parity(r, x, y);
    return parity != 0;
  }
  if (class_ != nullptr) {
    const std::int32_t c = class_[kx_.cell(x) + class_row_ * ky_.cell(y)];
    if (c != unknown) return c != 0;
  }
  return slab_parity(x, y);
}

bool Window::slab_parity(double x, double y) const {
  // Every edge that is not skipped for (x, y) has y in its closed height
  // range, so it is listed in the slab of y.
  const std::int32_t s = slab_.cell(y);
  std::int32_t parity = 0;
  for (std::int32_t k = slab_start_[s]; k < slab_start_[s + 1]; ++k) {
    const std::int32_t e = slab_edge_[k];
    const Box b = ring_box(ring_of_[e]);
    if (polygon::outside_box(b, x, y)) continue;
    parity ^= polygon::edge_crossing(edge(e), x, y, b.xmin);
  }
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
          const double d = edge_distance(cell_edge_[m], x, y);
          if (d < best) best = d;
        }
      }
    }
  }
  return best;
}

}  // namespace hxpp::window
