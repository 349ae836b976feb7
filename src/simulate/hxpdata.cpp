/*
 * Scales two stream draws per point into the region's rectangle, inside one stream bracket.
 */
#include "core/core.h"
#include "core/watch.h"
#include "simulate/bracket.h"

namespace hxpp::core {

Status pdata(const Region &region, Stream &stream, std::int32_t n, double *x, double *y,
             Watch *watch) {
  if (Status s = check_region(region); !s) return s;
  const double wx = region.xu - region.xl;
  const double wy = region.yu - region.yl;
  // Opened only after the region check, so that error leaves the stream untouched.
  stream.open();
  Ticker ticker(watch, n, Ticker::work_per_tick);
  for (std::int32_t i = 0; i < n; ++i) {
    // x before y: swapping them changes the pattern.
    x[i] = stream.next() * wx + region.xl;
    y[i] = stream.next() * wy + region.yl;
    if (!ticker.add(1)) return simulate::stop_in_bracket(stream);
  }
  stream.close();
  return {};
}

}  // namespace hxpp::core
