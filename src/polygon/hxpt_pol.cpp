// Point in polygon by the even-odd rule: a test against the bounding box of
// the vertices, then the parity of the edges that cross the horizontal ray
// from the point towards increasing x. Fixed rules settle points on the
// boundary; see W_point_in_polygon in hxpp.h.
#include "hxpp.h"

namespace {

struct Box {
  double xmin, xmax, ymin, ymax;
};

// Edge j of the polygon: from vertex j (xj, yj) to vertex k = (j + 1) mod n.
struct Edge {
  double xj, yj, xk, yk;
};

// Smallest and largest vertex coordinates, npoly >= 1. The comparisons are
// strict, so a NaN vertex never replaces a bound (but a NaN first vertex stays).
Box bounding_box(const double *xpoly, const double *ypoly, int32_t npoly) {
  Box box{xpoly[0], xpoly[0], ypoly[0], ypoly[0]};
  for (int32_t i = 1; i < npoly; ++i) {
    if (xpoly[i] > box.xmax) box.xmax = xpoly[i];
    if (xpoly[i] < box.xmin) box.xmin = xpoly[i];
    if (ypoly[i] > box.ymax) box.ymax = ypoly[i];
    if (ypoly[i] < box.ymin) box.ymin = ypoly[i];
  }
  return box;
}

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

// 1 when edge e crosses the ray from (x, y): the first rule that applies.
int32_t crossing(const Edge &e, double x, double y, double xmin) {
  if (skipped(e, x, y)) return 0;
  if (counts_outright(e, x, y, xmin)) return 1;
  if (e.yk == e.yj) return 0;
  if (level_end(e, y)) return level_end_crosses(e, x, y) ? 1 : 0;
  return interpolated_crossing(e, x, y) ? 1 : 0;
}

int32_t point_in_polygon(double xpt, double ypt, const double *xpoly, const double *ypoly,
                         int32_t npoly) {
  if (npoly <= 1) return 0;
  const Box box = bounding_box(xpoly, ypoly, npoly);
  if (outside_box(box, xpt, ypt)) return 0;
  int32_t crossings = 0;  // at most one per edge, so at most npoly: no overflow
  for (int32_t j = 0; j < npoly; ++j) {
    const int32_t k = j + 1 < npoly ? j + 1 : 0;
    crossings += crossing({xpoly[j], ypoly[j], xpoly[k], ypoly[k]}, xpt, ypt, box.xmin);
  }
  return crossings % 2;
}

}  // namespace

extern "C" void W_point_in_polygon(const double *xpt, const double *ypt, const double *xpoly,
                                   const double *ypoly, const int32_t *npoly, int32_t *inside) {
  *inside = point_in_polygon(*xpt, *ypt, xpoly, ypoly, *npoly);
}
