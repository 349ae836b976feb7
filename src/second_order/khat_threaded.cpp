// The K-function estimate on several threads.
#include <new>
#include <vector>

#include "core/core.h"
#include "grid/workspace.h"

namespace hxpp::core {

Status khat_rect_threaded(const Region &region, const double *x, const double *y,
                          std::int32_t n, std::int32_t &nbins, double *lhat, double &dmin,
                          double &maxdev, double rmax, bool grid, unsigned) {
  if (!grid) return khat_rect(region, x, y, n, nbins, lhat, dmin, maxdev, rmax);
  std::int32_t li = 0, ld = 0;
  if (!grid::khat_work_sizes(n, li, ld)) return Status::error(grid::too_large);
  std::vector<std::int32_t> iw;
  std::vector<double> dw;
  try {
    iw.resize(li);
    dw.resize(ld);
  } catch (const std::bad_alloc &) {
    return Status::error("Not enough memory for the estimate");
  }
  return khat_rect_grid(region, x, y, n, nbins, lhat, dmin, maxdev, rmax,
                        GridWork{iw.data(), li, dw.data(), ld});
}

}  // namespace hxpp::core
