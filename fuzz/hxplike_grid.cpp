// hxplike_grid: the inputs of the hxplike target (any region, counts from
// -2^31 to 128 points and grid sides from -2^31 to 48, any c, r, target and
// coordinates), a workspace of the size hxgrid_work asks for, larger or
// short of it, filled with values from the input, and a vector target for
// each call. Checks, against hxplike on the same input (each call on its own
// *res, under the target the input picks for it):
// - with a workspace large enough, the same error or none and the same bits
//   in *res;
// - with a short one, the region error, then the ng error, then
//   "Workspace too small: see hxgrid_work", with *res and the workspace
//   untouched;
// - x, y and the scalar arguments unchanged, nothing written outside any
//   array (the workspace included), no host stream call.
//
// Scaling: as in the hxplike target, at most 48 * 48 * 128 distance tests
// for the plain call, well under a millisecond.
#include "hxpp.h"
#include "support/args.h"
#include "support/grid.h"

namespace {

constexpr std::int32_t max_points = 128;
constexpr std::int32_t max_side = 48;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  const fuzz::Region reg = fuzz::set_region(d);
  const fuzz::PlikeArgs a = fuzz::decode_plike_args(d, max_points, max_side);
  const std::int32_t n_in = a.n, ng_in = a.ng;
  const double c_in = a.c, r_in = a.r, target_in = a.target;
  const std::uint8_t simd = d.byte();
  fuzz::Workspace w = fuzz::decode_workspace(d, hxgrid_work, n_in);
  const fuzz::Pattern p = fuzz::decode_pattern(d, n_in, reg);
  fuzz::Guarded<double> x(p.x), y(p.y), c(1, c_in), r(1, r_in), target(1, target_in);
  fuzz::Guarded<std::int32_t> n(1, n_in), ng(1, ng_in), liwork(1, w.liwork), ldwork(1, w.ldwork);
  fuzz::Guarded<double> plain(1, fuzz::untouched), res(1, fuzz::untouched);

  fuzz::use_simd(simd);
  const fuzz::Record first = fuzz::call([&] {
    hxplike(x.data(), y.data(), n.data(), c.data(), r.data(), ng.data(), target.data(), plain.data());
  });
  fuzz::use_simd(simd >> 2);
  const fuzz::Record &rec = fuzz::call([&] {
    hxplike_grid(x.data(), y.data(), n.data(), c.data(), r.data(), ng.data(), target.data(),
                 res.data(), w.iwork.data(), liwork.data(), w.dwork.data(), ldwork.data());
  });
  fuzz::reset_simd();
  FUZZ_CHECK(x.zones_intact() && y.zones_intact() && c.zones_intact() && r.zones_intact() &&
                 target.zones_intact() && n.zones_intact() && ng.zones_intact() &&
                 liwork.zones_intact() && ldwork.zones_intact() && res.zones_intact() &&
                 w.zones_intact(),
             "wrote outside its arrays");
  FUZZ_CHECK(x.same_bits(p.x) && y.same_bits(p.y) && c.same_bits({c_in}) && r.same_bits({r_in}) &&
                 target.same_bits({target_in}) && n[0] == n_in && ng[0] == ng_in &&
                 liwork[0] == w.liwork && ldwork[0] == w.ldwork,
             "changed an input");
  FUZZ_CHECK(fuzz::no_stream(rec), "used the host stream");
  const bool earlier_error = !reg.usable || ng_in < 2;
  if (w.enough || earlier_error) {
    FUZZ_CHECK(fuzz::same_course(first, rec), "error differs from hxplike's");
    FUZZ_CHECK(fuzz::same_array(res, plain), "score differs from hxplike's");
    FUZZ_CHECK(!rec.recovered || w.untouched(), "refused call wrote into its workspace");
    return 0;
  }
  fuzz::expect_workspace_refused(rec, w);
  FUZZ_CHECK(res.same_bits({fuzz::untouched}), "refused call wrote *res");
  return 0;
}
