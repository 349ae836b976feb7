// The package's own entry points, registered with R next to the library's.
#ifndef HXPP_R_REGISTRATION_H
#define HXPP_R_REGISTRATION_H

#include "hxpp.h"

// The library's routines are referenced weakly: a build of the package over a
// library that lacks one registers the others, and the R functions report the
// missing routine (see available() in R/native.R).
#pragma weak hxrect
#pragma weak hxkhat_rect
#pragma weak hxpdata
#pragma weak hximmat
#pragma weak hximpat
#pragma weak ppseeds_
#pragma weak ranf_
#pragma weak ipoiss_
#pragma weak hxclust_
#pragma weak hxplike
#pragma weak W_point_in_polygon

extern "C" {
void hxpp_ppseeds(int32_t *value, const int32_t *set);
void hxpp_ranf(const int32_t *n, double *u);
void hxpp_ipoiss(const int32_t *n, const float *mean, int32_t *k);
void hxpp_in_polygon(const double *x, const double *y, const int32_t *n, const double *xpoly,
                     const double *ypoly, const int32_t *npoly, int32_t *inside);
}

#endif
