// The pseudo-likelihood score of the Strauss model at one trial parameter c:
// the c^t-weighted mean of the neighbour count t over an ng x ng grid on the
// study region shrunk by r, minus the caller's target. Literal reference
// path: every sum, product and quotient in the order the result depends on;
// the neighbour counts, integers, in any order.
#include "hxpp.h"
#include "region/region.h"
#include "simd/dispatch.h"

#include <cmath>

namespace {

// Location index of an ng-point grid running from lower + r to
// lower + width - r, both ends included. ng >= 2, so ng - 1 cannot overflow.
double grid_coordinate(double lower, double width, double r, int32_t index, int32_t ng) {
  return (lower + r) + ((width - 2.0 * r) * static_cast<double>(index)) /
                           static_cast<double>(ng - 1);
}

// Locations and points handled together: bounds the stack buffers.
constexpr int32_t location_block = 256;
constexpr int32_t point_block = 1024;

// Neighbour counts t of the locations (gx, gy[0 .. m-1]) of one grid column:
// points k = 0 .. n-1 strictly closer than r (rr = r * r). Only the counts
// matter, so points are first kept by their x distance alone: |dx| >= |r|
// gives dx * dx >= r * r exactly, so fl(dx * dx) >= fl(r * r) (rounding is
// monotone) and fl(fl(dx * dx) + fl(dy * dy)) >= fl(dx * dx) as dy * dy >= 0:
// such a point is never counted. The points kept (NaN dx included) get the
// full test, with dx = x[k] - gx and dy = y[k] - gy as written.
void neighbour_counts(const hxpp::simd::Kernels &kern, const double *x, const double *y,
                      int32_t n, double gx, const double *gy, int32_t m, double r, double rr,
                      int32_t *t) {
  double xs[point_block], ys[point_block];
  for (int32_t j = 0; j < m; ++j) t[j] = 0;
  for (int32_t k0 = 0; k0 < n; k0 += point_block) {
    const int32_t k1 = n - k0 < point_block ? n : k0 + point_block;
    const int32_t kept = kern.near_in_x(x, y, k0, k1, gx, std::fabs(r), xs, ys);
    if (kept == 0) continue;
    for (int32_t j = 0; j < m; ++j) t[j] += kern.count_close(xs, ys, 0, kept, gx, gy[j], rr);
  }
}

// c^t, with pow reached only for a count above 0.
double weight(double c, int32_t t) {
  return t > 0 ? std::pow(c, static_cast<double>(t)) : 1.0;
}

}  // namespace

extern "C" void hxplike(const double *x, const double *y, const int32_t *n, const double *c,
                        const double *r, const int32_t *ng, const double *target,
                        double *res) {
  double s1 = 0.0;
  double s2 = 0.0;
  const double cc = *c;
  const int32_t count = *n;
  const int32_t side = *ng;
  hxpp::testinit();
  // One location would sit at 0/0 and none leaves 0/0 as the score.
  if (side < 2) hxpp::errmsg("Grid size ng must be at least 2");
  const double radius = *r;
  const double rr = radius * radius;
  const hxpp::simd::Kernels &kern = hxpp::simd::kernels();
  double gy[location_block];
  int32_t t[location_block];
  for (int32_t i = 0; i < side; ++i) {
    const double gx = grid_coordinate(hxpp::xl0, hxpp::xu0 - hxpp::xl0, radius, i, side);
    for (int32_t j0 = 0; j0 < side; j0 += location_block) {
      const int32_t m = side - j0 < location_block ? side - j0 : location_block;
      for (int32_t j = 0; j < m; ++j)
        gy[j] = grid_coordinate(hxpp::yl0, hxpp::yu0 - hxpp::yl0, radius, j0 + j, side);
      neighbour_counts(kern, x, y, count, gx, gy, m, radius, rr, t);
      for (int32_t j = 0; j < m; ++j) {
        const double w = weight(cc, t[j]);
        s1 = s1 + static_cast<double>(t[j]) * w;
        s2 = s2 + w;
      }
    }
  }
  *res = s1 / s2 - *target;
}
