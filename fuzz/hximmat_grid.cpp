// hximmat_grid: the inputs of the hximmat target (any region, counts from
// -2^31 to 512, any radius, any stream script), a workspace of the size
// hxgrid_work asks for, larger or short of it, filled with values from the
// input, and a vector target for each call. Checks, against hximmat on the
// same input and the same host stream (restarted between the two calls,
// each call on its own x, y):
// - with a workspace large enough, the same error or none, the same number
//   of draws in the same bracket, and bit for bit the same x, y (the
//   untouched rest after the give-up error included);
// - with a short one, the region error or else "Workspace too small: see
//   hxgrid_work" before the stream, with x, y and the workspace untouched;
// - nothing written outside any array (the workspace included).
//
// Scaling: as in the hximmat target, the fuzz build cuts the candidate bound
// to 256 (src/simulate/retry_limits.h) and n is capped at 512, so the plain
// call costs at most 256 * 512^2 / 2 distance tests (tens of milliseconds)
// and the grid call less.
#include "hxpp.h"
#include "simulate/retry_limits.h"
#include "support/grid.h"

namespace {

constexpr std::int32_t max_points = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  const fuzz::Region reg = fuzz::set_region(d);
  std::int32_t n = d.count(max_points);
  double r = d.real();
  const std::uint8_t simd = d.byte();
  fuzz::Workspace w = fuzz::decode_workspace(d, hxgrid_work, n);
  const std::size_t points = n > 0 ? static_cast<std::size_t>(n) : 0;
  fuzz::Guarded<double> px(n, fuzz::untouched), py(n, fuzz::untouched);
  fuzz::Guarded<double> x(n, fuzz::untouched), y(n, fuzz::untouched);
  const fuzz::Stream stream = fuzz::decode_stream(d);

  const std::size_t limit = 2 * points * static_cast<std::size_t>(hxpp::max_candidates_per_point);
  fuzz::use_simd(simd);
  const fuzz::Record first = fuzz::call([&] { hximmat(&n, px.data(), py.data(), &r); }, limit);
  stream.restart();
  fuzz::use_simd(simd >> 2);
  const fuzz::Record &rec = fuzz::call(
      [&] { hximmat_grid(&n, x.data(), y.data(), &r, w.iwork.data(), &w.liwork, w.dwork.data(), &w.ldwork); },
      limit);
  fuzz::reset_simd();
  const std::vector<double> entry(points, fuzz::untouched);
  fuzz::expect_same_simulation(first, rec, w, reg.usable, px, py, x, y, entry, entry);
  return 0;
}
