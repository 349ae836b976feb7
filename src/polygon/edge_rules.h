// The rules by which one polygon edge counts towards the crossing parity of
// a point (the even-odd rule of W_point_in_polygon), shared by the polygon
// test and by the windows built from rings of vertices.
#ifndef HXPP_POLYGON_EDGE_RULES_H
#define HXPP_POLYGON_EDGE_RULES_H

#include <cstdint>

namespace hxpp::polygon {

struct Box {
  double xmin, xmax, ymin, ymax;
};

// Edge j of the polygon: from vertex j (xj, yj) to vertex k = (j + 1) mod n.
struct Edge {
  double xj, yj, xk, yk;
};

// Strict, so a point on the box boundary goes on to the edge count.
inline bool outside_box(const Box &box, double x, double y) {
  return y > box.ymax || y < box.ymin || x < box.xmin || x > box.xmax;
}

// A vertex level with the point counts as lying just above it. Where no
// vertex is level with the point these are the plain strict comparisons.
inline bool above(double y, double yv) { return y <= yv; }
inline bool below(double y, double yv) { return yv < y; }

inline bool straddles(const Edge &e, double y) {
  return (below(y, e.yk) && above(y, e.yj)) || (below(y, e.yj) && above(y, e.yk));
}

// Both ends above, both below, or both strictly left of the point. An edge
// that is not skipped has min(yj, yk) < y <= max(yj, yk).
inline bool skipped(const Edge &e, double x, double y) {
  return (above(y, e.yj) && above(y, e.yk)) || (below(y, e.yj) && below(y, e.yk)) ||
         (e.xj < x && e.xk < x);
}

// A straddling edge wholly right of the point, or any edge the skip leaves
// when the point's x is the smallest vertex x (exact comparison).
inline bool counts_outright(const Edge &e, double x, double y, double xmin) {
  return (straddles(e, y) && x < e.xj && x < e.xk) || x == xmin;
}

// The skip leaves an edge with a level end only when its other end lies
// below (or is NaN): the boundary meets the point's height at that end, and
// the edge counts when the end is at or right of the point. Decided by
// comparison alone, so it holds where the interpolation would overflow.
inline bool level_end(const Edge &e, double y) { return e.yj == y || e.yk == y; }
inline bool level_end_crosses(const Edge &e, double x, double y) {
  return x <= (e.yj == y ? e.xj : e.xk);
}

// g is the fraction of the way from the second end back to the first at
// which the edge reaches the point's height; the crossing x is the sum of
// the two products, and the comparison is inclusive.
inline double crossing_x(const Edge &e, double y) {
  const double g = (y - e.yk) / (e.yj - e.yk);
  return e.xk * (1.0 - g) + g * e.xj;
}
inline bool interpolated_crossing(const Edge &e, double x, double y) { return x <= crossing_x(e, y); }

// 1 when edge e, one that rule a does not skip, crosses the ray from (x, y):
// the first of the remaining rules that applies.
inline std::int32_t unskipped_crossing(const Edge &e, double x, double y, double xmin) {
  if (counts_outright(e, x, y, xmin)) return 1;
  if (e.yk == e.yj) return 0;
  if (level_end(e, y)) return level_end_crosses(e, x, y) ? 1 : 0;
  return interpolated_crossing(e, x, y) ? 1 : 0;
}

// 0 or 1: what edge e adds to the crossing count of (x, y) in a polygon
// whose smallest vertex x is xmin.
inline std::int32_t edge_crossing(const Edge &e, double x, double y, double xmin) {
  return skipped(e, x, y) ? 0 : unskipped_crossing(e, x, y, xmin);
}

}  // namespace hxpp::polygon

#endif
