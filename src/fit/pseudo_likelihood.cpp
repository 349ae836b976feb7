// The pseudo-likelihood score of the Strauss model at one trial parameter c:
// the c^t-weighted mean of the neighbour count t over an ng x ng grid on the
// study region shrunk by r, minus the caller's target. Literal reference
// path: every sum, product and quotient in the order the result depends on.
#include "hxpp.h"
#include "region/region.h"

#include <cmath>

namespace {

// Location index of an ng-point grid running from lower + r to
// lower + width - r, both ends included. ng >= 2, so ng - 1 cannot overflow.
double grid_coordinate(double lower, double width, double r, int32_t index, int32_t ng) {
  return (lower + r) + ((width - 2.0 * r) * static_cast<double>(index)) /
                           static_cast<double>(ng - 1);
}

// Points k = 0 .. n-1 strictly closer than r (rr = r * r) to (gx, gy).
// At most n, so the count fits its type.
int32_t neighbour_count(const double *x, const double *y, int32_t n, double gx, double gy,
                        double rr) {
  int32_t t = 0;
  for (int32_t k = 0; k < n; ++k) {
    const double dx = x[k] - gx;
    const double dy = y[k] - gy;
    if (dx * dx + dy * dy < rr) ++t;
  }
  return t;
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
  for (int32_t i = 0; i < side; ++i) {
    const double gx = grid_coordinate(hxpp::xl0, hxpp::xu0 - hxpp::xl0, radius, i, side);
    for (int32_t j = 0; j < side; ++j) {
      const double gy = grid_coordinate(hxpp::yl0, hxpp::yu0 - hxpp::yl0, radius, j, side);
      const int32_t t = neighbour_count(x, y, count, gx, gy, rr);
      const double w = weight(cc, t);
      s1 = s1 + static_cast<double>(t) * w;
      s2 = s2 + w;
    }
  }
  *res = s1 / s2 - *target;
}
