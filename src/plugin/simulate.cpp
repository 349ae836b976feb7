// The simulations from the host stream, and the built-in generator with its
// process-wide state.
#include "grid/workspace.h"
#include "hxpp.h"
#include "plugin/bridge.h"

using hxpp::plugin::host_stream;
using hxpp::plugin::region;
using hxpp::plugin::report;

// The generator state, a static initial value: no code runs to set it.
extern "C" {
// One state serves ranf_, ipoiss_, hxclust_ and hxwin_clust_, so the draws of one depend on
// earlier calls to the others. The host stream does not touch it.
constinit int32_t ppseeds_ = 1274;
}

extern "C" void hxpdata(const int32_t *n, double *x, double *y) {
  report(hxpp::core::pdata(region, host_stream(), *n, x, y));
}

extern "C" void hximmat(const int32_t *n, double *x, double *y, const double *r) {
  report(hxpp::core::immat(region, host_stream(), *n, x, y, *r));
}

extern "C" void hximmat_grid(const int32_t *n, double *x, double *y, const double *r,
                             int32_t *iwork, const int32_t *liwork, double *dwork,
                             const int32_t *ldwork) {
  report(hxpp::core::immat_grid(region, host_stream(), *n, x, y, *r,
                                {iwork, *liwork, dwork, *ldwork}));
}

namespace {

// After the checks, the uniform pattern for c >= 1, which reads neither r
// nor longrun; otherwise chain(c).
template <class Chain>
void strauss(const int32_t *n, double *x, double *y, const double *c,
             const hxpp::core::Status &checks, Chain &&chain) {
  // Does not return on a failed check, so neither c nor the stream is used before the region, and
  // in the grid form the workspace, has passed.
  report(checks);
  const double cc = *c;
  // c = 1 already takes the uniform branch. A NaN compares false and goes on to the chain, which
  // leaves its handling to the core.
  if (1.0 <= cc)
    report(hxpp::core::pdata(region, host_stream(), *n, x, y));
  else
    report(chain(cc));
}

}  // namespace

extern "C" void hximpat(const int32_t *n, double *x, double *y, const double *c,
                        const double *r, const int32_t *longrun) {
  // The check is evaluated before strauss is entered. The lambda captures by reference, which
  // holds because strauss calls it before returning.
  strauss(n, x, y, c, hxpp::core::check_region(region), [&](double cc) {
    return hxpp::core::impat(region, host_stream(), *n, x, y, cc, *r, *longrun);
  });
}

extern "C" void hximpat_grid(const int32_t *n, double *x, double *y, const double *c,
                             const double *r, const int32_t *longrun, int32_t *iwork,
                             const int32_t *liwork, double *dwork, const int32_t *ldwork) {
  hxpp::core::Status checks = hxpp::core::check_region(region);
  // The workspace is looked at only when the region is usable, so a call wrong in both respects
  // reports the region. It is checked for every c, so a workspace that fails the check is an error
  // even when c >= 1 and the uniform pattern would not use it.
  if (checks) checks = hxpp::grid::check_workspace(*n, *liwork, *ldwork);
  strauss(n, x, y, c, checks, [&](double cc) {
    return hxpp::core::impat_grid(region, host_stream(), *n, x, y, cc, *r, *longrun,
                                  {iwork, *liwork, dwork, *ldwork});
  });
}

extern "C" float ranf_(void) { return hxpp::core::ranf(ppseeds_); }

extern "C" int32_t ipoiss_(const float *mean) { return hxpp::core::ipoiss(ppseeds_, *mean); }

// Works from the bounds passed in and from ppseeds_; neither the region stored by hxrect nor the
// host stream plays a part.
extern "C" void hxclust_(const int32_t *n, double *x, double *y, const float *mean,
                         const float *radius, const double *bounds) {
  report(hxpp::core::clust(ppseeds_, *n, x, y, *mean, *radius, bounds));
}
