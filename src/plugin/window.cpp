// The window routines: the rings and the workspace passed by address, errors
// through the host, the simulations on the host stream (and ppseeds_).
#include "core/window_core.h"
#include "hxpp.h"
#include "plugin/bridge.h"

using hxpp::core::GridWork;
using hxpp::core::WindowRings;
using hxpp::plugin::report;

namespace {

// Only the ring count is read here; the vertex and length arrays are passed on by address and
// nothing is checked at this point.
WindowRings rings(const double *wx, const double *wy, const int32_t *wlen, const int32_t *nrings) {
  return {wx, wy, wlen, *nrings};
}

// Each length must stay with its own array. Both are int32_t, so swapping them would compile and
// misstate the room available.
GridWork work(int32_t *iwork, const int32_t *liwork, double *dwork, const int32_t *ldwork) {
  return {iwork, *liwork, dwork, *ldwork};
}

}  // namespace

// Takes no workspace, since it yields the sizes the other window routines need. They are derived
// from the rings and n, so ask again when either changes.
extern "C" void hxwin_work(const double *wx, const double *wy, const int32_t *wlen,
                           const int32_t *nrings, const int32_t *n, int32_t *liwork,
                           int32_t *ldwork) {
  // The sizes go to locals first. On an error report does not return, the copies below are not
  // reached, and the caller's liwork and ldwork keep their values.
  int32_t li = 0, ld = 0;
  report(hxpp::core::window_work(rings(wx, wy, wlen, nrings), *n, li, ld));
  *liwork = li;
  *ldwork = ld;
}

extern "C" void hxwin_shape(const double *wx, const double *wy, const int32_t *wlen,
                            const int32_t *nrings, double *area, double *bounds, int32_t *iwork,
                            const int32_t *liwork, double *dwork, const int32_t *ldwork) {
  // box has no initial value; it is read only after report has let an ok result through. As in
  // hxwin_work, area and bounds are left as they were on an error.
  double a = 0, box[4];
  report(hxpp::core::window_shape(rings(wx, wy, wlen, nrings), a, box,
                                  work(iwork, liwork, dwork, ldwork)));
  *area = a;
  for (int k = 0; k < 4; ++k) bounds[k] = box[k];
}

extern "C" void hxwin_inside(const double *x, const double *y, const int32_t *n, int32_t *inside,
                             const double *wx, const double *wy, const int32_t *wlen,
                             const int32_t *nrings, int32_t *iwork, const int32_t *liwork,
                             double *dwork, const int32_t *ldwork) {
  // inside goes to the core directly, with no local copy, so anything written before a failure
  // stays in the caller's array.
  report(hxpp::core::window_inside(rings(wx, wy, wlen, nrings), x, y, *n, inside,
                                   work(iwork, liwork, dwork, ldwork)));
}

extern "C" void hxwin_khat(const double *x, const double *y, const int32_t *n, int32_t *nbins,
                           double *lhat, double *dmin, double *maxdev, const double *rmax,
                           const double *wx, const double *wy, const int32_t *wlen,
                           const int32_t *nrings, int32_t *iwork, const int32_t *liwork,
                           double *dwork, const int32_t *ldwork) {
  // bins starts from the caller's value, unlike low and dev, because it carries the requested
  // count in as well as the result out. Starting it at 0 would lose the request.
  int32_t bins = *nbins;
  double low = 0, dev = 0;
  // The three scalars are held back until the result is known to be ok, but lhat is the caller's
  // own array and may already have changed when an error is reported.
  report(hxpp::core::window_khat(rings(wx, wy, wlen, nrings), x, y, *n, bins, lhat, low, dev,
                                 *rmax, work(iwork, liwork, dwork, ldwork)));
  *nbins = bins;
  *dmin = low;
  *maxdev = dev;
}

// Draws come from the host stream, so the pattern follows the host's random state and leaves
// ppseeds_ alone. x and y are written in place.
extern "C" void hxwin_pdata(const int32_t *n, double *x, double *y, const double *wx,
                            const double *wy, const int32_t *wlen, const int32_t *nrings,
                            int32_t *iwork, const int32_t *liwork, double *dwork,
                            const int32_t *ldwork) {
  report(hxpp::core::window_pdata(rings(wx, wy, wlen, nrings), hxpp::plugin::host_stream(), *n,
                                  x, y, work(iwork, liwork, dwork, ldwork)));
}

extern "C" void hxwin_immat(const int32_t *n, double *x, double *y, const double *r,
                            const double *wx, const double *wy, const int32_t *wlen,
                            const int32_t *nrings, int32_t *iwork, const int32_t *liwork,
                            double *dwork, const int32_t *ldwork) {
  report(hxpp::core::window_immat(rings(wx, wy, wlen, nrings), hxpp::plugin::host_stream(), *n,
                                  x, y, *r, work(iwork, liwork, dwork, ldwork)));
}

extern "C" void hxwin_impat(const int32_t *n, double *x, double *y, const double *c,
                            const double *r, const int32_t *longrun, const double *wx,
                            const double *wy, const int32_t *wlen, const int32_t *nrings,
                            int32_t *iwork, const int32_t *liwork, double *dwork,
                            const int32_t *ldwork) {
  // c is passed on as it is: the choice of the uniform pattern for c >= 1 that strauss makes for
  // the rectangle routines is not made in this adapter.
  report(hxpp::core::window_impat(rings(wx, wy, wlen, nrings), hxpp::plugin::host_stream(), *n,
                                  x, y, *c, *r, *longrun, work(iwork, liwork, dwork, ldwork)));
}

extern "C" void hxwin_clust_(const int32_t *n, double *x, double *y, const float *mean,
                             const float *radius, const double *wx, const double *wy,
                             const int32_t *wlen, const int32_t *nrings, int32_t *iwork,
                             const int32_t *liwork, double *dwork, const int32_t *ldwork) {
  // Uses the built-in generator instead of the host stream, and shares its state with hxclust_,
  // ranf_ and ipoiss_. Calls to those in between therefore change the pattern drawn here.
  report(hxpp::core::window_clust(rings(wx, wy, wlen, nrings), ppseeds_, *n, x, y, *mean,
                                  *radius, work(iwork, liwork, dwork, ldwork)));
}

extern "C" void hxwin_plike(const double *x, const double *y, const int32_t *n, const double *c,
                            const double *r, const int32_t *ng, const double *target,
                            double *res, const double *wx, const double *wy,
                            const int32_t *wlen, const int32_t *nrings, int32_t *iwork,
                            const int32_t *liwork, double *dwork, const int32_t *ldwork) {
  // Held in a local so that *res is untouched on an error, whereas hxplike lets the core write to
  // *res itself.
  double score = 0;
  report(hxpp::core::window_plike(rings(wx, wy, wlen, nrings), x, y, *n, *c, *r, *ng, *target,
                                  score, work(iwork, liwork, dwork, ldwork)));
  *res = score;
}
