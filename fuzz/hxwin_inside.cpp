// hxwin_inside: any window and workspace, up to 256 points anywhere about
// the window's box. Checks: on acceptance, every answer is the parity of
// W_point_in_polygon over the rings; otherwise the error before inside is
// written; x and y unchanged.
#include "hxpp.h"
#include "support/window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  fuzz::Window w(d);
  fuzz::WindowWork work(d, w, 0);
  const std::int32_t n_in = d.count(256);
  const fuzz::Pattern p = fuzz::decode_window_pattern(d, n_in, w);
  fuzz::Guarded<double> x(p.x), y(p.y);
  fuzz::Guarded<std::int32_t> n(1, n_in), inside(n_in, -1);
  const fuzz::Record &rec = fuzz::call([&] {
    hxwin_inside(x.data(), y.data(), n.data(), inside.data(), w.gx.data(), w.gy.data(),
                 w.glen.data(), w.gnrings.data(), work.iwork.data(), work.gli.data(),
                 work.dwork.data(), work.gld.data());
  });
  FUZZ_CHECK(x.zones_intact() && y.zones_intact() && n.zones_intact() && inside.zones_intact(),
             "wrote outside its arrays");
  FUZZ_CHECK(x.same_bits(p.x) && y.same_bits(p.y) && n[0] == n_in, "changed an input");
  if (!fuzz::window_accepted(rec, w, work)) {
    FUZZ_CHECK(inside.all_bits(-1), "refused call wrote inside");
    return 0;
  }
  FUZZ_CHECK(!rec.recovered, "unexpected error");
  for (std::size_t i = 0; i < inside.count(); ++i)
    FUZZ_CHECK(inside[i] == (w.inside(p.x[i], p.y[i]) ? 1 : 0), "inside differs from the rings' parity");
  return 0;
}
