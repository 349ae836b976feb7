// hxplike: any region, counts from -2^31 to 128 points and grid sides from
// -2^31 to 48, any c, r and target, any coordinates. Checks: x, y and the
// scalar arguments are not changed; only *res is written; no host stream
// call; with no usable region or a grid side below 2 the error comes before
// *res is written. With target 0 and c in [0, 1], the score is a weighted
// mean of neighbour counts: NaN (all weights 0) or within [0, n].
//
// Scaling: n is capped at 128 and the grid side at 48, so a call makes at
// most 48 * 48 * 128 = 294 912 distance tests (well under a millisecond).
#include <cmath>
#include <cstring>

#include "hxpp.h"
#include "support/args.h"
#include "support/harness.h"

namespace {

constexpr std::int32_t max_points = 128;
constexpr std::int32_t max_side = 48;
const char *const bad_side = "Grid size ng must be at least 2";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  const fuzz::Region reg = fuzz::set_region(d);
  const fuzz::PlikeArgs a = fuzz::decode_plike_args(d, max_points, max_side);
  const std::int32_t n_in = a.n, ng_in = a.ng;
  const double c_in = a.c, r_in = a.r, target_in = a.target;
  const bool zero_target = a.zero_target;
  const fuzz::Pattern p = fuzz::decode_pattern(d, n_in, reg);
  const std::vector<double> &xs = p.x, &ys = p.y;
  fuzz::Guarded<double> x(xs), y(ys), c(1, c_in), r(1, r_in), target(1, target_in);
  fuzz::Guarded<std::int32_t> n(1, n_in), ng(1, ng_in);
  fuzz::Guarded<double> res(1, fuzz::untouched);

  const fuzz::Record &rec = fuzz::call([&] {
    hxplike(x.data(), y.data(), n.data(), c.data(), r.data(), ng.data(), target.data(), res.data());
  });
  FUZZ_CHECK(x.zones_intact() && y.zones_intact() && c.zones_intact() && r.zones_intact() &&
                 target.zones_intact() && n.zones_intact() && ng.zones_intact() && res.zones_intact(),
             "wrote outside its arrays");
  FUZZ_CHECK(x.same_bits(xs) && y.same_bits(ys) && c.same_bits({c_in}) && r.same_bits({r_in}) &&
                 target.same_bits({target_in}) && n[0] == n_in && ng[0] == ng_in,
             "changed an input");
  FUZZ_CHECK(fuzz::no_stream(rec), "used the host stream");
  const bool refused = !reg.usable || ng_in < 2;
  FUZZ_CHECK(rec.recovered == refused, "refused a valid call or accepted an invalid one");
  if (refused) {
    if (!reg.usable) fuzz::expect_region_error(rec);
    else FUZZ_CHECK(std::strcmp(rec.message, bad_side) == 0, "unexpected error text");
    FUZZ_CHECK(res.same_bits({fuzz::untouched}), "refused call wrote *res");
    return 0;
  }
  const double score = res[0];
  if (zero_target && c_in >= 0.0 && c_in <= 1.0 && !std::isnan(score)) {
    const double most = n_in > 0 ? n_in * (1.0 + 1e-12) : 0.0;
    FUZZ_CHECK(score >= 0.0 && score <= most, "weighted mean count outside [0, n]");
  }
  return 0;
}
