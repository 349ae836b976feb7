// hxwin_work: any window (see support/window.h), any n from -2^31 to 2^16.
// Checks (in support/window.cpp): no stream call, nothing written but the
// two sizes, both written when the rings are accepted and neither when they
// are refused; the sizes for n points are at least those for fewer.
#include "hxpp.h"
#include "support/window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  fuzz::Window w(d);
  const std::int32_t n = d.count(65536);
  const fuzz::WorkSizes s = fuzz::ask_sizes(w, n), none = fuzz::ask_sizes(w, 0);
  FUZZ_CHECK(s.window_ok == none.window_ok, "the rings' verdict depends on n");
  if (s.window_ok && n > 0)
    FUZZ_CHECK(s.liwork >= none.liwork && s.ldwork >= none.ldwork, "sizes shrink with n");
  return 0;
}
