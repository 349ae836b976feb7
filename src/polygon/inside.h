// The point-in-polygon answer with the caller's kernels, so that a call over
// many points picks them once.
#ifndef HXPP_POLYGON_INSIDE_H
#define HXPP_POLYGON_INSIDE_H

#include <cstdint>

#include "simd/dispatch.h"

namespace hxpp::polygon {

// W_point_in_polygon's answer for (xpt, ypt), 0 or 1.
std::int32_t inside(const simd::Kernels &kern, double xpt, double ypt, const double *xpoly,
                    const double *ypoly, std::int32_t npoly);

}  // namespace hxpp::polygon

#endif
