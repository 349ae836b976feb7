/*
 * Keeps a changing set of points in doubly linked lists threaded through one int array, so
 * unlinking a point takes no walk along its list. Coordinates pick the list through list_of, and
 * both queries walk the lists through visit. Only insert first sets a point's next and prev
 * entries, so a point must be inserted before it is removed.
 */
#include "grid/cell_lists.h"

#include <cmath>

#include "grid/workspace.h"

namespace hxpp::grid {

// A region with its bounds swapped still gives lo <= hi, which cell_of's inside test needs.
CellGrid region_grid(const core::Region &g, double reach, std::int32_t n) {
  return make_grid(std::fmin(g.xl, g.xu), std::fmax(g.xl, g.xu), std::fmin(g.yl, g.yu),
                   std::fmax(g.yl, g.yu), reach, max_cells(n));
}

CellLists::CellLists(const CellGrid &g, std::int32_t *iwork, std::int32_t n)
    : grid_(g), outside_(g.cells()), head_(iwork), next_(iwork + g.cells() + 1),
      prev_(next_ + (n > 0 ? n : 0)) {
  for (std::int32_t c = 0; c <= outside_; ++c) head_[c] = -1;
}

std::int32_t CellLists::list_of(double x, double y) const {
  const std::int32_t c = grid_.cell_of(x, y);
  return c < 0 ? outside_ : c;
}

void CellLists::insert(std::int32_t k, double x, double y) {
  const std::int32_t c = list_of(x, y);
  next_[k] = head_[c];
  prev_[k] = -1;
  if (head_[c] >= 0) prev_[head_[c]] = k;
  head_[c] = k;
}

void CellLists::remove(std::int32_t k, double x, double y) {
  // Only a list's first point, whose prev is -1, uses its coordinates here, to find the head to
  // move on.
  if (prev_[k] >= 0)
    next_[prev_[k]] = next_[k];
  else
    head_[list_of(x, y)] = next_[k];
  if (next_[k] >= 0) prev_[next_[k]] = prev_[k];
}

bool CellLists::holds(std::int32_t k, double x, double y) const {
  for (std::int32_t j = head_[list_of(x, y)]; j >= 0; j = next_[j])
    if (j == k) return true;
  return false;
}

bool CellLists::any_close(double px, double py, double rr, const double *x,
                          const double *y) const {
  return until_close(px, py, rr, x, y, [](std::int32_t) { return true; });
}

std::int32_t CellLists::count_close(double px, double py, double rr, const double *x,
                                    const double *y) const {
  std::int32_t t = 0;
  visit(px, py, [&](std::int32_t k) {
    const double dx = x[k] - px, dy = y[k] - py;
    t += dx * dx + dy * dy < rr ? 1 : 0;
    return false;
  });
  return t;
}

}  // namespace hxpp::grid
