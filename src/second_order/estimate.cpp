#include "second_order/estimate.h"

#include "hxpp.h"
#include "region/region.h"

namespace hxpp::khat {

Binning derive_checked(int32_t count, int32_t requested, double rmax) {
  testinit();
  // Without a positive limit the bin indices would be negative or undefined.
  if (!(rmax > 0.0)) errmsg("Distance limit rmax must be positive");
  const double wx = xu0 - xl0;
  const double wy = yu0 - yl0;
  return derive(count, requested, rmax, wx * wy, std::sqrt(wx * wx + wy * wy) * 0.5);
}

}  // namespace hxpp::khat
