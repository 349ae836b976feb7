/*
 * Turns fuzz input into the surroundings of a grid call and checks how that call ended.
 * decode_workspace asks the sizing routine first, then keeps, raises or cuts its answer, and the
 * enough flag it stores helps decide which outcome expect_same_simulation demands: the plain
 * routine's result, or a refusal that left everything as it was. The two calls compared there must
 * run on the same host stream, which Stream::restart replays. check_sizing stands apart and tests
 * a sizing routine against its formula.
 */
#include "grid.h"

#include <cstdlib>
#include <cstring>

namespace fuzz {
namespace {

// A size short of `need` by `by`, saturating at INT32_MIN.
std::int32_t short_of(std::int32_t need, std::int32_t by) {
  const std::int64_t v = std::int64_t{need} - by;
  return v < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(v);
}

}  // namespace

bool Workspace::untouched() const {
  return zones_intact() && iwork.all_bits(ifill) && dwork.all_bits(dfill);
}

Workspace decode_workspace(Decoder &d, SizingRoutine sizing, std::int32_t n) {
  // Neither start value passes the check for sizes of at least 1, so a routine that leaves a cell
  // unwritten is caught.
  std::int32_t li = -7, ld = -7;
  const Record &r = call([&] { sizing(&n, &li, &ld); });
  FUZZ_CHECK(!r.recovered && no_stream(r), "sizing routine refused a small n or used the stream");
  FUZZ_CHECK(li >= 1 && ld >= 1, "sizing routine gave a size below 1");
  const std::uint8_t mode = d.byte();
  std::int32_t liwork = li, ldwork = ld;
  if (mode < 0xa0) {
    // Two bits each give a surplus of 0 to 3: mode 0x0d adds 1 to liwork and 3 to ldwork.
    liwork += mode % 4;
    ldwork += mode / 4 % 4;
  } else {
    const std::int32_t by = mode & 0x10 ? 1 + d.u16() : 1;
    // At least one size ends up short: 0xa0 cuts only liwork by 1, 0xc0 only ldwork, 0xe0 both.
    if (mode & 0x20) liwork = short_of(li, by);
    if (mode & 0x40 || !(mode & 0x20)) ldwork = short_of(ld, by);
  }
  const std::int32_t ifill = static_cast<std::int32_t>(d.u32());
  const double dfill = d.real();
  // The arrays get the sizes passed, not the sizes asked for, so a variant that goes by its own
  // formula despite a short size runs into the back zone.
  return Workspace{liwork, ldwork, liwork >= li && ldwork >= ld, ifill, dfill,
                   Guarded<std::int32_t>(liwork, ifill), Guarded<double>(ldwork, dfill)};
}

void expect_workspace_refused(const Record &r, const Workspace &w) {
  FUZZ_CHECK(r.recovered, "a short workspace was not refused");
  FUZZ_CHECK(std::strcmp(r.message, workspace_too_small) == 0, "unexpected error text");
  FUZZ_CHECK(no_stream(r), "workspace refused after the stream was touched");
  FUZZ_CHECK(w.untouched(), "refused call wrote into its workspace");
}

Stream decode_stream(Decoder &d) {
  const auto seed = static_cast<std::int32_t>(d.u32());
  // Stream keeps only the pointer, so the input bytes must outlive it; decode everything else
  // first, as the script is all that is left.
  Stream s{d.rest(), d.remaining(), seed};
  s.restart();
  return s;
}

void use_simd(std::uint8_t choice) {
  static const char *const names[] = {"scalar", "sse2", "avx2"};
  if (choice % 4 == 3)
    unsetenv("HXPP_SIMD");
  else
    setenv("HXPP_SIMD", names[choice % 4], 1);
}

void reset_simd() { unsetenv("HXPP_SIMD"); }

void expect_same_simulation(const Record &plain, const Record &grid, const Workspace &w,
                            bool usable, const Guarded<double> &px, const Guarded<double> &py,
                            const Guarded<double> &x, const Guarded<double> &y,
                            const std::vector<double> &x0, const std::vector<double> &y0) {
  FUZZ_CHECK(x.zones_intact() && y.zones_intact() && w.zones_intact(), "wrote outside its arrays");
  // A region error outranks a short workspace: with usable false the plain routine's course is
  // owed even when enough is false.
  if (w.enough || !usable) {
    FUZZ_CHECK(same_course(plain, grid), "error or draws differ from the plain routine's");
    FUZZ_CHECK(same_array(x, px) && same_array(y, py), "pattern differs from the plain routine's");
    FUZZ_CHECK(usable || w.untouched(), "refused call wrote into its workspace");
    return;
  }
  expect_workspace_refused(grid, w);
  FUZZ_CHECK(x.same_bits(x0) && y.same_bits(y0), "refused call wrote x or y");
}

bool same_course(const Record &a, const Record &b) {
  return a.recovered == b.recovered && std::strcmp(a.message, b.message) == 0 &&
         a.draws == b.draws && a.brackets == b.brackets && a.open == b.open &&
         a.draws_at_recover == b.draws_at_recover && a.open_at_recover == b.open_at_recover;
}

}  // namespace fuzz

namespace fuzz {

void check_sizing(Decoder &d, SizingRoutine sizing, const SizingRule &rule) {
  const std::int32_t n_in = d.byte() < 0x80 ? d.count(4096) : static_cast<std::int32_t>(d.u32());
  constexpr std::int32_t unset = -0x5a5a5a5b;
  Guarded<std::int32_t> n(1, n_in), liwork(1, unset), ldwork(1, unset);
  const Record &r = call([&] { sizing(n.data(), liwork.data(), ldwork.data()); });
  FUZZ_CHECK(n.zones_intact() && liwork.zones_intact() && ldwork.zones_intact(),
             "wrote outside its cells");
  FUZZ_CHECK(n[0] == n_in, "changed n");
  FUZZ_CHECK(no_stream(r), "used the host stream");
  // A negative n counts as no points, leaving just the extras.
  const std::int64_t points = n_in > 0 ? n_in : 0;
  // With 2 ints per point and 10 extra, n = 2^30 gives 2147483658, past INT32_MAX, so a refusal is
  // expected; 32-bit arithmetic would overflow here too.
  const std::int64_t li = rule.ints_per_point * points + rule.ints_extra;
  const std::int64_t ld = rule.doubles_per_point * points + rule.doubles_extra;
  const bool fits = li <= INT32_MAX && ld <= INT32_MAX;
  FUZZ_CHECK(r.recovered == !fits, "refused sizes that fit or accepted sizes that do not");
  if (!fits) {
    FUZZ_CHECK(std::strcmp(r.message, "n too large for a grid workspace") == 0,
               "unexpected error text");
    FUZZ_CHECK(liwork[0] == unset && ldwork[0] == unset, "refused call wrote a size");
    return;
  }
  FUZZ_CHECK(liwork[0] == li && ldwork[0] == ld, "sizes other than the documented ones");
}

}  // namespace fuzz
