// hximpat_grid: the inputs of the hximpat target (any region, counts from
// -2^31 to 32 and counts beyond the step range, any starting pattern, c, r
// and longrun, any stream script), a workspace of the size hxgrid_work asks
// for, larger or short of it, filled with values from the input, and a
// vector target for each call. Checks, against hximpat on the same input and
// the same host stream (restarted between the two calls, each call on its
// own copy of the starting pattern):
// - with a workspace large enough, the same error or none, the same number
//   of draws in the same bracket, and bit for bit the same x, y;
// - with a short one, the region error or else "Workspace too small: see
//   hxgrid_work" before the stream, with x, y and the workspace untouched
//   (also for c >= 1, where the plain routine needs no workspace);
// - a count beyond the step range, with a workspace as long as a few bytes
//   of the input say, is refused before the stream and without a write:
//   "n too large for a grid workspace" when 3 n + 3 leaves 32 bits, else the
//   short workspace;
// - nothing written outside any array (the workspace included).
//
// Scaling: as in the hximpat target, the fuzz build cuts the proposal bound
// to 256 (src/simulate/retry_limits.h) and n is capped at 32: at most
// 40 * 32 steps * 256 proposals * 31 tests for the plain call (about ten
// milliseconds), less for the grid call.
#include <cstring>

#include "hxpp.h"
#include "simulate/retry_limits.h"
#include "support/grid.h"
#include "support/args.h"

namespace {

constexpr std::int32_t max_points = 32;
const char *const too_large = "n too large for a grid workspace";

// A count beyond the step range: no arrays, a short workspace.
void check_oversized(fuzz::Decoder &d, const fuzz::Region &reg, fuzz::StraussArgs a) {
  const std::int32_t li = d.byte(), ld = d.byte();
  const std::int32_t ifill = static_cast<std::int32_t>(d.u32());
  const double dfill = d.real();
  fuzz::Workspace w{li, ld, false, ifill, dfill, fuzz::Guarded<std::int32_t>(li, ifill),
                    fuzz::Guarded<double>(ld, dfill)};
  fuzz::Guarded<double> x(0, 0.0), y(0, 0.0);
  fuzz::decode_stream(d);
  const fuzz::Record &rec = fuzz::call([&] {
    hximpat_grid(&a.n, x.data(), y.data(), &a.c, &a.r, &a.longrun, w.iwork.data(), &w.liwork,
                 w.dwork.data(), &w.ldwork);
  });
  FUZZ_CHECK(x.zones_intact() && y.zones_intact() && w.zones_intact(), "wrote outside its arrays");
  if (!reg.usable) {
    fuzz::expect_region_error(rec);
  } else if (3 * std::int64_t{a.n} + 3 > INT32_MAX) {
    FUZZ_CHECK(rec.recovered && fuzz::no_stream(rec) && std::strcmp(rec.message, too_large) == 0,
               "count beyond the workspace range not refused first");
  } else {
    fuzz::expect_workspace_refused(rec, w);
  }
  FUZZ_CHECK(w.untouched(), "refused call wrote into its workspace");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  const fuzz::Region reg = fuzz::set_region(d);
  fuzz::StraussArgs a = fuzz::decode_strauss_args(d, max_points);
  const std::uint8_t simd = d.byte();
  if (a.oversized) {
    check_oversized(d, reg, a);
    return 0;
  }
  fuzz::Workspace w = fuzz::decode_workspace(d, hxgrid_work, a.n);
  const fuzz::Pattern start = fuzz::decode_pattern(d, a.n, reg);
  fuzz::Guarded<double> px(start.x), py(start.y), x(start.x), y(start.y);
  const fuzz::Stream stream = fuzz::decode_stream(d);

  const std::size_t points = a.n > 0 ? static_cast<std::size_t>(a.n) : 0;
  const std::size_t steps = points * (a.longrun > 0 ? 40 : 4);
  const std::size_t limit =
      2 * points + steps * (1 + 3 * static_cast<std::size_t>(hxpp::max_proposals_per_step));
  fuzz::use_simd(simd);
  const fuzz::Record first =
      fuzz::call([&] { hximpat(&a.n, px.data(), py.data(), &a.c, &a.r, &a.longrun); }, limit);
  stream.restart();
  fuzz::use_simd(simd >> 2);
  const fuzz::Record &rec = fuzz::call(
      [&] {
        hximpat_grid(&a.n, x.data(), y.data(), &a.c, &a.r, &a.longrun, w.iwork.data(), &w.liwork,
                     w.dwork.data(), &w.ldwork);
      },
      limit);
  fuzz::reset_simd();
  fuzz::expect_same_simulation(first, rec, w, reg.usable, px, py, x, y, start.x, start.y);
  return 0;
}
