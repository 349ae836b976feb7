// hxwin_plike: any window and workspace, counts from -2^31 to 64 points and
// grid sides up to 24, any c, r and target, points about the window's box.
// Checks: the window's, the workspace's or the area's error, then the grid
// side's or the no-location error, before *res is written; inputs
// unchanged; no host stream call. With target 0 and c in [0, 1] the score
// is NaN or a weighted mean count within [0, n].
#include <cmath>
#include <cstring>

#include "hxpp.h"
#include "support/args.h"
#include "support/window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  fuzz::Window w(d);
  fuzz::WindowWork work(d, w, 0);
  const fuzz::PlikeArgs a = fuzz::decode_plike_args(d, 64, 24);
  const fuzz::Pattern p = fuzz::decode_window_pattern(d, a.n, w);
  fuzz::Guarded<double> x(p.x), y(p.y), c(1, a.c), r(1, a.r), target(1, a.target);
  fuzz::Guarded<std::int32_t> n(1, a.n), ng(1, a.ng);
  fuzz::Guarded<double> res(1, fuzz::untouched);
  const fuzz::Record &rec = fuzz::call([&] {
    hxwin_plike(x.data(), y.data(), n.data(), c.data(), r.data(), ng.data(), target.data(),
                res.data(), w.gx.data(), w.gy.data(), w.glen.data(), w.gnrings.data(),
                work.iwork.data(), work.gli.data(), work.dwork.data(), work.gld.data());
  });
  FUZZ_CHECK(x.zones_intact() && y.zones_intact() && c.zones_intact() && r.zones_intact() &&
                 target.zones_intact() && n.zones_intact() && ng.zones_intact() && res.zones_intact(),
             "wrote outside its arrays");
  FUZZ_CHECK(x.same_bits(p.x) && y.same_bits(p.y) && c.same_bits({a.c}) && r.same_bits({a.r}) &&
                 target.same_bits({a.target}) && n[0] == a.n && ng[0] == a.ng,
             "changed an input");
  FUZZ_CHECK(fuzz::no_stream(rec), "used the host stream");
  if (!fuzz::window_accepted(rec, w, work) || rec.recovered) {
    if (rec.recovered && work.enough && work.asked.window_ok && !fuzz::shape_refused(rec.message))
      FUZZ_CHECK(std::strcmp(rec.message, a.ng < 2 ? "Grid size ng must be at least 2"
                                                   : "No grid location r inside the window") == 0,
                 "unexpected error text");
    FUZZ_CHECK(res.all_bits(fuzz::untouched), "refused call wrote *res");
    return 0;
  }
  FUZZ_CHECK(a.ng >= 2, "accepted a grid side below 2");
  const double score = res[0];
  if (a.zero_target && a.c >= 0.0 && a.c <= 1.0 && !std::isnan(score)) {
    const double most = a.n > 0 ? a.n * (1.0 + 1e-12) : 0.0;
    FUZZ_CHECK(score >= 0.0 && score <= most, "weighted mean count outside [0, n]");
  }
  return 0;
}
