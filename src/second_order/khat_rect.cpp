// Edge-corrected K-function estimate of a pattern in the study region,
// returned as L-hat at the upper ends of equal-width distance bins.
#include <cmath>

#include "hxpp.h"
#include "region/region.h"

namespace {

using hxpp::xl0;
using hxpp::xu0;
using hxpp::yl0;
using hxpp::yu0;

// The library's value of the circle constant, not the full-precision one.
constexpr double pi = 3.14159265;

// T at or above this (a little below 2 pi) gives a half weight of 0.
constexpr double outside_angle_cutoff = 6.28;

// p when p < r, otherwise r.
double smaller(double p, double r) { return p < r ? p : r; }

// floor(v) as an int. NaN, infinities and values whose floor lies outside the
// int range give `outside` in place of an undefined conversion.
int32_t floor_to_int(double v, int32_t outside) {
  const double f = std::floor(v);
  if (f >= -2147483648.0 && f <= 2147483647.0) return static_cast<int32_t>(f);
  return outside;
}

// Distance from (px, py) to the nearest side, sides taken left, bottom,
// right, top.
double nearest_side(double px, double py) {
  double q = px - xl0;
  if (py - yl0 < q) q = py - yl0;
  if (xu0 - px < q) q = xu0 - px;
  if (yu0 - py < q) q = yu0 - py;
  return q;
}

// Angle of the circle of radius dist about a point that falls outside the
// region. ring holds the side distances left, top, right, bottom, left, top;
// sides 1 to 4 are visited in order, each bounded by its two neighbours.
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

// Half the isotropic edge-correction weight of the circle of radius dist
// about (px, py). A circle that just touches a side counts as inside.
double edge(double px, double py, double dist) {
  if (dist <= nearest_side(px, py)) return 0.5;
  const double ring[6] = {px - xl0, yu0 - py, xu0 - px, py - yl0, px - xl0, yu0 - py};
  const double t = outside_angle(ring, dist);
  if (t < outside_angle_cutoff) return 1.0 / (2.0 - t / pi);
  return 0.0;
}

// Values derived from the region and the arguments once per call.
struct Binning {
  double area_root;    // a = sqrt(wx * wy)
  double pair_factor;  // g = 2 / n^2
  double limit;        // e = min(rmax, half diagonal)
  double scale;        // s = k / rmax; bin b holds distances d with floor(s d) = b
  int32_t used;        // m = floor(s e); 0 when that is no int (NaN, infinite)
};

Binning derive(int32_t count, int32_t requested, double rmax) {
  const double wx = xu0 - xl0;
  const double wy = yu0 - yl0;
  const double n = static_cast<double>(count);
  const double half_diagonal = std::sqrt(wx * wx + wy * wy) * 0.5;
  Binning b;
  b.area_root = std::sqrt(wx * wy);
  b.pair_factor = 2.0 / (n * n);
  b.limit = rmax < half_diagonal ? rmax : half_diagonal;
  b.scale = static_cast<double>(requested) / rmax;
  // e <= rmax, so s e exceeds k by at most a rounding that floor absorbs.
  b.used = floor_to_int(b.scale * b.limit, 0);
  return b;
}

// Adds every pair closer than the limit to the bin of its distance; returns
// the smallest such distance, or rmax when there is none.
double pair_pass(const double *x, const double *y, int32_t count, const Binning &bins,
                 double rmax, double *lhat) {
  const double limit_sq = bins.limit * bins.limit;
  double smallest = rmax;
  for (int32_t i = 1; i < count; ++i) {
    for (int32_t j = 0; j < i; ++j) {
      const double dx = x[j] - x[i];
      const double dy = y[j] - y[i];
      const double q = dx * dx + dy * dy;
      if (!(q < limit_sq)) continue;
      const double d = std::sqrt(q);
      if (d < smallest) smallest = d;
      const int32_t b = floor_to_int(bins.scale * d, bins.used);
      if (b < bins.used)
        lhat[b] = lhat[b] + bins.pair_factor * (edge(x[i], y[i], d) + edge(x[j], y[j], d));
    }
  }
  return smallest;
}

// Turns the bin sums into L-hat in place; returns the largest |L-hat - t|.
double cumulative_pass(double *lhat, const Binning &bins) {
  double sum = 0.0;
  double largest = 0.0;
  for (int32_t b = 0; b < bins.used; ++b) {
    sum = sum + lhat[b];
    lhat[b] = std::sqrt(sum / pi) * bins.area_root;
    const double dev = std::fabs(lhat[b] - static_cast<double>(b + 1) / bins.scale);
    if (!(dev < largest)) largest = dev;
  }
  return largest;
}

}  // namespace

extern "C" void hxkhat_rect(const double *x, const double *y, const int32_t *n, int32_t *nbins,
                            double *lhat, double *dmin, double *maxdev, const double *rmax) {
  const int32_t count = *n;
  const int32_t requested = *nbins;
  const double limit = *rmax;
  hxpp::testinit();
  // Without a positive limit the bin indices would be negative or undefined.
  if (!(limit > 0.0)) hxpp::errmsg("Distance limit rmax must be positive");
  const Binning bins = derive(count, requested, limit);
  *nbins = bins.used;
  for (int32_t b = 0; b < requested; ++b) lhat[b] = 0.0;
  const double smallest = pair_pass(x, y, count, bins, limit, lhat);
  const double largest = cumulative_pass(lhat, bins);
  *dmin = smallest;
  *maxdev = largest;
}
