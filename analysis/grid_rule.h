// When the grid variants of the quadratic routines are used instead of the
// plain ones. Both give the same results, draws and errors, bit for bit;
// only the time differs.
//
// Measured (AVX2, uniform points in the unit square, grid time over plain
// time, workspace allocation included): the K-function, inhibition and
// Strauss variants take 1.4-2.6 times as long below 300 points, 0.4-0.65 at
// 1,000 points and 0.07-0.2 at 10,000 with distances up to 0.03 of the side;
// at a tenth of the side 0.5-0.6 from 1,000 points on, at a fifth 0.9-1.05,
// at a quarter and beyond about 1. The score's plain routine already skips
// far grid columns: its variant is slower below 3,000 points, 0.3-0.7 at
// 3,000-10,000 points with a 100 x 100 grid, but 0.8-1.2 with 20 x 20.
#ifndef HXPP_ANALYSIS_GRID_RULE_H
#define HXPP_ANALYSIS_GRID_RULE_H

#include <cstdint>

namespace hxpp::analysis {

constexpr std::int64_t grid_min_points = 1000;
constexpr std::int64_t grid_min_points_score = 3000;
constexpr std::int32_t grid_min_ng = 50;
constexpr double grid_max_reach = 0.125;  // interaction distance / shorter side

// True when the grid variant pays for n points, an interaction distance
// reach (rmax or r) and a region whose shorter side is side; ng is the
// score's grid size, 0 for the other routines.
constexpr bool grid_pays(std::int64_t n, double reach, double side, std::int32_t ng = 0) {
  if (ng > 0 && (n < grid_min_points_score || ng < grid_min_ng)) return false;
  return n >= grid_min_points && reach > 0 && reach <= grid_max_reach * side;
}

}  // namespace hxpp::analysis

#endif
