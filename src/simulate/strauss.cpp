// Strauss process by repeated single-point replacement, from the host stream.
#include <cmath>
#include <cstdint>

#include "hxpp.h"
#include "region/region.h"
#include "simulate/retry_limits.h"

namespace {

// Values fixed for one run of the chain.
struct Chain {
  int32_t n;
  double c, w, h, rr;
};

// 40 n replacement steps when longrun > 0, else 4 n; none for n <= 0. A
// count beyond 32 bits is reported before the stream is touched.
int32_t step_count(int32_t n, int32_t longrun) {
  if (n <= 0) return 0;
  const int32_t per_point = longrun > 0 ? 40 : 4;
  if (n > INT32_MAX / per_point) hxpp::errmsg("n too large: step count above 2147483647");
  return per_point * n;
}

// Saves the stream and gives up the call.
[[noreturn]] void stop(const char *text) {
  seed_out(nullptr);
  hxpp::errmsg(text);
}

// The slot s = floor(u n) of the point to remove. A draw outside [0, 1), which
// the host promises never to give, would index outside the pattern.
int32_t draw_slot(int32_t n) {
  const double slot = std::floor(unif_rand() * static_cast<double>(n));
  if (!(slot >= 0.0 && slot < static_cast<double>(n)))
    stop("Host stream gave a value outside [0, 1)");
  return static_cast<int32_t>(slot);
}

// c to the number of points 1 .. n-1 closer than r to point 0, one
// multiplication per close point.
double neighbour_factor(const Chain &ch, const double *x, const double *y) {
  double d = 1.0;
  for (int32_t j = 1; j < ch.n; ++j) {
    const double dx = x[j] - x[0];
    const double dy = y[j] - y[0];
    if (dx * dx + dy * dy < ch.rr) d = d * ch.c;
  }
  return d;
}

// Draws proposals into slot 0 until one is accepted: x, y, then the
// acceptance draw a; accepted when the neighbour factor is at least a.
// Returns false after max_proposals_per_step rejections.
bool propose_point(const Chain &ch, double *x, double *y) {
  for (std::int64_t proposal = 1; proposal <= hxpp::max_proposals_per_step; ++proposal) {
    x[0] = unif_rand() * ch.w + hxpp::xl0;
    y[0] = unif_rand() * ch.h + hxpp::yl0;
    const double a = unif_rand();
    if (!(neighbour_factor(ch, x, y) < a)) return true;
  }
  return false;
}

// One replacement step: point 0 moves into a random slot s, whose point is
// removed, and a new point is built in slot 0. A step given up leaves the
// pattern as it was before the step.
void replace_point(const Chain &ch, double *x, double *y) {
  const int32_t s = draw_slot(ch.n);
  const double x0 = x[0], y0 = y[0], xs = x[s], ys = y[s];
  x[s] = x[0];
  y[s] = y[0];
  if (propose_point(ch, x, y)) return;
  x[s] = xs;
  y[s] = ys;
  x[0] = x0;
  y[0] = y0;
  stop("Too many rejected proposals in one step");
}

}  // namespace

extern "C" void hximpat(const int32_t *n, double *x, double *y, const double *c,
                        const double *r, const int32_t *longrun) {
  const int32_t count = *n;
  hxpp::testinit();
  const double cc = *c;
  if (1.0 <= cc) {
    hxpdata(n, x, y);
    return;
  }
  const int32_t steps = step_count(count, *longrun);
  seed_in(nullptr);
  const double radius = *r;
  const Chain ch{count, cc, hxpp::xu0 - hxpp::xl0, hxpp::yu0 - hxpp::yl0, radius * radius};
  for (int32_t step = 0; step < steps; ++step) replace_point(ch, x, y);
  seed_out(nullptr);
}
