/*
 * Adapters for the two forms of khat_rect on the region that hxrect stored. Both give the core the
 * caller's outputs by reference and send a failed result to the host.
 */
#include "hxpp.h"
#include "plugin/bridge.h"

using hxpp::plugin::region;
using hxpp::plugin::report;

extern "C" void hxkhat_rect(const double *x, const double *y, const int32_t *n, int32_t *nbins,
                            double *lhat, double *dmin, double *maxdev, const double *rmax) {
  // *nbins brings the requested bin count in and takes the used count out, so a repeated call must
  // set it again.
  report(hxpp::core::khat_rect(region, x, y, *n, *nbins, lhat, *dmin, *maxdev, *rmax));
}

extern "C" void hxkhat_rect_grid(const double *x, const double *y, const int32_t *n,
                                 int32_t *nbins, double *lhat, double *dmin, double *maxdev,
                                 const double *rmax, int32_t *iwork, const int32_t *liwork,
                                 double *dwork, const int32_t *ldwork) {
  report(hxpp::core::khat_rect_grid(region, x, y, *n, *nbins, lhat, *dmin, *maxdev, *rmax,
                                    {iwork, *liwork, dwork, *ldwork}));
}
