/*
 * Stores each cell's points in per_cell coordinate slots and spills the rest into linked lists. A
 * cell's first min(count, per_cell) slots are filled and its list is in use only when the count
 * exceeds per_cell; insert and remove both keep this. They also keep the listed counters in step,
 * which let a query pass over the lists.
 */
#include "grid/cell_slots.h"

#include <cmath>

#include "grid/workspace.h"

namespace hxpp::grid {

// For n = 10 there are up to 11 cells: 12 heads, 20 links and two counters a cell (22) make 54.
std::int64_t CellSlots::ints(std::int32_t n) {
  const std::int64_t m = n > 0 ? n : 0;
  const std::int64_t cells = max_cells(n > 0 ? n : 0);
  return 3 * cells + 1 + 2 * m;
}

std::int64_t CellSlots::doubles(std::int32_t n) {
  return 2 * per_cell * std::int64_t{max_cells(n > 0 ? n : 0)};
}

CellSlots::CellSlots(const CellGrid &g, std::int32_t *iwork, double *dwork, std::int32_t n,
                     const simd::Kernels &kern)
    : grid_(g), lists_(g, iwork, n), kern_(kern), count_(iwork + g.cells() + 1 + 2 * (n > 0 ? n : 0)),
      listed_about_(count_ + g.cells()),
      sx_(dwork), sy_(dwork + per_cell * std::int64_t{g.cells()}) {
  const std::int64_t slots = per_cell * std::int64_t{g.cells()};
  for (std::int32_t c = 0; c < g.cells(); ++c) count_[c] = listed_about_[c] = 0;
  // An infinite coordinate gives a squared distance never below rr, so empty slots count as misses
  // without a test.
  for (std::int64_t i = 0; i < slots; ++i) fill(i, HUGE_VAL, HUGE_VAL);
}

void CellSlots::mark_about(std::int32_t c, std::int32_t d) {
  const std::int32_t nx = grid_.ax.cells, ny = grid_.ay.cells;
  const std::int32_t cx = c % nx, cy = c / nx;
  for (std::int32_t j = cy > 0 ? cy - 1 : 0; j <= cy + 1 && j < ny; ++j)
    for (std::int32_t i = cx > 0 ? cx - 1 : 0; i <= cx + 1 && i < nx; ++i)
      listed_about_[i + nx * j] += d;
}

void CellSlots::insert(std::int32_t k, const double *x, const double *y) {
  const std::int32_t c = grid_.cell_of(x[k], y[k]);
  if (c >= 0 && count_[c] < per_cell) {
    fill(per_cell * std::int64_t{c} + count_[c], x[k], y[k]);
  } else {
    lists_.insert(k, x[k], y[k]);
    ++listed_;
    if (c >= 0) mark_about(c, 1);
    else ++listed_outside_;
  }
  if (c >= 0) ++count_[c];
}

void CellSlots::remove(std::int32_t k, const double *x, const double *y) {
  const std::int32_t c = grid_.cell_of(x[k], y[k]);
  // The list is searched only when the cell has overflowed, as otherwise it is empty.
  if (c < 0 || (count_[c] > per_cell && lists_.holds(k, x[k], y[k]))) {
    lists_.remove(k, x[k], y[k]);
    --listed_;
    if (c >= 0) {
      --count_[c];
      mark_about(c, -1);
    } else {
      --listed_outside_;
    }
    return;
  }
  // A slot of the cell holds the point's coordinates (another point's
  // equal ones would do as well: a slot keeps no point's number).
  const std::int64_t first = per_cell * std::int64_t{c};
  std::int64_t slot = first;
  while (slot < first + per_cell - 1 && !(sx_[slot] == x[k] && sy_[slot] == y[k])) ++slot;
  --count_[c];
  // Still at least per_cell points, so the list holds one to refill the slot; x[j] and y[j] must
  // still be what j joined with.
  if (count_[c] >= per_cell) {
    const std::int32_t j = lists_.first(x[k], y[k]);
    lists_.remove(j, x[j], y[j]);
    --listed_;
    mark_about(c, -1);
    fill(slot, x[j], y[j]);
  } else {
    // The last filled slot moves into the gap: removing slot 0 of 3 copies slot 2 there, then
    // empties slot 2.
    const std::int64_t last = first + count_[c];
    fill(slot, sx_[last], sy_[last]);
    fill(last, HUGE_VAL, HUGE_VAL);
  }
}

}  // namespace hxpp::grid
