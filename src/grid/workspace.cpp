#include "grid/workspace.h"

#include "hxpp.h"
#include "region/region.h"

namespace hxpp::grid {

namespace {

bool sizes(std::int32_t n, std::int64_t per_int, std::int64_t per_double, std::int32_t &ints,
           std::int32_t &doubles) {
  const std::int64_t m = n > 0 ? n : 0;
  const std::int64_t i = per_int * m + 3, d = per_double * m + 2;
  if (i > INT32_MAX || d > INT32_MAX) return false;
  ints = static_cast<std::int32_t>(i);
  doubles = static_cast<std::int32_t>(d);
  return true;
}

void check(bool fits, std::int32_t ints, std::int32_t doubles, std::int32_t liwork,
           std::int32_t ldwork) {
  if (!fits) errmsg("n too large for a grid workspace");
  if (liwork < ints || ldwork < doubles) errmsg("Workspace too small: see hxgrid_work");
}

}  // namespace

bool work_sizes(std::int32_t n, std::int32_t &ints, std::int32_t &doubles) {
  return sizes(n, 3, 2, ints, doubles);
}

bool khat_work_sizes(std::int32_t n, std::int32_t &ints, std::int32_t &doubles) {
  return sizes(n, 2, 18, ints, doubles);
}

void check_workspace(std::int32_t n, std::int32_t liwork, std::int32_t ldwork) {
  std::int32_t ints = 0, doubles = 0;
  const bool fits = work_sizes(n, ints, doubles);
  check(fits, ints, doubles, liwork, ldwork);
}

void check_khat_workspace(std::int32_t n, std::int32_t liwork, std::int32_t ldwork) {
  std::int32_t ints = 0, doubles = 0;
  const bool fits = khat_work_sizes(n, ints, doubles);
  check(fits, ints, doubles, liwork, ldwork);
}

}  // namespace hxpp::grid

namespace {

void report_sizes(bool fits, std::int32_t ints, std::int32_t doubles, int32_t *liwork,
                  int32_t *ldwork) {
  if (!fits) hxpp::errmsg("n too large for a grid workspace");
  *liwork = ints;
  *ldwork = doubles;
}

}  // namespace

extern "C" void hxgrid_work(const int32_t *n, int32_t *liwork, int32_t *ldwork) {
  std::int32_t ints = 0, doubles = 0;
  const bool fits = hxpp::grid::work_sizes(*n, ints, doubles);
  report_sizes(fits, ints, doubles, liwork, ldwork);
}

extern "C" void hxkhat_grid_work(const int32_t *n, int32_t *liwork, int32_t *ldwork) {
  std::int32_t ints = 0, doubles = 0;
  const bool fits = hxpp::grid::khat_work_sizes(*n, ints, doubles);
  report_sizes(fits, ints, doubles, liwork, ldwork);
}
