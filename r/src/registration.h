// The package's own entry points, registered with R next to the library's.
#ifndef HXPP_R_REGISTRATION_H
#define HXPP_R_REGISTRATION_H

#include "hxpp.h"

extern "C" {
void hxpp_ppseeds(int32_t *value, const int32_t *set);
void hxpp_ranf(const int32_t *n, double *u);
void hxpp_ipoiss(const int32_t *n, const float *mean, int32_t *k);
void hxpp_in_polygon(const double *x, const double *y, const int32_t *n, const double *xpoly,
                     const double *ypoly, const int32_t *npoly, int32_t *inside);
}

#endif
