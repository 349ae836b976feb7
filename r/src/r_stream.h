// R's own random number stream as the core's Stream: open and close load and
// store .Random.seed as the R host bridge's seed_in and seed_out do, so
// set.seed() in R fixes what the C++ layers draw from it.
#ifndef HXPP_R_STREAM_H
#define HXPP_R_STREAM_H

#include "core/core.h"

namespace hxpp_r {

// Only for the thread that runs R, inside a guarded .Call.
class RStream final : public hxpp::core::Stream {
 public:
  void open() override;
  double next() override;
  void close() override;
};

}  // namespace hxpp_r

#endif
