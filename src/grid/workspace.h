// Workspace of the grid variants: sizes, the check, and its layout.
#ifndef HXPP_GRID_WORKSPACE_H
#define HXPP_GRID_WORKSPACE_H

#include <cstdint>

#include "core/core.h"

namespace hxpp::grid {

// Ints and doubles the variants need for n points: 3 n + 3 and 2 n + 2,
// n < 0 as 0; false when they do not fit in 32 bits.
bool work_sizes(std::int32_t n, std::int32_t &ints, std::int32_t &doubles);

inline constexpr char too_large[] = "n too large for a grid workspace";
inline constexpr char too_small[] = "Workspace too small: see hxgrid_work";

// An error unless liwork and ldwork are at least the sizes for n points.
core::Status check_workspace(std::int32_t n, std::int32_t liwork, std::int32_t ldwork);

// The same for the K-function variant: 2 n + 3 ints and 18 n + 2 doubles
// (each point kept in the lists of the 9 cells about its own).
bool khat_work_sizes(std::int32_t n, std::int32_t &ints, std::int32_t &doubles);
core::Status check_khat_workspace(std::int32_t n, std::int32_t liwork, std::int32_t ldwork);

// Most cells a grid for n points may have: n + 1 (at least 1; 2^31 - 1 at
// most), so that the per-cell arrays fit in the workspace beside the
// per-point ones.
inline std::int32_t max_cells(std::int32_t n) {
  return n > 0 ? (n < INT32_MAX ? n + 1 : n) : 1;
}

}  // namespace hxpp::grid

#endif
