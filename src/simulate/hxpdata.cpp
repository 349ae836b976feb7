#include "hxpp.h"
#include "region/region.h"

extern "C" void hxpdata(const int32_t *n, double *x, double *y) {
  const int32_t count = *n;
  hxpp::testinit();
  const double wx = hxpp::xu0 - hxpp::xl0;
  const double wy = hxpp::yu0 - hxpp::yl0;
  seed_in(nullptr);
  for (int32_t i = 0; i < count; ++i) {
    x[i] = unif_rand() * wx + hxpp::xl0;
    y[i] = unif_rand() * wy + hxpp::yl0;
  }
  seed_out(nullptr);
}
