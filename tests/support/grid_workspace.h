// A workspace for the grid variants, sized by hxgrid_work and filled with
// junk, so that nothing can depend on its contents.
#ifndef HXPP_TESTS_GRID_WORKSPACE_H
#define HXPP_TESTS_GRID_WORKSPACE_H

#include <cstdint>
#include <vector>

#include "hxpp.h"

struct GridWorkspace {
  std::vector<std::int32_t> iw;
  std::vector<double> dw;
  std::int32_t li = 0, ld = 0;
  explicit GridWorkspace(std::int32_t n) {
    hxgrid_work(&n, &li, &ld);
    iw.assign(li, -5);
    dw.assign(ld, -5.0);
  }
};

#endif
