// The core entry point of the threaded window L-hat, apart from entry.cpp
// so that the plug-in's routines pull in no threads.
#include <new>

#include "core/window_core.h"
#include "window/lhat.h"
#include "window/window.h"

namespace hxpp::core {

Status window_khat_threaded(const WindowRings &w, const double *x, const double *y,
                            std::int32_t n, std::int32_t &nbins, double *lhat, double &dmin,
                            double &maxdev, double rmax, unsigned threads) {
  WindowBuffers buffers;
  try {
    if (Status s = buffers.reserve(w, 0); !s) return s;
  } catch (const std::bad_alloc &) {
    return Status::error("Not enough memory for the estimate");
  }
  window::Window win;
  if (Status s = win.build(w, buffers.iwork.data(), buffers.dwork.data()); !s) return s;
  return window::khat_threaded(win, x, y, n, nbins, lhat, dmin, maxdev, rmax, threads);
}

}  // namespace hxpp::core
