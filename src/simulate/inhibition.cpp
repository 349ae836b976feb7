// Simple sequential inhibition from the host stream.
#include <cstdint>

#include "hxpp.h"
#include "region/region.h"
#include "simulate/retry_limits.h"

namespace {

// Values fixed for one call.
struct Inhibition {
  double w, h, rr;
};

// True when point i lies closer than r to one of the points 0 .. i-1; stops
// at the first such point.
bool too_close(std::int32_t i, const double *x, const double *y, double rr) {
  for (std::int32_t j = 0; j < i; ++j) {
    const double dx = x[i] - x[j];
    const double dy = y[i] - y[j];
    if (dx * dx + dy * dy < rr) return true;
  }
  return false;
}

// Draws candidates for point i into x[i], y[i] until one is at least r from
// every earlier point. After max_candidates_per_point rejections x[i], y[i]
// get their entry values back, the stream is saved and the call is given up.
void place_point(const Inhibition &p, std::int32_t i, double *x, double *y) {
  const double x_entry = x[i], y_entry = y[i];
  for (std::int64_t candidate = 1;; ++candidate) {
    x[i] = unif_rand() * p.w + hxpp::xl0;
    y[i] = unif_rand() * p.h + hxpp::yl0;
    if (!too_close(i, x, y, p.rr)) return;
    if (candidate == hxpp::max_candidates_per_point) {
      x[i] = x_entry;
      y[i] = y_entry;
      seed_out(nullptr);
      hxpp::errmsg("Too many rejected candidates for a point");
    }
  }
}

}  // namespace

extern "C" void hximmat(const int32_t *n, double *x, double *y, const double *r) {
  const int32_t count = *n;
  hxpp::testinit();
  seed_in(nullptr);
  const double radius = *r;
  const Inhibition p{hxpp::xu0 - hxpp::xl0, hxpp::yu0 - hxpp::yl0, radius * radius};
  for (int32_t i = 0; i < count; ++i) place_point(p, i, x, y);
  seed_out(nullptr);
}
