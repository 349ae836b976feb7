/*
 * Works out how many ints and doubles a grid workspace for n points takes, and either reports the
 * sizes or checks a caller's lengths against them. Both paths go through the same size functions,
 * so lengths taken from a report pass the check for the same n.
 */
#include "grid/workspace.h"

namespace hxpp::grid {

namespace {

bool sizes(std::int32_t n, std::int64_t per_int, std::int64_t per_double, std::int32_t &ints,
           std::int32_t &doubles) {
  const std::int64_t m = n > 0 ? n : 0;
  // Formed in 64 bits, so the products cannot wrap before the test against INT32_MAX. With 3 ints
  // a point the largest n that fits is 715827881.
  const std::int64_t i = per_int * m + 3, d = per_double * m + 2;
  if (i > INT32_MAX || d > INT32_MAX) return false;
  ints = static_cast<std::int32_t>(i);
  doubles = static_cast<std::int32_t>(d);
  return true;
}

core::Status check(bool fits, std::int32_t ints, std::int32_t doubles, std::int32_t liwork,
                   std::int32_t ldwork) {
  // Tested first, since ints and doubles are still 0 when the sizes do not fit and any length of 0
  // or more would pass.
  if (!fits) return core::Status::error(too_large);
  if (liwork < ints || ldwork < doubles) return core::Status::error(too_small);
  return {};
}

using Sizes = bool(std::int32_t, std::int32_t &, std::int32_t &);

core::Status check_with(Sizes *sizes_of, std::int32_t n, std::int32_t liwork,
                        std::int32_t ldwork) {
  std::int32_t ints = 0, doubles = 0;
  const bool fits = sizes_of(n, ints, doubles);
  return check(fits, ints, doubles, liwork, ldwork);
}

// The sizes written out, or nothing written when they do not fit.
core::Status report_with(Sizes *sizes_of, std::int32_t n, std::int32_t &liwork,
                         std::int32_t &ldwork) {
  // Locals take the sizes so that the caller's variables stay untouched on an error.
  std::int32_t ints = 0, doubles = 0;
  if (!sizes_of(n, ints, doubles)) return core::Status::error(too_large);
  liwork = ints;
  ldwork = doubles;
  return {};
}

}  // namespace

// With up to n + 1 cells, the linked lists use n + 2 heads and 2 n links, 3 n + 2 ints in all,
// within the 3 n + 3.
bool work_sizes(std::int32_t n, std::int32_t &ints, std::int32_t &doubles) {
  return sizes(n, 3, 2, ints, doubles);
}

// Here the doubles set the limit: 18 n + 2 fits up to n = 119304646.
bool khat_work_sizes(std::int32_t n, std::int32_t &ints, std::int32_t &doubles) {
  return sizes(n, 2, 18, ints, doubles);
}

core::Status check_workspace(std::int32_t n, std::int32_t liwork, std::int32_t ldwork) {
  return check_with(work_sizes, n, liwork, ldwork);
}

core::Status check_khat_workspace(std::int32_t n, std::int32_t liwork, std::int32_t ldwork) {
  return check_with(khat_work_sizes, n, liwork, ldwork);
}

}  // namespace hxpp::grid

namespace hxpp::core {

Status grid_work(std::int32_t n, std::int32_t &liwork, std::int32_t &ldwork) {
  return grid::report_with(grid::work_sizes, n, liwork, ldwork);
}

Status khat_grid_work(std::int32_t n, std::int32_t &liwork, std::int32_t &ldwork) {
  return grid::report_with(grid::khat_work_sizes, n, liwork, ldwork);
}

}  // namespace hxpp::core
