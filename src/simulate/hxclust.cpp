// The built-in generator (minimal standard uniform, product-of-uniforms
// Poisson) and the Poisson cluster pattern it serves. Everything here works in
// single precision: every float operation is rounded to float before use.
#include <math.h>

#include <cfloat>
#include <cstdint>
#include <limits>

#include "hxpp.h"
#include "region/region.h"
#include "simulate/hxclust_limits.h"

// The generator state, a static initial value: no code runs to set it.
extern "C" {
constinit int32_t ppseeds_ = 1274;
}

namespace {

constexpr int32_t multiplier = 16807;
constexpr int32_t modulus = 2147483647;               // 2^31 - 1
constexpr int32_t schrage_q = modulus / multiplier;   // 127773
constexpr int32_t schrage_r = modulus % multiplier;   // 2836
constexpr float output_scale = 0x1p-31f;
constexpr float two_pi = 6.2831855f;                  // float nearest 2 pi

// The double nearest-rounded to float, as the hardware conversion does, but
// with no conversion of a value outside the float range.
float to_single(double d) {
  // Halfway between FLT_MAX and 2^128: from there on the nearest is infinite.
  constexpr double overflow = 0x1.ffffffp127;
  if (d != d) return std::numeric_limits<float>::quiet_NaN();
  if (d >= overflow) return std::numeric_limits<float>::infinity();
  if (d <= -overflow) return -std::numeric_limits<float>::infinity();
  if (d > FLT_MAX) return FLT_MAX;
  if (d < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(d);
}

struct Rectangle {
  float xl, xu, yl, yu, width, height;
};

Rectangle single_bounds(const double *bounds) {
  Rectangle r{to_single(bounds[0]), to_single(bounds[1]), to_single(bounds[2]),
              to_single(bounds[3]), 0.0f, 0.0f};
  r.width = r.xu - r.xl;
  r.height = r.yu - r.yl;
  return r;
}

// A parent count in 0 .. n that leaves every offspring a parent: at least 1
// when n >= 1.
bool usable_count(int32_t np, int32_t n) { return np <= n && (np >= 1 || n == 0); }

int32_t draw_parent_count(const float *mean, int32_t n) {
  for (int32_t draw = 0; draw < hxpp::cluster::max_count_draws; ++draw) {
    const int32_t np = ipoiss_(mean);
    if (usable_count(np, n)) return np;
  }
  hxpp::errmsg(hxpp::cluster::no_parent_count);
}

// The parent of an offspring attempt: npf times one draw, truncated toward
// zero and kept below np (a draw of 1.0, or npf rounded above np, would
// otherwise name an offspring slot). The product is never negative.
int32_t draw_parent_index(float npf, int32_t np) {
  const float scaled = npf * ranf_();
  if (!(scaled < 0x1p31f)) return np - 1;
  const int32_t j = static_cast<int32_t>(scaled);
  return j < np ? j : np - 1;
}

// The smallest distance of (x, y) inside the sides, in the order left,
// bottom, right, top; ties and NaN differences resolved as a running minimum
// that keeps its value only while it is <= the next difference.
double inner_margin(double x, double y, const Rectangle &r) {
  const double d[4] = {x - static_cast<double>(r.xl), y - static_cast<double>(r.yl),
                       static_cast<double>(r.xu) - x, static_cast<double>(r.yu) - y};
  double m = d[0];
  for (int k = 1; k < 4; ++k)
    if (!(m <= d[k])) m = d[k];
  return m;
}

// One offspring attempt in slot i from the parents in 0 .. np-1: three draws
// (angle, distance, parent). True when the point lies in the closed rectangle.
bool try_offspring(int32_t i, double *x, double *y, float radius, float npf, int32_t np,
                   const Rectangle &r) {
  const float theta = ranf_() * two_pi;
  const float rho = radius * sqrtf(ranf_());
  const float dx = rho * cosf(theta);
  const float dy = rho * sinf(theta);
  const int32_t j = draw_parent_index(npf, np);
  x[i] = static_cast<double>(dx) + x[j];
  y[i] = static_cast<double>(dy) + y[j];
  return !(to_single(inner_margin(x[i], y[i], r)) < 0.0f);
}

void place_offspring(int32_t i, double *x, double *y, float radius, float npf, int32_t np,
                     const Rectangle &r) {
  for (int32_t attempt = 0; attempt < hxpp::cluster::max_offspring_attempts; ++attempt)
    if (try_offspring(i, x, y, radius, npf, np, r)) return;
  hxpp::errmsg(hxpp::cluster::no_offspring_inside);
}

}  // namespace

extern "C" float ranf_(void) {
  // Schrage's factorisation: no intermediate leaves the int32 range, for
  // negative states too.
  const int32_t s = ppseeds_;
  const int32_t k = s / schrage_q;
  int32_t t = multiplier * (s - schrage_q * k) - schrage_r * k;
  if (t < 0) t += modulus;
  ppseeds_ = t;
  return static_cast<float>(t) * output_scale;
}

extern "C" int32_t ipoiss_(const float *mean) {
  const float bound = expf(-*mean);
  float p = 1.0f;
  int32_t k = -1;
  // Ends well before k could overflow: every draw is at most 1, so p never
  // grows, and each of the many draws <= 0.5 in a period at least halves it
  // (down to 0 through the subnormals).
  do {
    p = p * ranf_();
    ++k;
  } while (bound < p);
  return k;
}

extern "C" void hxclust_(const int32_t *n, double *x, double *y, const float *mean,
                         const float *radius, const double *bounds) {
  const int32_t count = *n;
  const Rectangle r = single_bounds(bounds);
  const int32_t np = draw_parent_count(mean, count);
  const float npf = static_cast<float>(np);
  for (int32_t i = 0; i < np; ++i) {
    x[i] = static_cast<double>(r.xl + ranf_() * r.width);
    y[i] = static_cast<double>(r.yl + ranf_() * r.height);
  }
  if (np == count) return;
  const float rad = *radius;
  for (int32_t i = np; i < count; ++i) place_offspring(i, x, y, rad, npf, np, r);
}
