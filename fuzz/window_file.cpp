// window_file: any bytes as a window file of the command-line tool (GeoJSON
// or a CSV of vertices). Checks: refused with one line of printable text
// naming the file, or a window with a positive, finite area inside its box.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/failure.h"
#include "cli/window_input.h"

#define FUZZ_CHECK(cond, what)                         \
  do {                                                 \
    if (!(cond)) {                                     \
      std::fprintf(stderr, "window_file: %s\n", what); \
      std::abort();                                    \
    }                                                  \
  } while (0)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  try {
    const auto w = hxcli::read_window_text(text, "w.geojson");
    FUZZ_CHECK(w->area > 0 && std::isfinite(w->area), "accepted a window without a finite area");
    const auto &b = w->box;
    FUZZ_CHECK(b.xl <= b.xu && b.yl <= b.yu, "box out of order");
    FUZZ_CHECK(w->area <= (b.xu - b.xl) * (b.yu - b.yl) * (1 + 1e-9), "area beyond the box");
  } catch (const hxcli::Failure &e) {
    const std::string m = e.what();
    FUZZ_CHECK(m.rfind("w.geojson", 0) == 0, "message does not name the file");
    FUZZ_CHECK(hxcli::printable(m) == m, "message holds control characters");
  }
  return 0;
}
