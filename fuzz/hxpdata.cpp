// hxpdata: any region, counts from -2^31 to 4096, any stream script. The call
// makes one closed bracket of exactly 2n draws (none for n <= 0) and writes
// x[i] = u[2i] * width + xl, y[i] = u[2i+1] * height + yl and nothing else;
// with no usable region it stops before the stream and writes nothing.
// 4096 points take 8192 draws: well within a millisecond.
#include <cstring>

#include "hxpp.h"
#include "support/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  const fuzz::Region reg = fuzz::set_region(d);
  std::int32_t n = d.count(4096);
  const std::size_t points = n > 0 ? static_cast<std::size_t>(n) : 0;
  fuzz::Guarded<double> x(n, fuzz::untouched), y(n, fuzz::untouched);
  fuzz::set_stream_from(d);

  const fuzz::Record &r =
      fuzz::call([&] { hxpdata(&n, x.data(), y.data()); }, 2 * points, 2 * points);
  FUZZ_CHECK(x.zones_intact() && y.zones_intact(), "wrote outside x or y");
  if (!reg.usable) {
    fuzz::expect_refused(r, x, y);
    return 0;
  }
  FUZZ_CHECK(!r.recovered, "error in a usable region");
  FUZZ_CHECK(fuzz::one_closed_bracket(r), "stream bracket not one closed pair");
  FUZZ_CHECK(r.draws == 2 * points, "not exactly 2n draws");
  for (std::size_t i = 0; i < points; ++i) {
    const double ex = r.drawn[2 * i] * reg.wx() + reg.xl;
    const double ey = r.drawn[2 * i + 1] * reg.wy() + reg.yl;
    FUZZ_CHECK(fuzz::same_bits(x[i], ex) && fuzz::same_bits(y[i], ey),
               "point is not draw * width + lower bound");
  }
  return 0;
}
