#include "core/core.h"

namespace hxpp::core {

Status pdata(const Region &region, Stream &stream, std::int32_t n, double *x, double *y) {
  if (Status s = check_region(region); !s) return s;
  const double wx = region.xu - region.xl;
  const double wy = region.yu - region.yl;
  stream.open();
  for (std::int32_t i = 0; i < n; ++i) {
    x[i] = stream.next() * wx + region.xl;
    y[i] = stream.next() * wy + region.yl;
  }
  stream.close();
  return {};
}

}  // namespace hxpp::core
