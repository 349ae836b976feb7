// A plain, unoptimised transcription of the edge-corrected K-function
// estimate, for comparing the library against bit for bit. Valid for rmax > 0
// and bin counts whose products s * e and s * d are ordinary finite numbers.
#ifndef HXPP_TESTS_KHAT_REFERENCE_H
#define HXPP_TESTS_KHAT_REFERENCE_H

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace reference {

// Sums edge-corrected weights over pairs of points into distance bins, then turns the running sums
// into a curve on the distance scale, with the smallest pair distance and the largest deviation.
// khat visits the pairs closer than both rmax and half the diagonal, and asks edge for a weight
// around each of the two points. The pair order matters, because floating-point sums depend on it
// and results are compared by bits.
constexpr double pi = 3.14159265;

struct Region {
  double xl, xu, yl, yu;
};

inline double edge(const Region &r, double px, double py, double dist) {
  double q = px - r.xl;
  if (py - r.yl < q) q = py - r.yl;
  if (r.xu - px < q) q = r.xu - px;
  if (r.yu - py < q) q = r.yu - py;
  if (dist <= q) return 0.5;
  // Side distances in cyclic order with the first two repeated, so i - 1 and i + 1 are the
  // adjoining sides.
  const std::array<double, 6> c = {px - r.xl, r.yu - py, r.xu - px, py - r.yl, px - r.xl, r.yu - py};
  double t = 0;
  for (int i = 1; i <= 4; ++i) {
    if (c[i] < dist) {
      if (c[i] == 0) {
        t = t + pi;
      } else {
        const double u = std::acos(c[i] / dist);
        const double v = std::atan(c[i - 1] / c[i]);
        const double w = std::atan(c[i + 1] / c[i]);
        const double uv = u < v ? u : v;
        const double uw = u < w ? u : w;
        t = t + (uv + uw);
      }
    }
  }
  // t is the angle lying outside; at the middle of a side with a short dist, t = pi and the weight
  // is 1.
  if (t < 6.28) return 1 / (2 - t / pi);
  return 0;
}

struct Estimate {
  std::int32_t nbins;
  std::vector<double> lhat;  // k entries
  double dmin, maxdev;
};

inline Estimate khat(const Region &r, const std::vector<double> &x, const std::vector<double> &y,
                     std::int32_t k, double rmax) {
  const std::int32_t n = static_cast<std::int32_t>(x.size());
  const double wx = r.xu - r.xl, wy = r.yu - r.yl;
  const double a = std::sqrt(wx * wy);
  const double g = 2 / (static_cast<double>(n) * static_cast<double>(n));
  const double h = std::sqrt(wx * wx + wy * wy) * 0.5;
  const double e = rmax < h ? rmax : h;
  const double s = static_cast<double>(k) / rmax;
  const std::int32_t m = static_cast<std::int32_t>(std::floor(s * e));
  Estimate out{m, std::vector<double>(k > 0 ? k : 0, 0.0), rmax, 0};
  for (std::int32_t i = 1; i < n; ++i) {
    for (std::int32_t j = 0; j < i; ++j) {
      const double dx = x[j] - x[i], dy = y[j] - y[i];
      const double q = dx * dx + dy * dy;
      if (q < e * e) {
        const double d = std::sqrt(q);
        if (d < out.dmin) out.dmin = d;
        const std::int32_t b = static_cast<std::int32_t>(std::floor(s * d));
        // In a unit square with k 10 and rmax 1, m = floor(7.07) = 7; a pair at 0.705 gets b = 7
        // and is dropped.
        if (b < m) out.lhat[b] = out.lhat[b] + g * (edge(r, x[i], y[i], d) + edge(r, x[j], y[j], d));
      }
    }
  }
  double sum = 0;
  for (std::int32_t b = 0; b < m; ++b) {
    sum = sum + out.lhat[b];
    out.lhat[b] = std::sqrt(sum / pi) * a;
    const double dev = std::fabs(out.lhat[b] - static_cast<double>(b + 1) / s);
    if (!(dev < out.maxdev)) out.maxdev = dev;
  }
  return out;
}

}  // namespace reference

#endif
