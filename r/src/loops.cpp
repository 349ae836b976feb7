// Small entry points over the library for what .C cannot do by itself: read
// and set the data object ppseeds_ and collect the function results of ranf_
// and ipoiss_.
#include "registration.h"

extern "C" {

// *value receives the current state; when *set is nonzero the state then
// becomes the value passed in.
void hxpp_ppseeds(int32_t *value, const int32_t *set) {
  const int32_t old = ppseeds_;
  if (*set) ppseeds_ = *value;
  *value = old;
}

void hxpp_ranf(const int32_t *n, double *u) {
  for (int32_t i = 0; i < *n; ++i) u[i] = ranf_();
}

void hxpp_ipoiss(const int32_t *n, const float *mean, int32_t *k) {
  for (int32_t i = 0; i < *n; ++i) k[i] = ipoiss_(mean);
}

}  // extern "C"
