#include "hxpp.h"
#include "plugin/bridge.h"

extern "C" void hxrect(const double *bounds) {
  // Stored before the test, so a rejected vector still replaces the region.
  hxpp::plugin::region = {bounds[0], bounds[1], bounds[2], bounds[3]};
  hxpp::plugin::report(hxpp::core::check_region(hxpp::plugin::region));
}
