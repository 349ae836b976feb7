// Whole-vector checks of coordinates for the R functions' argument checks,
// one pass in compiled code: R's vector expressions allocate a logical
// vector per comparison, which costs more than most estimates of a large
// pattern.
#include "calls.h"
#include "core/core.h"

// TRUE when every value of the double vector x is finite.
extern "C" SEXP hxpp_all_finite(SEXP x) {
  const double *v = REAL(x);
  const R_xlen_t n = Rf_xlength(x);
  // v - v is 0 for a finite v and NaN otherwise; no branch in the loop.
  bool ok = true;
  for (R_xlen_t i = 0; i < n; ++i) ok &= v[i] - v[i] == 0.0;
  return Rf_ScalarLogical(ok);
}

// TRUE when some point (x[i], y[i]) lies outside the closed rectangle
// c(xl, xu, yl, yu) or has a coordinate that is not finite; the
// coordinates are doubles of the same length.
extern "C" SEXP hxpp_any_outside(SEXP x, SEXP y, SEXP rect) {
  const double *r = REAL(rect);
  const R_xlen_t n = Rf_xlength(x);
  return Rf_ScalarLogical(hxpp::core::first_outside({r[0], r[1], r[2], r[3]}, REAL(x), REAL(y), n) < n);
}
