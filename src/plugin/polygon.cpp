/*
 * Hands one point and one polygon to the core and stores the 0 or 1 it returns; there is no error
 * path.
 */
#include "hxpp.h"
#include "plugin/bridge.h"

extern "C" void W_point_in_polygon(const double *xpt, const double *ypt, const double *xpoly,
                                   const double *ypoly, const int32_t *npoly, int32_t *inside) {
  *inside = hxpp::core::point_in_polygon(*xpt, *ypt, xpoly, ypoly, *npoly);
}
