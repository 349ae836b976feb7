// hxkhat_rect_grid: the inputs of the hxkhat_rect target (any region,
// counts from -2^31 to 256 points and 4096 bins, any rmax and coordinates),
// a workspace of the size hxkhat_grid_work asks for, larger or short of it,
// filled with values from the input, and a vector target for each call.
// Checks, against hxkhat_rect on the same input (each call on its own
// output arrays, under the target the input picks for it):
// - with a workspace large enough, the same error or none and bit for bit
//   the same nbins, lhat, dmin and maxdev;
// - with a short one, the region error, then the rmax error, then
//   "Workspace too small: see hxgrid_work", with no output and no workspace
//   element written;
// - x, y and the scalar arguments unchanged, nothing written outside any
//   array (the workspace included), no host stream call.
//
// Scaling: n is capped at 256, as in the hxkhat_rect target; the plain call
// dominates (32 640 pairs at most), a few milliseconds.
#include <cstring>

#include "hxpp.h"
#include "support/args.h"
#include "support/grid.h"
#include "support/khat_outputs.h"

namespace {

constexpr std::int32_t max_points = 256;
constexpr std::int32_t max_bins = 4096;

using Outputs = fuzz::KhatOutputs;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  const fuzz::Region reg = fuzz::set_region(d);
  const fuzz::KhatArgs a = fuzz::decode_khat_args(d, max_points, max_bins);
  const std::int32_t n_in = a.n, k = a.k;
  const double rmax = a.rmax;
  const std::uint8_t simd = d.byte();
  fuzz::Workspace w = fuzz::decode_workspace(d, hxkhat_grid_work, n_in);
  const fuzz::Pattern p = fuzz::decode_pattern(d, n_in, reg);
  fuzz::Guarded<double> x(p.x), y(p.y), limit(1, rmax);
  fuzz::Guarded<std::int32_t> n(1, n_in), liwork(1, w.liwork), ldwork(1, w.ldwork);

  Outputs plain(k), grid(k);
  fuzz::use_simd(simd);
  const fuzz::Record first = fuzz::call([&] {
    hxkhat_rect(x.data(), y.data(), n.data(), plain.nbins.data(), plain.lhat.data(),
                plain.dmin.data(), plain.maxdev.data(), limit.data());
  });
  fuzz::use_simd(simd >> 2);
  const fuzz::Record &rec = fuzz::call([&] {
    hxkhat_rect_grid(x.data(), y.data(), n.data(), grid.nbins.data(), grid.lhat.data(),
                     grid.dmin.data(), grid.maxdev.data(), limit.data(), w.iwork.data(),
                     liwork.data(), w.dwork.data(), ldwork.data());
  });
  fuzz::reset_simd();
  FUZZ_CHECK(x.zones_intact() && y.zones_intact() && n.zones_intact() && limit.zones_intact() &&
                 liwork.zones_intact() && ldwork.zones_intact() && grid.zones_intact() &&
                 w.zones_intact(),
             "wrote outside its arrays");
  FUZZ_CHECK(x.same_bits(p.x) && y.same_bits(p.y) && n[0] == n_in && limit.same_bits({rmax}) &&
                 liwork[0] == w.liwork && ldwork[0] == w.ldwork,
             "changed an input");
  FUZZ_CHECK(fuzz::no_stream(rec), "used the host stream");
  const bool earlier_error = !reg.usable || !(rmax > 0.0);
  if (w.enough || earlier_error) {
    FUZZ_CHECK(fuzz::same_course(first, rec), "error differs from hxkhat_rect's");
    FUZZ_CHECK(grid.same(plain), "result differs from hxkhat_rect's");
    FUZZ_CHECK(!rec.recovered || w.untouched(), "refused call wrote into its workspace");
    return 0;
  }
  fuzz::expect_workspace_refused(rec, w);
  FUZZ_CHECK(grid.same(Outputs(k)), "refused call wrote its outputs");
  return 0;
}
