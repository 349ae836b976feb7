// hximmat: any region, counts from -2^31 to 512, any radius, any stream
// script. Checks: one closed bracket (none with no usable region, and then
// nothing written); at most 2 draws per candidate and max_candidates_per_point
// candidates per point; on return every later point lies at least r from
// every earlier one, by the routine's own squared-distance test; after the
// give-up error, the points placed so far satisfy that too and the rest of
// x, y is untouched.
//
// Scaling: the fuzz build compiles the library with the candidate bound cut
// to 256 (src/simulate/retry_limits.h), and n is capped at 512, so that even
// a crowded region costs at most 256 * 512^2 / 2 distance tests (tens of
// milliseconds) and a request with no room gives up within microseconds.
#include <cstring>

#include "hxpp.h"
#include "simulate/retry_limits.h"
#include "support/harness.h"

namespace {

constexpr std::int32_t max_points = 512;

// Points 0 .. k-1 pass the acceptance test of each later point against every
// earlier one: (x[i] - x[j])^2 + (y[i] - y[j])^2 is not below r^2.
bool separated(fuzz::Guarded<double> &x, fuzz::Guarded<double> &y, std::size_t k, double rr) {
  for (std::size_t i = 1; i < k; ++i)
    for (std::size_t j = 0; j < i; ++j) {
      const double dx = x[i] - x[j];
      const double dy = y[i] - y[j];
      if (dx * dx + dy * dy < rr) return false;
    }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  const fuzz::Region reg = fuzz::set_region(d);
  std::int32_t n = d.count(max_points);
  const double r = d.real();
  const std::size_t points = n > 0 ? static_cast<std::size_t>(n) : 0;
  fuzz::Guarded<double> x(n, fuzz::untouched), y(n, fuzz::untouched);
  fuzz::set_stream_from(d);

  const std::size_t limit = 2 * points * static_cast<std::size_t>(hxpp::max_candidates_per_point);
  const fuzz::Record &rec = fuzz::call([&] { hximmat(&n, x.data(), y.data(), &r); }, limit);
  FUZZ_CHECK(x.zones_intact() && y.zones_intact(), "wrote outside x or y");
  if (!reg.usable) {
    fuzz::expect_refused(rec, x, y);
    return 0;
  }
  FUZZ_CHECK(fuzz::one_closed_bracket(rec), "stream bracket not one closed pair");
  FUZZ_CHECK(rec.draws % 2 == 0, "a candidate took other than two draws");
  const double rr = r * r;
  if (!rec.recovered) {
    FUZZ_CHECK(rec.draws >= 2 * points, "fewer than two draws per point");
    FUZZ_CHECK(separated(x, y, points, rr), "two points closer than r");
    return 0;
  }
  FUZZ_CHECK(std::strcmp(rec.message, "Too many rejected candidates for a point") == 0,
             "unexpected error text");
  std::size_t placed = 0;
  while (placed < points && !fuzz::is_untouched(x[placed])) ++placed;
  FUZZ_CHECK(placed < points, "gave up with every point placed");
  for (std::size_t i = placed; i < points; ++i)
    FUZZ_CHECK(fuzz::is_untouched(x[i]) && fuzz::is_untouched(y[i]), "gave up, yet wrote past the failed point");
  FUZZ_CHECK(rec.draws >= 2 * (placed + static_cast<std::size_t>(hxpp::max_candidates_per_point)),
             "gave up before its candidate bound");
  FUZZ_CHECK(separated(x, y, placed, rr), "two points closer than r");
  return 0;
}
