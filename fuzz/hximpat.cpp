// hximpat: any region, counts from -2^31 to 32 (and, for the step-count
// refusal, counts whose 40 n or 4 n leaves 32 bits, with no arrays), any
// starting pattern, c, r and longrun, any stream script. Checks:
// - c >= 1: the call is hxpdata's: one bracket of exactly 2n draws, points
//   u * width + lower bound; r and longrun are not read (they are passed as
//   addresses of guard zones);
// - c < 1 or NaN: one closed bracket; each of the 40 n (longrun > 0) or 4 n
//   steps takes one slot draw and three per proposal, at most
//   max_proposals_per_step proposals; n = 1 takes exactly 4 draws a step;
//   points 1 .. n-1 of the result are points of the start or proposals;
// - a count beyond the step range is refused before the stream is touched
//   and without reading the arrays;
// - after "Too many rejected proposals in one step" the bracket is closed,
//   and a call given up in its first step leaves the starting pattern;
// - with no usable region nothing is written and the stream is untouched.
//
// Scaling: the fuzz build compiles the library with the proposal bound cut
// to 256 (src/simulate/retry_limits.h), and n is capped at 32, so that a call
// costs at most 40 * 32 steps * 256 proposals * 31 tests (about ten
// milliseconds) and a hard core with no room gives up within microseconds.
#include <cstring>

#include "hxpp.h"
#include "simulate/retry_limits.h"
#include "support/harness.h"
#include "support/args.h"

namespace {

constexpr std::int32_t max_points = 32;

using Args = fuzz::StraussArgs;

// c >= 1: the uniform pattern of hxpdata, and neither r nor longrun read.
void check_uniform(const fuzz::Region &reg, Args a, fuzz::Guarded<double> &x,
                   fuzz::Guarded<double> &y) {
  const std::size_t points = a.n > 0 ? static_cast<std::size_t>(a.n) : 0;
  fuzz::Guarded<double> r(0, 0.0);
  fuzz::Guarded<std::int32_t> longrun(0, 0);
  const fuzz::Record &rec = fuzz::call(
      [&] { hximpat(&a.n, x.data(), y.data(), &a.c, r.data(), longrun.data()); }, 2 * points,
      2 * points);
  FUZZ_CHECK(x.zones_intact() && y.zones_intact(), "wrote outside x or y");
  FUZZ_CHECK(!rec.recovered && fuzz::one_closed_bracket(rec) && rec.draws == 2 * points,
             "c >= 1 is not one bracket of 2n draws");
  for (std::size_t i = 0; i < points; ++i)
    FUZZ_CHECK(fuzz::same_bits(x[i], rec.drawn[2 * i] * reg.wx() + reg.xl) &&
                   fuzz::same_bits(y[i], rec.drawn[2 * i + 1] * reg.wy() + reg.yl),
               "c >= 1: point is not draw * width + lower bound");
}

// (px, py) is a point of the starting pattern.
bool from_start(double px, double py, const std::vector<double> &x0, const std::vector<double> &y0) {
  for (std::size_t j = 0; j < x0.size(); ++j)
    if (fuzz::same_bits(px, x0[j]) && fuzz::same_bits(py, y0[j])) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  const fuzz::Region reg = fuzz::set_region(d);
  Args a = fuzz::decode_strauss_args(d, max_points);
  const std::int32_t len = a.oversized ? 0 : a.n;
  const fuzz::Pattern start = fuzz::decode_pattern(d, len, reg);
  const std::vector<double> &x0 = start.x, &y0 = start.y;
  fuzz::Guarded<double> x(x0), y(y0);
  fuzz::set_stream_from(d);

  if (reg.usable && 1.0 <= a.c) {
    if (!a.oversized) check_uniform(reg, a, x, y);
    return 0;
  }
  const std::size_t points = len > 0 ? static_cast<std::size_t>(len) : 0;
  const std::size_t steps = points * (a.longrun > 0 ? 40 : 4);
  const std::size_t per_step = 1 + 3 * static_cast<std::size_t>(hxpp::max_proposals_per_step);
  const fuzz::Record &rec = fuzz::call(
      [&] { hximpat(&a.n, x.data(), y.data(), &a.c, &a.r, &a.longrun); }, steps * per_step,
      steps * per_step < 1024 ? steps * per_step : 1024);
  FUZZ_CHECK(x.zones_intact() && y.zones_intact(), "wrote outside x or y");
  if (!reg.usable) {
    fuzz::expect_region_error(rec);
    FUZZ_CHECK(x.same_bits(x0) && y.same_bits(y0), "refused call wrote its outputs");
    return 0;
  }
  if (a.oversized) {
    FUZZ_CHECK(rec.recovered && fuzz::no_stream(rec), "step count beyond 32 bits not refused first");
    FUZZ_CHECK(std::strcmp(rec.message, "n too large: step count above 2147483647") == 0,
               "unexpected error text");
    return 0;
  }
  FUZZ_CHECK(fuzz::one_closed_bracket(rec), "stream bracket not one closed pair");
  if (rec.recovered) {
    FUZZ_CHECK(std::strcmp(rec.message, "Too many rejected proposals in one step") == 0,
               "unexpected error text");
    const std::size_t one_step = 1 + 3 * static_cast<std::size_t>(hxpp::max_proposals_per_step);
    FUZZ_CHECK(rec.draws >= one_step, "gave up before its proposal bound");
    // Given up in the first step: the pattern is the starting one again.
    if (rec.draws == one_step) FUZZ_CHECK(x.same_bits(x0) && y.same_bits(y0), "gave up, yet changed the pattern");
    return 0;
  }
  FUZZ_CHECK(rec.draws >= 4 * steps && (rec.draws - steps) % 3 == 0,
             "not one slot draw and three per proposal");
  if (points == 1) FUZZ_CHECK(rec.draws == 4 * steps, "n = 1 took other than four draws a step");
  // Points 1 .. n-1 were moved there from slot 0: a starting point or an
  // accepted proposal, never anything else.
  for (std::size_t i = 1; i < points; ++i) {
    if (from_start(x[i], y[i], x0, y0)) continue;
    bool proposed = false;
    for (std::size_t k = 0; k + 1 < rec.drawn.size() && !proposed; ++k)
      proposed = fuzz::same_bits(x[i], rec.drawn[k] * reg.wx() + reg.xl) &&
                 fuzz::same_bits(y[i], rec.drawn[k + 1] * reg.wy() + reg.yl);
    FUZZ_CHECK(proposed || rec.drawn.size() < rec.draws, "a point neither started nor proposed");
  }
  return 0;
}
