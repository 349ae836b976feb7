// The package's .Call entry points over the analysis layer, one file per
// unit (call_*.cpp). Each checks through the layer, runs it inside guarded
// (r_guard.h) and returns plain R vectors and lists.
#ifndef HXPP_R_CALLS_H
#define HXPP_R_CALLS_H

#define R_NO_REMAP
#include <Rinternals.h>

extern "C" {
// call_models.cpp
SEXP hxpp_defaults(SEXP rect);
// Returns NULL when everything passes and raises an R error otherwise. The memory check runs only
// if options has an nsim element.
SEXP hxpp_check_envelope(SEXP spec, SEXP options);
// call_lhat.cpp
SEXP hxpp_lhat(SEXP x, SEXP y, SEXP rect, SEXP window, SEXP nbins, SEXP rmax, SEXP grid,
               SEXP threads, SEXP progress);
// call_notice.cpp
SEXP hxpp_lhat_notice(SEXP n, SEXP rect, SEXP window, SEXP nbins, SEXP rmax, SEXP grid,
                      SEXP threads, SEXP estimates);
// call_simulate.cpp
SEXP hxpp_simulate(SEXP model, SEXP rect, SEXP window, SEXP n, SEXP grid);
// The start pattern x, y is copied, so the caller's vectors stay unchanged; the result is a new
// list(x, y) with the same number of points. Randomness comes from R's stream.
SEXP hxpp_strauss_chain(SEXP model, SEXP rect, SEXP x, SEXP y, SEXP grid);
// call_envelope.cpp
SEXP hxpp_envelope_seeds(SEXP nsim);
// The second of three steps: it takes the seeds of hxpp_envelope_seeds, and its curves go on to
// hxpp_envelope_tests.
SEXP hxpp_envelope_curves(SEXP spec, SEXP seeds, SEXP threads, SEXP progress);
SEXP hxpp_envelope_tests(SEXP spec, SEXP observed, SEXP curves, SEXP options);
// call_summary.cpp
SEXP hxpp_summary(SEXP x, SEXP y, SEXP spec, SEXP threads);
// Returns a list named by function, each entry a matrix with one row per bin and one column per
// seed.
SEXP hxpp_summary_curves(SEXP spec, SEXP seeds, SEXP threads);
// curves is the list from hxpp_summary_curves under the same spec. Unlike hxpp_envelope_tests,
// this takes the pattern itself and estimates the observed curves from it.
SEXP hxpp_summary_tests(SEXP x, SEXP y, SEXP spec, SEXP curves, SEXP options, SEXP threads);
// call_fit.cpp
SEXP hxpp_strauss_score(SEXP x, SEXP y, SEXP rect, SEXP window, SEXP c, SEXP r, SEXP ng,
                        SEXP target, SEXP grid, SEXP progress);
SEXP hxpp_fit_strauss(SEXP x, SEXP y, SEXP rect, SEXP window, SEXP r, SEXP ng, SEXP grid,
                      SEXP progress);
// call_fitted.cpp
SEXP hxpp_fit_cluster(SEXP x, SEXP y, SEXP spec, SEXP window, SEXP threads);
SEXP hxpp_fit_estimate(SEXP x, SEXP y, SEXP spec, SEXP window);
SEXP hxpp_bootstrap_estimates(SEXP spec, SEXP window, SEXP fitted, SEXP seeds, SEXP threads);
SEXP hxpp_bootstrap_summary(SEXP kind, SEXP fitted, SEXP estimates, SEXP level);
SEXP hxpp_second_stage_p(SEXP spec, SEXP window, SEXP test, SEXP fitted, SEXP seeds,
                         SEXP sizes, SEXP range, SEXP threads);
SEXP hxpp_two_stage_combine(SEXP spec, SEXP window, SEXP test, SEXP fit, SEXP observed,
                            SEXP curves, SEXP seeds, SEXP sizes, SEXP second);
// call_polygon.cpp
SEXP hxpp_points_in_polygon(SEXP x, SEXP y, SEXP xpoly, SEXP ypoly, SEXP threads,
                            SEXP progress);
// call_window.cpp
SEXP hxpp_window(SEXP x, SEXP y, SEXP len);
// Needs an actual window list: NULL, which means no window in other calls, leaves nothing to test
// the points against.
SEXP hxpp_window_inside(SEXP window, SEXP x, SEXP y);
// call_checks.cpp
SEXP hxpp_all_finite(SEXP x);
SEXP hxpp_any_outside(SEXP x, SEXP y, SEXP rect);
}

#endif
