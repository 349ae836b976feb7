#include "second_order/half_weight.h"

#include <cmath>
#include <limits>


namespace hxpp::khat {

namespace {

constexpr double unset = std::numeric_limits<double>::quiet_NaN();

// p when p < r, otherwise r.
double smaller(double p, double r) { return p < r ? p : r; }

// Angle of the circle of radius dist that falls outside the region, each
// side counted up to the directions of its two corners.
double outside_angle(const double ring[6], double dist) {
  double t = 0.0;
  for (int i = 1; i <= 4; ++i) {
    const double c = ring[i];
    if (!(c < dist)) continue;
    if (c == 0.0) {
      t = t + pi;
    } else {
      const double u = std::acos(c / dist);
      const double v = std::atan(ring[i - 1] / c);
      const double w = std::atan(ring[i + 1] / c);
      t = t + (smaller(u, v) + smaller(u, w));
    }
  }
  return t;
}

}  // namespace

double edge(const core::Region &g, double px, double py, double dist) {
  double ring[6];
  fill_ring(g, px, py, ring);
  if (dist <= nearest_side(ring)) return 0.5;
  return weight_of_angle(outside_angle(ring, dist));
}

// Deciding min(acos(z), atan(t)) for side distance c > 0, neighbour
// distance b >= 0, z = c / d and t = b / c, all as computed, where the
// corner lies at D = sqrt(c^2 + b^2):
// - cos(atan(t)) = c / D up to one rounding of t, and acos falls with slope
//   at least 1, so acos(z) and atan(t) differ by at least |z - c / D| less
//   a few 1e-16;
// - z - c / D = (c / d)(1 - d / D): when d <= D (1 - eps) or d >= D (1 + eps)
//   and z >= zmin, the two angles differ by at least zmin * eps = 1e-9;
// - q <= D^2 (1 - 3 eps), with D^2 formed in doubles from a normal value,
//   gives d = sqrt(q) <= D (1 - eps) after every rounding, and q >= D^2 (1 +
//   3 eps) gives d >= D (1 + eps).
// Any math library whose acos and atan err by less than 1e-10 then orders the
// two computed angles as the exact ones: acos(z) is the smaller below the
// band, atan(t) above it. Inside the band, for z < zmin, or for squared
// corner distances outside [1e-290, 1e290], both are computed and compared.
constexpr double band = 3e-6;  // 3 eps, eps = 1e-6
constexpr double zmin = 1e-3;

void PointSides::prepare() {
  prepared_ = true;
  // Points inside the closed region with sides of ordinary size; any other
  // goes the literal way.
  decidable_ = true;
  for (int k = 0; k < 4; ++k)
    if (!(ring_[k] >= 0.0 && ring_[k] <= 1e150)) decidable_ = false;
  if (!decidable_) return;
  for (int k = 0; k < 4; ++k) {
    const double dd = ring_[k] * ring_[k] + ring_[k + 1] * ring_[k + 1];
    const bool normal = dd >= 1e-290 && dd <= 1e290;
    below_[k] = normal ? dd * (1.0 - band) : unset;
    above_[k] = normal ? dd * (1.0 + band) : unset;
    angle_[k][0] = angle_[k][1] = unset;
  }
}

double PointSides::corner_angle(int side, int neighbour) {
  double &a = angle_[side - 1][neighbour > side ? 1 : 0];
  if (std::isnan(a)) a = std::atan(ring_[neighbour] / ring_[side]);
  return a;
}

// min(acos(c / d), atan(ring_[neighbour] / c)) of side `side`, whose corner
// towards that neighbour is `corner`; u holds acos(c / d) once formed.
double PointSides::corner_min(int side, int corner, int neighbour, double z, double q,
                              double &u) {
  if (z >= zmin) {
    if (q <= below_[corner]) {
      if (std::isnan(u)) u = std::acos(z);
      return u;
    }
    if (q >= above_[corner]) return corner_angle(side, neighbour);
  }
  if (std::isnan(u)) u = std::acos(z);
  return smaller(u, corner_angle(side, neighbour));
}

double PointSides::outside_weight(double d, double q) {
  if (!prepared_) prepare();
  if (!decidable_) return weight_of_angle(outside_angle(ring_, d));
  double t = 0.0;
  for (int i = 1; i <= 4; ++i) {
    const double c = ring_[i];
    if (!(c < d)) continue;
    if (c == 0.0) {
      t = t + pi;
      continue;
    }
    const double z = c / d;
    double u = unset;
    const double first = corner_min(i, i - 1, i - 1, z, q, u);
    const double second = corner_min(i, i % 4, i + 1, z, q, u);
    t = t + (first + second);
  }
  return weight_of_angle(t);
}

}  // namespace hxpp::khat
