// The built-in generator (minimal standard uniform, product-of-uniforms
// Poisson) and the Poisson cluster pattern it serves. Everything here works in
// single precision: every float operation is rounded to float before use.
#include <math.h>

#include <cfloat>
#include <cstdint>
#include <limits>

#include "core/core.h"
#include "core/watch.h"
#include "simulate/cluster.h"
#include "simulate/hxclust_limits.h"

namespace {

using hxpp::core::Status;

// Points placed between the ticks of a watch: each costs a few draws.
constexpr std::int64_t points_per_tick = 4096;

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

using hxpp::cluster::Rectangle;

// A parent count in 0 .. n that leaves every offspring a parent: at least 1
// when n >= 1.
bool usable_count(int32_t np, int32_t n) { return np <= n && (np >= 1 || n == 0); }

// -1 when no draw within the limit gives one.
int32_t draw_parent_count(int32_t &state, float mean, int32_t n) {
  for (int32_t draw = 0; draw < hxpp::cluster::max_count_draws; ++draw) {
    const int32_t np = hxpp::core::ipoiss(state, mean);
    if (usable_count(np, n)) return np;
  }
  return -1;
}

// The parent of an offspring attempt: npf times one draw, truncated toward
// zero and kept below np (a draw of 1.0, or npf rounded above np, would
// otherwise name an offspring slot). The product is never negative.
int32_t draw_parent_index(int32_t &state, float npf, int32_t np) {
  const float scaled = npf * hxpp::core::ranf(state);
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
// (angle, distance, parent). True when `keep` accepts the point.
bool try_offspring(int32_t &state, int32_t i, double *x, double *y, float radius, float npf,
                   int32_t np, const hxpp::cluster::Acceptance &keep) {
  const float theta = hxpp::core::ranf(state) * two_pi;
  const float rho = radius * sqrtf(hxpp::core::ranf(state));
  const float dx = rho * cosf(theta);
  const float dy = rho * sinf(theta);
  const int32_t j = draw_parent_index(state, npf, np);
  x[i] = static_cast<double>(dx) + x[j];
  y[i] = static_cast<double>(dy) + y[j];
  return keep.offspring(x[i], y[i]);
}

bool place_offspring(int32_t &state, int32_t i, double *x, double *y, float radius, float npf,
                     int32_t np, const hxpp::cluster::Acceptance &keep) {
  for (int32_t attempt = 0; attempt < hxpp::cluster::max_offspring_attempts; ++attempt)
    if (try_offspring(state, i, x, y, radius, npf, np, keep)) return true;
  return false;
}

// Parent i: x, then y, drawn in the rectangle until `keep` accepts it.
bool place_parent(int32_t &state, int32_t i, double *x, double *y, const Rectangle &r,
                  const hxpp::cluster::Acceptance &keep) {
  for (int32_t attempt = 0; attempt < hxpp::cluster::max_offspring_attempts; ++attempt) {
    x[i] = static_cast<double>(r.xl + hxpp::core::ranf(state) * r.width);
    y[i] = static_cast<double>(r.yl + hxpp::core::ranf(state) * r.height);
    if (keep.parent(x[i], y[i])) return true;
  }
  return false;
}

// The rectangle's own rule: parents anywhere, offspring in the closed
// rectangle.
struct InRectangle final : hxpp::cluster::Acceptance {
  const Rectangle &r;
  explicit InRectangle(const Rectangle &rect) : r(rect) {}
  bool parent(double, double) const override { return true; }
  bool offspring(double x, double y) const override {
    return !(to_single(inner_margin(x, y, r)) < 0.0f);
  }
};

}  // namespace

namespace hxpp::core {

float ranf(std::int32_t &state) {
  // Schrage's factorisation: no intermediate leaves the int32 range, for
  // negative states too.
  const int32_t s = state;
  const int32_t k = s / schrage_q;
  int32_t t = multiplier * (s - schrage_q * k) - schrage_r * k;
  if (t < 0) t += modulus;
  state = t;
  return static_cast<float>(t) * output_scale;
}

std::int32_t ipoiss(std::int32_t &state, float mean) {
  const float bound = expf(-mean);
  float p = 1.0f;
  int32_t k = -1;
  // Ends well before k could overflow: every draw is at most 1, so p never
  // grows, and each of the many draws <= 0.5 in a period at least halves it
  // (down to 0 through the subnormals).
  do {
    p = p * ranf(state);
    ++k;
  } while (bound < p);
  return k;
}

Status clust(std::int32_t &state, std::int32_t n, double *x, double *y, float mean,
             float radius, const double bounds[4], Watch *watch) {
  const Rectangle r = cluster::single_bounds(bounds);
  return cluster::clust(state, n, x, y, mean, radius, r, InRectangle(r), watch);
}

}  // namespace hxpp::core

namespace hxpp::cluster {

Rectangle single_bounds(const double *bounds) {
  Rectangle r{to_single(bounds[0]), to_single(bounds[1]), to_single(bounds[2]),
              to_single(bounds[3]), 0.0f, 0.0f};
  r.width = r.xu - r.xl;
  r.height = r.yu - r.yl;
  return r;
}

core::Status clust(std::int32_t &state, std::int32_t n, double *x, double *y, float mean,
                   float radius, const Rectangle &r, const Acceptance &keep,
                   core::Watch *watch) {
  const int32_t np = draw_parent_count(state, mean, n);
  if (np < 0) return Status::error(no_parent_count);
  const float npf = static_cast<float>(np);
  core::Ticker ticker(watch, n, points_per_tick);
  for (int32_t i = 0; i < np; ++i) {
    if (!place_parent(state, i, x, y, r, keep)) return Status::error(no_parent_inside);
    if (!ticker.add(1)) return Status::cancelled();
  }
  if (np == n) return {};
  for (int32_t i = np; i < n; ++i) {
    if (!place_offspring(state, i, x, y, radius, npf, np, keep))
      return Status::error(no_offspring_inside);
    if (!ticker.add(1)) return Status::cancelled();
  }
  return {};
}

}  // namespace hxpp::cluster
