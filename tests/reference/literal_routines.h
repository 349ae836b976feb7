// Plain, unoptimised transcriptions of the quadratic routines and the
// polygon test, for comparing the library against bit for bit (tests) and
// for timing it against (benchmarks). The simulations draw from the host
// stream exactly as the library does, without its retry bounds. The
// K-function's transcription is second_order/khat_reference.h.
#ifndef HXPP_TESTS_REFERENCE_LITERAL_ROUTINES_H
#define HXPP_TESTS_REFERENCE_LITERAL_ROUTINES_H

#include <cmath>
#include <cstdint>

#include "hxpp.h"

namespace literal {

struct Region {
  double xl, xu, yl, yu;
};

// Simple sequential inhibition.
inline void hximmat(const Region &g, std::int32_t n, double *x, double *y, double r) {
  seed_in(nullptr);
  const double w = g.xu - g.xl, h = g.yu - g.yl, rr = r * r;
  for (std::int32_t i = 0; i < n; ++i) {
    for (;;) {
      x[i] = unif_rand() * w + g.xl;
      y[i] = unif_rand() * h + g.yl;
      bool rejected = false;
      for (std::int32_t j = 0; j < i && !rejected; ++j) {
        const double dx = x[i] - x[j], dy = y[i] - y[j];
        if (dx * dx + dy * dy < rr) rejected = true;
      }
      if (!rejected) break;
    }
  }
  seed_out(nullptr);
}

// The Strauss chain (c < 1 or NaN).
inline void hximpat(const Region &g, std::int32_t n, double *x, double *y, double c, double r,
                    std::int32_t longrun) {
  seed_in(nullptr);
  const double w = g.xu - g.xl, h = g.yu - g.yl, rr = r * r;
  const std::int32_t steps = n <= 0 ? 0 : (longrun > 0 ? 40 : 4) * n;
  for (std::int32_t step = 0; step < steps; ++step) {
    const std::int32_t s = static_cast<std::int32_t>(std::floor(unif_rand() * static_cast<double>(n)));
    x[s] = x[0];
    y[s] = y[0];
    for (;;) {
      x[0] = unif_rand() * w + g.xl;
      y[0] = unif_rand() * h + g.yl;
      const double a = unif_rand();
      double d = 1.0;
      for (std::int32_t j = 1; j < n; ++j) {
        const double dx = x[j] - x[0], dy = y[j] - y[0];
        if (dx * dx + dy * dy < rr) d = d * c;
      }
      if (!(d < a)) break;
    }
  }
  seed_out(nullptr);
}

// The pseudo-likelihood score (ng >= 2).
inline double hxplike(const Region &g, const double *x, const double *y, std::int32_t n,
                      double c, double r, std::int32_t ng, double target) {
  double s1 = 0.0, s2 = 0.0;
  const double rr = r * r;
  for (std::int32_t i = 0; i < ng; ++i) {
    const double gx = (g.xl + r) + (((g.xu - g.xl) - 2.0 * r) * static_cast<double>(i)) /
                                       static_cast<double>(ng - 1);
    for (std::int32_t j = 0; j < ng; ++j) {
      const double gy = (g.yl + r) + (((g.yu - g.yl) - 2.0 * r) * static_cast<double>(j)) /
                                         static_cast<double>(ng - 1);
      std::int32_t t = 0;
      for (std::int32_t k = 0; k < n; ++k) {
        const double dx = x[k] - gx, dy = y[k] - gy;
        if (dx * dx + dy * dy < rr) ++t;
      }
      const double wt = t > 0 ? std::pow(c, static_cast<double>(t)) : 1.0;
      s1 = s1 + static_cast<double>(t) * wt;
      s2 = s2 + wt;
    }
  }
  return s1 / s2 - target;
}

// Point in polygon, with the library's rule for vertices level with the
// point (a vertex at the point's height counts as lying just above it).
inline std::int32_t point_in_polygon(double x, double y, const double *xp, const double *yp,
                                     std::int32_t n) {
  if (n <= 1) return 0;
  double xmin = xp[0], xmax = xp[0], ymin = yp[0], ymax = yp[0];
  for (std::int32_t i = 1; i < n; ++i) {
    if (xp[i] > xmax) xmax = xp[i];
    if (xp[i] < xmin) xmin = xp[i];
    if (yp[i] > ymax) ymax = yp[i];
    if (yp[i] < ymin) ymin = yp[i];
  }
  if (y > ymax || y < ymin || x < xmin || x > xmax) return 0;
  std::int32_t crossings = 0;
  for (std::int32_t j = 0; j < n; ++j) {
    const std::int32_t k = j + 1 < n ? j + 1 : 0;
    const double xj = xp[j], yj = yp[j], xk = xp[k], yk = yp[k];
    if ((y <= yj && y <= yk) || (yj < y && yk < y) || (xj < x && xk < x)) continue;
    const bool straddles = (yk < y && y <= yj) || (yj < y && y <= yk);
    if ((straddles && x < xj && x < xk) || x == xmin) {
      ++crossings;
      continue;
    }
    if (yk == yj) continue;
    if (yj == y || yk == y) {
      if (x <= (yj == y ? xj : xk)) ++crossings;
      continue;
    }
    const double gg = (y - yk) / (yj - yk);
    if (x <= xk * (1.0 - gg) + gg * xj) ++crossings;
  }
  return crossings % 2;
}

}  // namespace literal

#endif
