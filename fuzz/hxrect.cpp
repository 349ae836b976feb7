// hxrect: any four bounds. The region is refused exactly when a width is zero,
// with the region message and no stream call, and it is stored either way:
// a uniform point drawn at u = 0 afterwards lies on the lower bounds of the
// new region, and a refused region stops the next rectangle routine.
#include <cstring>

#include "hxpp.h"
#include "support/harness.h"

namespace {

const std::uint8_t zero_draws[8] = {};

void check_stored(const fuzz::Region &reg) {
  fuzz::set_stream(zero_draws, sizeof zero_draws, 0);
  std::int32_t n = 1;
  fuzz::Guarded<double> x(1, fuzz::untouched), y(1, fuzz::untouched);
  const fuzz::Record &r = fuzz::call([&] { hxpdata(&n, x.data(), y.data()); }, 2, 2);
  FUZZ_CHECK(x.zones_intact() && y.zones_intact(), "hxpdata wrote outside x or y");
  if (!reg.usable) {
    fuzz::expect_region_error(r);
    FUZZ_CHECK(x.same_bits({fuzz::untouched}) && y.same_bits({fuzz::untouched}),
               "refused region, yet hxpdata wrote");
    return;
  }
  const double ex = 0.0 * reg.wx() + reg.xl;
  const double ey = 0.0 * reg.wy() + reg.yl;
  FUZZ_CHECK(!r.recovered && r.draws == 2, "hxpdata at u = 0 failed");
  FUZZ_CHECK(fuzz::same_bits(x[0], ex) && fuzz::same_bits(y[0], ey),
             "the stored region is not the one given");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  // Two regions in a row: the second replaces the first, refused or not.
  for (int round = 0; round < 2; ++round) check_stored(fuzz::set_region(d));
  return 0;
}
