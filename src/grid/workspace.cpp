#include "grid/workspace.h"

#include "hxpp.h"
#include "region/region.h"

namespace hxpp::grid {

bool work_sizes(std::int32_t n, std::int32_t &ints, std::int32_t &doubles) {
  const std::int64_t m = n > 0 ? n : 0;
  const std::int64_t i = 3 * m + 3, d = 2 * m + 2;
  if (i > INT32_MAX) return false;
  ints = static_cast<std::int32_t>(i);
  doubles = static_cast<std::int32_t>(d);
  return true;
}

void check_workspace(std::int32_t n, std::int32_t liwork, std::int32_t ldwork) {
  std::int32_t ints = 0, doubles = 0;
  if (!work_sizes(n, ints, doubles)) errmsg("n too large for a grid workspace");
  if (liwork < ints || ldwork < doubles) errmsg("Workspace too small: see hxgrid_work");
}

}  // namespace hxpp::grid

extern "C" void hxgrid_work(const int32_t *n, int32_t *liwork, int32_t *ldwork) {
  std::int32_t ints = 0, doubles = 0;
  if (!hxpp::grid::work_sizes(*n, ints, doubles)) hxpp::errmsg("n too large for a grid workspace");
  *liwork = ints;
  *ldwork = doubles;
}
