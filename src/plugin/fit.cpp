/*
 * Adapters for the two forms of plike over the region that hxrect stored. Scalars are read through
 * their pointers, the core writes *res in place, and report passes an error to the host.
 */
#include "hxpp.h"
#include "plugin/bridge.h"

using hxpp::plugin::region;
using hxpp::plugin::report;

extern "C" void hxplike(const double *x, const double *y, const int32_t *n, const double *c,
                        const double *r, const int32_t *ng, const double *target,
                        double *res) {
  report(hxpp::core::plike(region, x, y, *n, *c, *r, *ng, *target, *res));
}

extern "C" void hxplike_grid(const double *x, const double *y, const int32_t *n,
                             const double *c, const double *r, const int32_t *ng,
                             const double *target, double *res, int32_t *iwork,
                             const int32_t *liwork, double *dwork, const int32_t *ldwork) {
  // The last argument pairs each work array with its own length, ints before doubles.
  report(hxpp::core::plike_grid(region, x, y, *n, *c, *r, *ng, *target, *res,
                                {iwork, *liwork, dwork, *ldwork}));
}
