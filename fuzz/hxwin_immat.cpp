// hxwin_pdata, hxwin_immat and hxwin_impat share this target's checks in
// support/window_simulation.cpp; this one runs sequential inhibition.
#include "support/window_simulation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  return fuzz::window_simulation(data, size, fuzz::WindowModel::inhibition);
}
