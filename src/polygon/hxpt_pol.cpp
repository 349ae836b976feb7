// Point in polygon by the even-odd rule: a test against the bounding box of
// the vertices, then the parity of the edges that cross the horizontal ray
// from the point towards increasing x. Fixed rules settle points on the
// boundary; see W_point_in_polygon in hxpp.h.
#include <cstdint>

#include "core/core.h"
#include "polygon/inside.h"
#include "simd/dispatch.h"

namespace {

struct Box {
  double xmin, xmax, ymin, ymax;
};

// Edge j of the polygon: from vertex j (xj, yj) to vertex k = (j + 1) mod n.
struct Edge {
  double xj, yj, xk, yk;
};

// Strict, so a point on the box boundary goes on to the edge count.
bool outside_box(const Box &box, double x, double y) {
  return y > box.ymax || y < box.ymin || x < box.xmin || x > box.xmax;
}

// A vertex level with the point counts as lying just above it. Where no
// vertex is level with the point these are the plain strict comparisons.
bool above(double y, double yv) { return y <= yv; }
bool below(double y, double yv) { return yv < y; }

bool straddles(const Edge &e, double y) {
  return (below(y, e.yk) && above(y, e.yj)) || (below(y, e.yj) && above(y, e.yk));
}

// Both ends above, both below, or both strictly left of the point.
bool skipped(const Edge &e, double x, double y) {
  return (above(y, e.yj) && above(y, e.yk)) || (below(y, e.yj) && below(y, e.yk)) ||
         (e.xj < x && e.xk < x);
}

// A straddling edge wholly right of the point, or any edge the skip leaves
// when the point's x is the smallest vertex x (exact comparison).
bool counts_outright(const Edge &e, double x, double y, double xmin) {
  return (straddles(e, y) && x < e.xj && x < e.xk) || x == xmin;
}

// The skip leaves an edge with a level end only when its other end lies
// below (or is NaN): the boundary meets the point's height at that end, and
// the edge counts when the end is at or right of the point. Decided by
// comparison alone, so it holds where the interpolation would overflow.
bool level_end(const Edge &e, double y) { return e.yj == y || e.yk == y; }
bool level_end_crosses(const Edge &e, double x, double y) {
  return x <= (e.yj == y ? e.xj : e.xk);
}

// g is the fraction of the way from the second end back to the first at
// which the edge reaches the point's height; the crossing x is the sum of
// the two products, and the comparison is inclusive.
bool interpolated_crossing(const Edge &e, double x, double y) {
  const double g = (y - e.yk) / (e.yj - e.yk);
  const double xc = e.xk * (1.0 - g) + g * e.xj;
  return x <= xc;
}

// 1 when edge e, one that rule a does not skip, crosses the ray from (x, y):
// the first of the remaining rules that applies.
int32_t unskipped_crossing(const Edge &e, double x, double y, double xmin) {
  if (counts_outright(e, x, y, xmin)) return 1;
  if (e.yk == e.yj) return 0;
  if (level_end(e, y)) return level_end_crosses(e, x, y) ? 1 : 0;
  return interpolated_crossing(e, x, y) ? 1 : 0;
}

// Edges handled per kernel call; bounds the stack buffer.
constexpr int32_t block = 256;

}  // namespace

namespace hxpp::polygon {

// The box and the skip test run in the vector kernels: the box bounds they
// find compare with every coordinate as the plain loop's would, and the
// edges they leave are those the skip rule leaves, in order.
int32_t inside(const simd::Kernels &kern, double xpt, double ypt, const double *xpoly,
               const double *ypoly, int32_t npoly) {
  if (npoly <= 1) return 0;
  double b[4];
  kern.bounding_box(xpoly, ypoly, npoly, b);
  const Box box{b[0], b[1], b[2], b[3]};
  if (outside_box(box, xpt, ypt)) return 0;
  int32_t crossings = 0;  // at most one per edge, so at most npoly: no overflow
  int32_t idx[block];
  for (int32_t j0 = 0; j0 < npoly - 1; j0 += block) {
    const int32_t j1 = npoly - 1 - j0 < block ? npoly - 1 : j0 + block;
    const int32_t kept = kern.unskipped_edges(xpoly, ypoly, j0, j1, xpt, ypt, idx);
    for (int32_t f = 0; f < kept; ++f) {
      const int32_t j = idx[f];
      crossings += unskipped_crossing({xpoly[j], ypoly[j], xpoly[j + 1], ypoly[j + 1]}, xpt, ypt,
                                      box.xmin);
    }
  }
  // The closing edge, from the last vertex back to the first.
  const Edge last{xpoly[npoly - 1], ypoly[npoly - 1], xpoly[0], ypoly[0]};
  if (!skipped(last, xpt, ypt)) crossings += unskipped_crossing(last, xpt, ypt, box.xmin);
  return crossings % 2;
}

}  // namespace hxpp::polygon

namespace hxpp::core {

std::int32_t point_in_polygon(double x, double y, const double *xpoly, const double *ypoly,
                              std::int32_t npoly) {
  return polygon::inside(simd::kernels(), x, y, xpoly, ypoly, npoly);
}

}  // namespace hxpp::core
