// A workspace for the grid variants, sized by hxgrid_work (hxkhat_grid_work
// for the K-function) and filled with junk, so that nothing can depend on
// its contents.
#ifndef HXPP_TESTS_GRID_WORKSPACE_H
#define HXPP_TESTS_GRID_WORKSPACE_H

#include <cstdint>
#include <vector>

#include "hxpp.h"

struct GridWorkspace {
  std::vector<std::int32_t> iw;
  std::vector<double> dw;
  std::int32_t li = 0, ld = 0;
  enum Kind { simulation_or_fit, khat };
  explicit GridWorkspace(std::int32_t n, Kind kind = simulation_or_fit) {
    if (kind == khat)
      hxkhat_grid_work(&n, &li, &ld);
    else
      hxgrid_work(&n, &li, &ld);
    iw.assign(li, -5);
    dw.assign(ld, -5.0);
  }
};

#endif
