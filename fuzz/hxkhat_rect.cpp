// hxkhat_rect: any region, counts from -2^31 to 256 points and 4096 bins,
// any rmax, any coordinates (NaN, infinities, points off the region).
// Checks: x, y are not changed; nothing is written outside lhat[0 .. k-1]
// and the three cells; no host stream call; with no usable region or an
// rmax that is not positive, the region or rmax error comes before any
// write. Otherwise the bins used m lie between 0 and k (k - 1 and 0 for k < 0),
// lhat[m .. k-1] are +0, lhat[0 .. m-1] are never negative and never fall
// from one bin to the next (they are square roots of cumulative sums of
// non-negative shares), dmin lies in [0, rmax] and maxdev is not negative.
//
// Scaling: n is capped at 256 (32 640 pairs, each with two edge weights at
// most), which keeps a call below a few milliseconds.
#include <cmath>
#include <cstring>

#include "hxpp.h"
#include "support/args.h"
#include "support/harness.h"

namespace {

constexpr std::int32_t max_points = 256;
constexpr std::int32_t max_bins = 4096;
const char *const bad_rmax = "Distance limit rmax must be positive";

bool untouched_cell(const fuzz::Guarded<double> &g) { return g.same_bits({fuzz::untouched}); }

void check_estimate(std::int32_t k, std::int32_t m, fuzz::Guarded<double> &lhat, double dmin,
                    double maxdev, double rmax) {
  // For k < 0, (k / rmax) * e may round just below k, so its floor is k - 1.
  const std::int64_t lowest = k >= 0 ? 0 : std::int64_t{k} - 1;
  FUZZ_CHECK(lowest <= m && m <= (k > 0 ? k : 0), "bins used outside 0 .. k");
  const std::size_t used = m > 0 ? static_cast<std::size_t>(m) : 0;
  for (std::size_t b = used; b < lhat.count(); ++b) {
    const double v = lhat[b];
    FUZZ_CHECK(v == 0.0 && !std::signbit(v), "an unused bin is not +0");
  }
  for (std::size_t b = 0; b < used; ++b) {
    FUZZ_CHECK(!(lhat[b] < 0.0), "negative L-hat");
    FUZZ_CHECK(b == 0 || !(lhat[b] < lhat[b - 1]), "L-hat falls from one bin to the next");
  }
  FUZZ_CHECK(!(dmin < 0.0) && !(dmin > rmax), "dmin outside [0, rmax]");
  FUZZ_CHECK(!(maxdev < 0.0), "negative maxdev");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  const fuzz::Region reg = fuzz::set_region(d);
  const fuzz::KhatArgs a = fuzz::decode_khat_args(d, max_points, max_bins);
  const std::int32_t n_in = a.n, k = a.k;
  const double rmax = a.rmax;
  const fuzz::Pattern p = fuzz::decode_pattern(d, n_in, reg);
  const std::vector<double> &xs = p.x, &ys = p.y;
  fuzz::Guarded<double> x(xs), y(ys);
  fuzz::Guarded<std::int32_t> n(1, n_in), nbins(1, k);
  fuzz::Guarded<double> lhat(k, fuzz::untouched), dmin(1, fuzz::untouched), maxdev(1, fuzz::untouched),
      limit(1, rmax);

  const fuzz::Record &rec = fuzz::call([&] {
    hxkhat_rect(x.data(), y.data(), n.data(), nbins.data(), lhat.data(), dmin.data(), maxdev.data(),
                limit.data());
  });
  FUZZ_CHECK(x.zones_intact() && y.zones_intact() && n.zones_intact() && nbins.zones_intact() &&
                 lhat.zones_intact() && dmin.zones_intact() && maxdev.zones_intact() &&
                 limit.zones_intact(),
             "wrote outside its arrays");
  FUZZ_CHECK(x.same_bits(xs) && y.same_bits(ys) && n[0] == n_in && limit.same_bits({rmax}),
             "changed an input");
  FUZZ_CHECK(fuzz::no_stream(rec), "used the host stream");
  const bool refused = !reg.usable || !(rmax > 0.0);
  FUZZ_CHECK(rec.recovered == refused, "refused a valid call or accepted an invalid one");
  if (refused) {
    if (!reg.usable) fuzz::expect_region_error(rec);
    else FUZZ_CHECK(std::strcmp(rec.message, bad_rmax) == 0, "unexpected error text");
    FUZZ_CHECK(nbins[0] == k && lhat.all_bits(fuzz::untouched) &&
                   untouched_cell(dmin) && untouched_cell(maxdev),
               "refused call wrote its outputs");
    return 0;
  }
  check_estimate(k, nbins[0], lhat, dmin[0], maxdev[0], rmax);
  return 0;
}
