// A study region of any shape: one or more closed rings of vertices, a point
// inside when the parity of W_point_in_polygon's answers over all rings is
// odd (so a ring inside a ring is a hole). The window views the caller's
// vertex arrays and keeps its index in caller-owned memory; it allocates
// nothing. The index, built in O(V log V) expected time for V vertices, in
// O(V) memory whatever the shape:
// - a sweep of the distinct vertex heights kept in a persistent search tree
//   (Sarnak and Tarjan 1986), one version a slab between two heights
//   holding the edges that span it from left to right (edges do not
//   cross), for the inside test: a search of the slab's version, the rule
//   applied only to the few edges whose crossing lies within rounding of
//   the point, the count of those right of them by the parity of the first
//   one's rank, which an edge keeps all its life. The same sweep checks
//   that no two edges cross, neighbours in the tree (Shamos and Hoey 1976);
// - the edges by cell (each listed in the cells its segment passes through,
//   with a small margin) for distance and circle queries;
// - a finer grid of cells that no edge comes near, each wholly inside or
//   outside, which answers most inside tests at once;
// - for the cells of edges, the parity that the edges not listed in a cell
//   add for a point in it (constant along the cell's height but at the
//   heights of a few vertices), so that the inside test there applies the
//   rule to the cell's own edges alone: a binary search among those that
//   span the cell's height, the rule for the rest.
#ifndef HXPP_WINDOW_WINDOW_H
#define HXPP_WINDOW_WINDOW_H

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/core.h"
#include "core/window_core.h"
#include "grid/cell_grid.h"
#include "polygon/edge_rules.h"
#include "window/sweep_tree.h"

namespace hxpp::window {

// The rings of a window, as the core's entry points take them.
using Rings = core::WindowRings;

// Ints and doubles of a window's index (or of a workspace), and the
// window's edge count.
struct IndexSizes {
  std::int64_t ints = 0, doubles = 0;
  std::int32_t edges = 0;
};

class Window {
 public:
  // Checks the rings (at least one, each of 3 or more finite vertices, fewer
  // than 2^26 vertices in all) and gives the size of their index.
  static core::Status index_sizes(const Rings &rings, IndexSizes &sizes);

  // Builds the index in iwork and dwork, at least index_sizes() long. The
  // rings must outlive the window. Refuses rings that cross (see area()),
  // a ring that walks a stretch of an edge twice the same way round, rings
  // whose nesting-signed shoelace areas do not add up to the area the rule
  // encloses (a ring winding twice round a region, a loop turning the
  // other way outside the rest of its ring, a region inside two rings both
  // the same way round: see sides_sound()), and a window without area or
  // whose area overflows a double or is below the normal doubles.
  core::Status build(const Rings &rings, std::int32_t *iwork, double *dwork);

  // The even-odd rule over all rings, exactly as W_point_in_polygon decides
  // each ring. Inline for the cells that no edge comes near, whose answer
  // is stored, as the simulations test every draw.
  bool contains(double x, double y) const {
    if (class_ != nullptr && !std::isnan(x) && !std::isnan(y)) {
      const std::int8_t c = class_[kx_.cell(x) + kx_.cells * ky_.cell(y)];
      if (c != unknown) return c != 0;
    }
    return rule(x, y);
  }

  // Area of the region the rule encloses. Rings that cross one another or
  // themselves are refused by build(); they may touch at vertices or share
  // edges: two rings whatever their ways round, one ring an edge walked
  // there and back (a keyhole's cut).
  double area() const { return area_; }
  const polygon::Box &box() const { return box_; }

  // The distance of (x, y) to the nearest boundary (edges and parts of edges
  // that are not interior), or limit when none is closer.
  double boundary_distance(double x, double y, double limit) const;

  std::int32_t edges() const { return edges_; }
  // Ints at the end of the index that its tree left unused (its records
  // are sized by a bound: see tree_records in window.cpp).
  std::int64_t spare_ints() const { return spare_ints_; }
  // An edge that other edges cover an even number of times (itself
  // included) along its whole length: a shared edge between neighbouring
  // rings, or a cut a ring runs along twice. The inside rule does not change
  // across it, so it is no part of the boundary.
  bool interior(std::int32_t e) const { return kind_[e] == edge_interior; }
  // Part of the edge interior, part boundary (a T-junction, edges shared
  // over part of their length).
  bool partly_interior(std::int32_t e) const { return kind_[e] == edge_partly; }
  polygon::Edge edge(std::int32_t e) const {
    const std::int32_t k = next_[e];
    return {x_[e], y_[e], x_[k], y_[k]};
  }

  // Calls f(e) for every edge listed in a cell that meets the box
  // [x0, x1] x [y0, y1]; an edge may come more than once. Every edge that
  // comes within the box is among them.
  template <class F>
  void edges_near(double x0, double x1, double y0, double y1, F &&f) const {
    const std::int32_t cx0 = cx_.cell(x0), cx1 = cx_.cell(x1);
    const std::int32_t cy0 = cy_.cell(y0), cy1 = cy_.cell(y1);
    for (std::int32_t cy = cy0; cy <= cy1; ++cy)
      for (std::int32_t cx = cx0; cx <= cx1; ++cx) {
        const std::int32_t c = cx + cx_.cells * cy;
        for (std::int32_t k = cell_start_[c]; k < cell_start_[c + 1]; ++k) f(cell_edge_[k]);
      }
  }

 private:
  // contains() without the stored answers.
  bool rule(double x, double y) const;
  std::int32_t ring_parity(std::int32_t r, double x, double y) const;
  // The inside rule by the sweep's tree (or by every ring where its
  // searches cannot be trusted), for a point that is not a NaN. Other checks
  // of the window ask it for a point's parity.
  bool tree_parity(double x, double y) const;
  // The steps of a search of tree_parity at height y.
  std::int64_t tree_steps(double y) const;
  // The slab (heights_[i], heights_[i + 1]] holding y, or -1 outside them.
  std::int32_t slab(double y) const;
  // Parity of the edges of version i of the tree for (x, y) by a search;
  // false when its path is deeper than the search keeps.
  bool tree_search(std::int32_t i, double x, double y, std::int32_t &parity) const;
  // Moves path[0, n), the records from version v's root to one, to the
  // record before it (side 0) or after it (1): 1, or 0 when there is none,
  // -1 when too deep.
  std::int32_t step_record(std::int32_t *path, std::int32_t &n, std::int32_t v,
                           std::int32_t side) const;
  // The sweep of heights: the tree's versions, one a slab, while checking
  // that no two edges cross (false when some do) and whether its searches
  // may be trusted (sound_).
  bool sweep(std::int32_t *scratch, std::int32_t *records, std::int64_t capacity);
  // One sweep with the tree's priorities from seed (keeping every version
  // when persistent); false when its records ran out. crossing: two edges
  // cross; ordered: the tree's order held all along.
  bool sweep_once(std::int32_t *scratch, std::int32_t *records, std::int64_t capacity,
                  std::uint32_t seed, bool persistent, bool &crossing, bool &ordered);
  // Whether edge a, before b in the tree, keeps that order at height y
  // within the searches' rounding (as order_holds asks of a list).
  bool pair_holds(std::int32_t a, std::int32_t b, double y) const;
  // Whether horizontal edge h crosses an edge of the tree's version v, the
  // latest, once the edges ending at its height left.
  bool level_edge_crosses(std::int32_t h, std::int32_t v) const;
  // Whether two edges listed in one cell cross: every pair, in the rows of
  // cells that meet a slab the sweep distrusted (distrust[i]: those before
  // slab i), or in all without distrust.
  bool cell_pairs_cross(const std::int32_t *distrust) const;
  // Whether the searches may trust the order of list[b, e), edges that
  // span the heights ylo .. yhi: at both heights every edge's probe is
  // finite and lies at most two rounding bounds left of every edge before
  // it, and no edge's slope lost precision to a height difference below the
  // normal range. The gaps between edges are linear in the height, so the
  // order then holds within four bounds all over, as the searches assume.
  // Degenerate edges, and edges crossing by less than the crossing test's
  // tolerance (taken for a touch), fail it: such a list is tested edge by
  // edge.
  bool order_holds(const std::int32_t *list, std::int32_t b, std::int32_t e, double ylo,
                   double yhi) const;
  // The first position k in [b, e) of a list ordered from left to right
  // (a cell's spanning edges) whose edge crosses height y to the
  // right of x + margin (e when none); every later edge crosses right of x
  // too.
  std::int32_t first_right(const std::int32_t *list, std::int32_t b, std::int32_t e, double x,
                           double y) const;
  double probe_x(std::int32_t e, double y) const;
  // first_right, searching out from position g in [b, e).
  std::int32_t first_right_from(const std::int32_t *list, std::int32_t b, std::int32_t e,
                                std::int32_t g, double x, double y) const;
  // The parity the edges of list[b, e), ordered from left to right and all
  // crossing height y, add for (x, y); the search starts at b + guess
  // unless guess < 0.
  std::int32_t ordered_parity(const std::int32_t *list, std::int32_t b, std::int32_t e, double x,
                              double y, std::int32_t guess) const;
  // polygon::edge_crossing, the ring's smallest x looked up only for an
  // edge the rule does not skip.
  std::int32_t rule(std::int32_t e, double x, double y) const {
    const polygon::Edge ed = edge(e);
    if (polygon::skipped(ed, x, y)) return 0;
    return polygon::unskipped_crossing(ed, x, y, ring_box_[4 * ring_of_[e]]);
  }
  // The inside rule by the cell of edges holding (x, y), a point of the box
  // whose cell has its parity (local_[c] >= 0).
  bool cell_parity(std::int32_t c, double x, double y) const;
  // The heights of cell c's row, widened by a quarter of reach either way:
  // every point the cell maps there lies between.
  void cell_band(std::int32_t c, double &ylo, double &yhi) const;
  // Fills local_, the toggles and each cell's order (see cell_parity).
  void localize(std::int32_t *local, std::int32_t *toggle_start, double *toggles,
                std::int64_t budget, std::int32_t *cell_edge);
  // The heights at which the parity of the edges far right of cell c
  // changes within its band, to toggles[0 ..]; false when there are more
  // than room.
  bool cell_toggles(std::int32_t c, double *toggles, std::int64_t room, std::int64_t &count) const;
  // Whether cell c lists edge e (its list still in increasing order).
  bool listed(std::int32_t c, std::int32_t e) const;
  // Fills the classification grid: cls[cx + kx cells * cy] is 1 or 0
  // where the whole cell is inside or outside, else unknown.
  void classify(const Rings &r, std::int8_t *cls);
  static constexpr std::int8_t unknown = -1;
  // Whether (px, py) lies on an edge of a ring other than k.
  bool on_other_ring(std::int32_t k, double px, double py) const;
  // A point of ring k's boundary off its vertices and off the other rings:
  // where the nesting of ring k is read. False when there is none (a ring
  // given twice).
  bool probe_point(std::int32_t k, double &px, double &py) const;
  // f(context, lo, hi, o, same_way) for every other edge o that runs along
  // edge e, its ends as fractions of the way along e; same_way when it runs
  // from lo to hi.
  using AlongFn = void (*)(void *context, double lo, double hi, std::int32_t o, bool same_way);
  void along_edges(std::int32_t e, AlongFn f, void *context) const;
  // along_edges with f(lo, hi, o, same_way).
  template <class F>
  void for_each_along_edge(std::int32_t e, F &f) const {
    along_edges(e, [](void *c, double lo, double hi, std::int32_t o, bool same_way) {
      (*static_cast<F *>(c))(lo, hi, o, same_way);
    }, &f);
  }
  // f(lo, hi, turn) for every other edge that runs along edge e, its ends
  // as fractions of the way along e; turn is +1 for an edge of e's ring
  // running e's way, -1 for one running back, 0 for another ring's.
  template <class F>
  void for_each_along(std::int32_t e, F &&f) const;
  // f(from, to, odd, turns) for the pieces of edge e between the ends of the
  // edges along it; odd: covered an odd number of times, so boundary; turns:
  // the walks of e's ring along the piece, signed by their way (e's +1).
  template <class F>
  void for_each_piece(std::int32_t e, F &&f) const;
  // Fills kind, and shared with 1 for each edge that others run along;
  // true when a ring walks some piece of an edge twice the same way round
  // (more than once, net of its walks back).
  bool classify_edges(std::int32_t *kind, std::int32_t *shared) const;
  // The edge that ends at vertex v (v's predecessor in its ring).
  std::int32_t previous(std::int32_t v) const {
    const std::int32_t r = ring_of_[v];
    return v > ring_start_[r] ? v - 1 : ring_start_[r + 1] - 1;
  }
  // Whether the area, each ring's shoelace area signed by ring_sign_, is
  // that of the region the rule encloses, judged edge by edge (sides.cpp).
  bool sides_sound() const;
  bool edge_sides_sound(std::int32_t e) const;
  // A point (px, py) of the piece from .. to of edge e (fractions of the way
  // along it) at a height between two consecutive vertex heights, where
  // no edge but those along the piece comes near it; false when the piece
  // is too short to hold one.
  bool piece_probe(std::int32_t e, double from, double to, double &px, double &py) const;
  // Whether an edge other than e and those along it (along(g) calls g for
  // each) comes within a quarter of reach of (px, py): the rule's answers
  // there may not be those of the piece's sides (degenerate edges the
  // classification does not take for along e, edges meeting it at a
  // narrow angle).
  template <class Along>
  bool crowded(std::int32_t e, double px, double py, const Along &along) const;
  // Distance from (x, y) to the boundary part of edge e, or a distance
  // beyond limit when that is clearly farther.
  double edge_distance(std::int32_t e, double x, double y, double limit) const;

  enum : std::int32_t { edge_boundary = 0, edge_interior = 1, edge_partly = 2 };
  polygon::Box ring_box(std::int32_t r) const {
    const double *b = ring_box_ + 4 * r;
    return {b[0], b[1], b[2], b[3]};
  }

  const double *x_ = nullptr, *y_ = nullptr;
  std::int32_t rings_ = 0, edges_ = 0;
  polygon::Box box_{};
  double area_ = 0;
  grid::Axis cx_{}, cy_{}, kx_{}, ky_{};
  // Cells list the edges within reach_ of them.
  double reach_ = 0;
  // 8 bounds, each with room to spare, on how far the inside rule's
  // interpolated crossing (or the tree's sort key) lies from the true one:
  // the searches settle edges crossing farther than this from x.
  double margin_ = 0;
  // Coordinates so large that differences may overflow: every edge is
  // tested by the rule.
  bool test_all_ = false;
  const std::int32_t *ring_start_ = nullptr, *next_ = nullptr, *ring_of_ = nullptr;
  const std::int32_t *kind_ = nullptr, *shared_ = nullptr;
  // Each ring's sign in the area: that of its shoelace area, turned for a
  // hole (a ring inside an odd number of others); 0 for a ring without area.
  const std::int32_t *ring_sign_ = nullptr;
  // The distinct vertex heights, increasing; slab i is the range
  // (heights_[i], heights_[i + 1]], its edges (those the rule does not skip
  // for lying above or below a point there) version i of the sweep's tree:
  // the tree's record slab_root_[i], slab_count_[i] edges. Each edge's rank
  // among them is of one parity all its life, left_parity_[e], but where a
  // ring passes through another's edge at a vertex (2: not kept).
  const double *heights_ = nullptr;
  // Each edge's first vertex and dx / dy (0 for a horizontal edge), side by
  // side for the searches.
  const double *probe_ = nullptr;
  std::int32_t levels_ = 0;
  SweepTree tree_{};
  const std::int32_t *slab_root_ = nullptr, *slab_count_ = nullptr, *left_parity_ = nullptr;
  // The tree's orders and parities hold: else tree_parity applies the rule
  // to every ring.
  bool sound_ = false;
  const std::int32_t *cell_start_ = nullptr, *cell_edge_ = nullptr;
  const double *ring_box_ = nullptr;
  const std::int8_t *class_ = nullptr;
  // For each cell of edges: -1 where the tree answers, else 2 s + p: its
  // first s edges span its band, ordered from left to right, and p is the
  // parity of the edges not listed there at the foot of the band; the
  // heights toggles_[toggle_start_[c] .. toggle_start_[c + 1]) where that
  // parity changes.
  const std::int32_t *local_ = nullptr, *toggle_start_ = nullptr;
  const double *toggles_ = nullptr;
  std::int64_t spare_ints_ = 0;
};

// Distance from (px, py) to the segment of edge e.
double segment_distance(const polygon::Edge &e, double px, double py);

}  // namespace hxpp::window

namespace hxpp::core {

// A window built once (build_window_index): its vertices, its index and
// the window over them.
class WindowIndex {
 public:
  WindowIndex() = default;
  WindowIndex(const WindowIndex &) = delete;
  WindowIndex &operator=(const WindowIndex &) = delete;

  std::vector<double> x, y;
  std::vector<std::int32_t> len;
  std::vector<std::int32_t> iwork;
  std::vector<double> dwork;
  window::Window win;
};

}  // namespace hxpp::core

#endif
