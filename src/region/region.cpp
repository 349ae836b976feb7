#include "region.h"

#include "hxpp.h"

namespace hxpp {

double xl0 = 0.0, xu0 = 0.0, yl0 = 0.0, yu0 = 0.0;

void testinit() {
  if (xu0 == xl0 || yu0 == yl0) errmsg("Not initialized -- need to give a boundary");
}

}  // namespace hxpp

extern "C" void hxrect(const double *bounds) {
  // Stored before the test, so a rejected vector still replaces the region.
  hxpp::xl0 = bounds[0];
  hxpp::xu0 = bounds[1];
  hxpp::yl0 = bounds[2];
  hxpp::yu0 = bounds[3];
  hxpp::testinit();
}
