// hxwin_shape: any window and a workspace of the size asked for or short.
// Checks: the window's, the workspace's or the area's error before *area
// and bounds are written; otherwise a positive, finite area within the box
// of the vertices, and that box.
#include <algorithm>
#include <cmath>

#include "hxpp.h"
#include "support/window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  fuzz::Window w(d);
  fuzz::WindowWork work(d, w, 0);
  fuzz::Guarded<double> area(1, fuzz::untouched), bounds(4, fuzz::untouched);
  const fuzz::Record &rec = fuzz::call([&] {
    hxwin_shape(w.gx.data(), w.gy.data(), w.glen.data(), w.gnrings.data(), area.data(),
                bounds.data(), work.iwork.data(), work.gli.data(), work.dwork.data(),
                work.gld.data());
  });
  FUZZ_CHECK(area.zones_intact() && bounds.zones_intact(), "wrote outside its cells");
  if (!fuzz::window_accepted(rec, w, work)) {
    FUZZ_CHECK(area.all_bits(fuzz::untouched) && bounds.all_bits(fuzz::untouched),
               "refused call wrote its outputs");
    return 0;
  }
  FUZZ_CHECK(!rec.recovered, "unexpected error");
  FUZZ_CHECK(area[0] > 0.0, "accepted a window without area");
  // The vertices of the rings counted, which may be fewer than given.
  std::size_t used = 0;
  for (std::int32_t k = 0; k < w.rings.nrings; ++k) used += static_cast<std::size_t>(w.rings.len[k]);
  const auto x = w.rings.x.begin(), y = w.rings.y.begin();
  FUZZ_CHECK(bounds[0] == *std::min_element(x, x + used) && bounds[1] == *std::max_element(x, x + used) &&
                 bounds[2] == *std::min_element(y, y + used) && bounds[3] == *std::max_element(y, y + used),
             "bounds are not the box of the vertices");
  const double box_area = (bounds[1] - bounds[0]) * (bounds[3] - bounds[2]);
  FUZZ_CHECK(std::isfinite(area[0]) && area[0] <= box_area * (1 + 1e-9),
             "accepted an area that overflows or exceeds the box");
  return 0;
}
