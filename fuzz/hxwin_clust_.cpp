// hxwin_clust_: any window and workspace, counts from -2^31 to 256, any
// mean and radius, any ppseeds_. Checks: the window's, the workspace's or
// the area's error before anything is written or drawn (ppseeds_ as it
// was); no host stream call; on success every point inside the window;
// otherwise one of the cluster's own errors.
#include <cstring>

#include "hxpp.h"
#include "support/window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  fuzz::Window w(d);
  fuzz::WindowWork work(d, w, 0);
  const std::int32_t n_in = d.count(256);
  const float mean_in = d.real32(), radius_in = d.real32();
  const std::int32_t state = static_cast<std::int32_t>(d.u32());
  fuzz::Guarded<std::int32_t> n(1, n_in);
  fuzz::Guarded<float> mean(1, mean_in), radius(1, radius_in);
  fuzz::Guarded<double> x(n_in, fuzz::untouched), y(n_in, fuzz::untouched);
  ppseeds_ = state;
  const fuzz::Record &rec = fuzz::call([&] {
    hxwin_clust_(n.data(), x.data(), y.data(), mean.data(), radius.data(), w.gx.data(), w.gy.data(),
                 w.glen.data(), w.gnrings.data(), work.iwork.data(), work.gli.data(),
                 work.dwork.data(), work.gld.data());
  });
  FUZZ_CHECK(x.zones_intact() && y.zones_intact() && n.zones_intact() && mean.zones_intact() &&
                 radius.zones_intact(),
             "wrote outside its arrays");
  FUZZ_CHECK(fuzz::no_stream(rec), "used the host stream");
  if (!fuzz::window_accepted(rec, w, work)) {
    FUZZ_CHECK(ppseeds_ == state, "refused call drew from the built-in generator");
    FUZZ_CHECK(x.all_bits(fuzz::untouched) && y.all_bits(fuzz::untouched), "refused call wrote x, y");
    return 0;
  }
  if (rec.recovered) {
    const bool known = std::strcmp(rec.message, "No parent count fits n: check n and mean") == 0 ||
                       std::strcmp(rec.message, "No offspring inside: check bounds, radius") == 0 ||
                       std::strcmp(rec.message, "No parent inside the window") == 0;
    FUZZ_CHECK(known, "unexpected error text");
    return 0;
  }
  for (std::size_t i = 0; i < x.count(); ++i)
    FUZZ_CHECK(w.inside(x[i], y[i]), "a point outside the window");
  return 0;
}
