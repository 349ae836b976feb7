// hxclust_: any generator state, counts from -2^31 to 1024, any mean and
// radius (single precision: NaN, infinities, subnormals, huge) and any bounds,
// no study region. Checks: only x[0 .. n-1], y[0 .. n-1] are written and the
// arguments are not changed; no host stream call; the only errors are the
// two give-ups: no parent count within the limit (before any write), or an
// offspring that finds no place inside (the slots after it untouched).
// Otherwise every slot is written, and for a rectangle the caller may pass
// (finite single-precision sides, xl <= xu, yl <= yu, finite widths, a
// finite radius; a NaN radius gives NaN offspring, which pass the test) every
// point lies in it, up to the rounding of the single-precision parents.
//
// Scaling: the fuzz build compiles the library with both attempt limits cut
// to 256 (src/simulate/hxclust_limits.h), and n is capped at 1024, so even
// an offspring that rarely lands inside costs at most 256 attempts.
#include <cmath>
#include <cstring>

#include "hxpp.h"
#include "simulate/hxclust_limits.h"
#include "support/harness.h"

namespace {

constexpr std::int32_t max_points = 1024;

// Slots [from, n) all untouched.
bool untouched_from(fuzz::Guarded<double> &x, fuzz::Guarded<double> &y, std::size_t from) {
  for (std::size_t i = from; i < x.count(); ++i)
    if (!fuzz::is_untouched(x[i]) || !fuzz::is_untouched(y[i])) return false;
  return true;
}

struct Side {
  float lo, hi;
};

bool in_contract(Side s) { return std::isfinite(s.lo) && std::isfinite(s.hi) && s.lo <= s.hi && std::isfinite(s.hi - s.lo); }

bool within(double v, Side s) {
  const double tol = (std::fabs(double{s.lo}) + std::fabs(double{s.hi})) * 0x1p-22 + 1e-44;
  return v >= s.lo - tol && v <= s.hi + tol;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  const std::int32_t state = static_cast<std::int32_t>(d.u32());
  const std::int32_t n_in = d.count(max_points);
  const float mean_in = d.real32();
  const float radius_in = d.real32();
  std::vector<double> b(4);
  for (double &v : b) v = d.real();
  fuzz::Guarded<std::int32_t> n(1, n_in);
  fuzz::Guarded<float> mean(1, mean_in), radius(1, radius_in);
  fuzz::Guarded<double> bounds(b);
  fuzz::Guarded<double> x(n_in, fuzz::untouched), y(n_in, fuzz::untouched);
  const std::size_t points = x.count();

  ppseeds_ = state;
  const fuzz::Record &rec = fuzz::call(
      [&] { hxclust_(n.data(), x.data(), y.data(), mean.data(), radius.data(), bounds.data()); });
  FUZZ_CHECK(x.zones_intact() && y.zones_intact() && n.zones_intact() && mean.zones_intact() &&
                 radius.zones_intact() && bounds.zones_intact(),
             "wrote outside its arrays");
  FUZZ_CHECK(n[0] == n_in && mean.same_bits({mean_in}) && radius.same_bits({radius_in}) &&
                 bounds.same_bits(b),
             "changed an input");
  FUZZ_CHECK(fuzz::no_stream(rec), "used the host stream");
  if (rec.recovered) {
    if (std::strcmp(rec.message, hxpp::cluster::no_parent_count) == 0) {
      FUZZ_CHECK(untouched_from(x, y, 0), "gave up on the parent count, yet wrote");
      return 0;
    }
    FUZZ_CHECK(std::strcmp(rec.message, hxpp::cluster::no_offspring_inside) == 0, "unexpected error text");
    std::size_t written = 0;
    while (written < points && !fuzz::is_untouched(x[written])) ++written;
    FUZZ_CHECK(written > 0 && untouched_from(x, y, written), "gave up, yet wrote past the failed offspring");
    return 0;
  }
  FUZZ_CHECK(n_in >= 0, "a negative count did not give up");
  for (std::size_t i = 0; i < points; ++i)
    FUZZ_CHECK(!fuzz::is_untouched(x[i]) && !fuzz::is_untouched(y[i]), "a slot was not written");
  for (double v : b)
    if (!(std::fabs(v) <= 1e38)) return 0;  // a side beyond the float range
  const Side sx{static_cast<float>(b[0]), static_cast<float>(b[1])};
  const Side sy{static_cast<float>(b[2]), static_cast<float>(b[3])};
  if (!in_contract(sx) || !in_contract(sy) || !std::isfinite(radius_in)) return 0;
  for (std::size_t i = 0; i < points; ++i)
    FUZZ_CHECK(within(x[i], sx) && within(y[i], sy), "a point outside the rectangle");
  return 0;
}
