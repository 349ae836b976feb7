// Point in polygon by the even-odd rule: a test against the bounding box of
// the vertices, then the parity of the edges that cross the horizontal ray
// from the point towards increasing x. Fixed rules settle points on the
// boundary; see W_point_in_polygon in hxpp.h.
#include <cstdint>

#include "core/core.h"
#include "polygon/edge_rules.h"
#include "polygon/inside.h"
#include "simd/dispatch.h"

namespace {

using hxpp::polygon::Box;
using hxpp::polygon::Edge;
using hxpp::polygon::outside_box;
using hxpp::polygon::skipped;
using hxpp::polygon::unskipped_crossing;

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
