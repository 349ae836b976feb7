// The package's own entry points, registered with R next to the library's.
#ifndef HXPP_R_REGISTRATION_H
#define HXPP_R_REGISTRATION_H

#include "hxpp.h"

extern "C" {
void hxpp_ppseeds(int32_t *value, const int32_t *set);
void hxpp_ranf(const int32_t *n, double *u);
void hxpp_ipoiss(const int32_t *n, const float *mean, int32_t *k);
}

#endif
