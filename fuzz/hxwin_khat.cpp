// hxwin_khat: any window and workspace, counts from -2^31 to 128 points
// and 512 bins, any rmax, points anywhere about the window's box. Checks:
// the window's, the workspace's or the area's error, then the rmax error and
// that of a box whose squared diagonal overflows,
// before anything is written; on success nbins in [0, k], the entries past
// it 0, L-hat never decreasing over the bins used; inputs unchanged, no
// stream call.
#include <cmath>
#include <cstring>

#include "hxpp.h"
#include "support/args.h"
#include "support/window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  fuzz::Window w(d);
  const fuzz::KhatArgs a = fuzz::decode_khat_args(d, 128, 512);
  fuzz::WindowWork work(d, w, a.n);
  const fuzz::Pattern p = fuzz::decode_window_pattern(d, a.n, w);
  fuzz::Guarded<double> x(p.x), y(p.y), rmax(1, a.rmax), lhat(a.k, fuzz::untouched);
  fuzz::Guarded<double> dmin(1, fuzz::untouched), maxdev(1, fuzz::untouched);
  fuzz::Guarded<std::int32_t> n(1, a.n), nbins(1, a.k);
  const fuzz::Record &rec = fuzz::call([&] {
    hxwin_khat(x.data(), y.data(), n.data(), nbins.data(), lhat.data(), dmin.data(), maxdev.data(),
               rmax.data(), w.gx.data(), w.gy.data(), w.glen.data(), w.gnrings.data(),
               work.iwork.data(), work.gli.data(), work.dwork.data(), work.gld.data());
  });
  FUZZ_CHECK(x.zones_intact() && y.zones_intact() && rmax.zones_intact() && lhat.zones_intact() &&
                 dmin.zones_intact() && maxdev.zones_intact() && n.zones_intact() &&
                 nbins.zones_intact(),
             "wrote outside its arrays");
  FUZZ_CHECK(x.same_bits(p.x) && y.same_bits(p.y) && n[0] == a.n && rmax.same_bits({a.rmax}),
             "changed an input");
  FUZZ_CHECK(fuzz::no_stream(rec), "used the host stream");
  const bool accepted = fuzz::window_accepted(rec, w, work);
  // A box whose squared diagonal overflows is refused after rmax.
  const bool too_large = !std::isfinite(w.diagonal2());
  if (!accepted || !(a.rmax > 0.0) || too_large) {
    if (accepted)
      FUZZ_CHECK(std::strcmp(rec.message, a.rmax > 0.0 ? "Window too large for L-hat: rescale it"
                                                       : "Distance limit rmax must be positive") == 0,
                 "rmax or a too large window not refused");
    FUZZ_CHECK(nbins[0] == a.k && lhat.all_bits(fuzz::untouched), "refused call wrote outputs");
    return 0;
  }
  FUZZ_CHECK(!rec.recovered, "unexpected error");
  const std::int32_t m = nbins[0];
  FUZZ_CHECK(a.k <= 0 ? m <= 0 : m >= 0 && m <= a.k, "bins used outside [0, k]");
  for (std::int32_t b = m > 0 ? m : 0; b < a.k; ++b) FUZZ_CHECK(lhat[b] == 0.0, "unused bin not 0");
  for (std::int32_t b = 1; b < m; ++b)
    FUZZ_CHECK(!(lhat[b] < lhat[b - 1]), "L-hat decreased");
  return 0;
}
