// W_point_in_polygon: any point, any polygon of -2^31 to 4096 vertices (any
// shape, any coordinates, NaN and infinities included), no study region.
// Checks: *inside is 0 or 1 and nothing else is written; the vertex arrays
// are not changed, and not read at all when npoly <= 1 (they are then passed
// as addresses of guard zones); no host service is called; and, when no
// vertex coordinate is NaN, the answer does not depend on which vertex comes
// first. 4096 vertices are a few microseconds of work.
#include <cmath>

#include "hxpp.h"
#include "support/harness.h"

namespace {

std::int32_t inside_of(double px, double py, const std::vector<double> &xp,
                       const std::vector<double> &yp, std::int32_t npoly) {
  const bool readable = npoly > 1;
  fuzz::Guarded<double> xg(readable ? xp : std::vector<double>{});
  fuzz::Guarded<double> yg(readable ? yp : std::vector<double>{});
  fuzz::Guarded<std::int32_t> inside(1, -7);
  const fuzz::Record &rec = fuzz::call(
      [&] { W_point_in_polygon(&px, &py, xg.data(), yg.data(), &npoly, inside.data()); });
  FUZZ_CHECK(!rec.recovered && fuzz::no_stream(rec), "reported an error or used the stream");
  FUZZ_CHECK(xg.zones_intact() && yg.zones_intact() && inside.zones_intact(), "wrote outside its arrays");
  FUZZ_CHECK(!readable || (xg.same_bits(xp) && yg.same_bits(yp)), "changed the vertices");
  FUZZ_CHECK(inside[0] == 0 || inside[0] == 1, "*inside neither 0 nor 1");
  FUZZ_CHECK(readable || inside[0] == 0, "npoly <= 1 did not give 0");
  return inside[0];
}

bool any_nan(const std::vector<double> &v) {
  for (double e : v)
    if (std::isnan(e)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  const double px = d.real();
  const double py = d.real();
  const std::int32_t npoly = d.count(4096);
  const std::size_t from_bytes = d.byte();
  const std::vector<double> xp = d.coords(npoly, from_bytes, -1, 3);
  const std::vector<double> yp = d.coords(npoly, from_bytes, -1, 3);
  const std::uint32_t shift = d.u16();

  const std::int32_t inside = inside_of(px, py, xp, yp, npoly);
  if (npoly < 2 || any_nan(xp) || any_nan(yp)) return 0;
  std::vector<double> xr(xp.size()), yr(yp.size());
  const std::size_t k = shift % xp.size();
  for (std::size_t i = 0; i < xp.size(); ++i) {
    xr[i] = xp[(i + k) % xp.size()];
    yr[i] = yp[(i + k) % yp.size()];
  }
  FUZZ_CHECK(inside_of(px, py, xr, yr, npoly) == inside, "answer depends on the first vertex");
  return 0;
}
