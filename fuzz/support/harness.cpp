/*
 * Decodes the study region, the host stream and point patterns, and checks refusals. set_region
 * comes before decode_pattern, which spreads its points over the Region returned once hxrect's
 * answer has been checked. set_stream_from hands over all remaining input, so other decoding must
 * precede it.
 */
#include "harness.h"

#include <cstring>

#include "hxpp.h"

namespace fuzz {

Region set_region(Decoder &d) {
  double b[4];
  for (double &v : b) v = d.real();
  const Record &r = call([&] { hxrect(b); });
  // The test is inequality, so reversed bounds count as usable and so do NaN bounds; 2 and 2 do
  // not.
  Region reg{b[0], b[1], b[2], b[3], b[1] != b[0] && b[3] != b[2]};
  FUZZ_CHECK(r.recovered == !reg.usable, "hxrect accepted an unusable region or refused a usable one");
  if (r.recovered) expect_region_error(r);
  FUZZ_CHECK(no_stream(r), "hxrect touched the host stream");
  return reg;
}

void set_stream_from(Decoder &d) {
  const auto seed = static_cast<std::int32_t>(d.u32());
  set_stream(d.rest(), d.remaining(), seed);
}

void expect_region_error(const Record &r) {
  FUZZ_CHECK(r.recovered, "an error was expected");
  FUZZ_CHECK(std::strcmp(r.message, no_region) == 0, "unexpected error text");
  FUZZ_CHECK(no_stream(r), "region error after the stream was touched");
}

Pattern decode_pattern(Decoder &d, std::int32_t n, const Region &reg) {
  const std::size_t from_bytes = d.byte();
  Pattern p;
  p.x = d.coords(n, from_bytes, finite_or(reg.xl, 0), finite_or(reg.wx(), 1));
  p.y = d.coords(n, from_bytes, finite_or(reg.yl, 0), finite_or(reg.wy(), 1));
  return p;
}

void expect_refused(const Record &r, const Guarded<double> &x, const Guarded<double> &y) {
  expect_region_error(r);
  FUZZ_CHECK(x.all_bits(untouched) && y.all_bits(untouched), "refused call wrote its outputs");
}

}  // namespace fuzz
