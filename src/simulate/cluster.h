// The Poisson cluster pattern of hxclust_ with the test that keeps a parent
// or an offspring passed in, so that the same draws serve the rectangle and
// a window. Single precision as hxclust_.
#ifndef HXPP_SIMULATE_CLUSTER_H
#define HXPP_SIMULATE_CLUSTER_H

#include <cstdint>

#include "core/core.h"

namespace hxpp::cluster {

// The bounds rounded to float, and the float width and height.
struct Rectangle {
  float xl, xu, yl, yu, width, height;
};

Rectangle single_bounds(const double bounds[4]);

// Which points are kept: a parent drawn in the rectangle (else drawn again,
// two more draws), an offspring displaced from its parent (else drawn
// again, three more draws).
struct Acceptance {
  virtual ~Acceptance() = default;
  virtual bool parent(double x, double y) const = 0;
  virtual bool offspring(double x, double y) const = 0;
};

// The parent count (drawn again until 1 .. n, 0 for n = 0), the parents in
// slots 0 .. np-1, the offspring after them; errors as hxclust_, and
// "No parent inside the window" after max_offspring_attempts parent draws.
core::Status clust(std::int32_t &state, std::int32_t n, double *x, double *y, float mean,
                   float radius, const Rectangle &r, const Acceptance &keep,
                   core::Watch *watch = nullptr);

}  // namespace hxpp::cluster

#endif
