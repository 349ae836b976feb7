// The scalar arguments of hximpat and hximpat_grid decoded from the input:
// a byte choosing a count beyond the step range (then no arrays), longrun,
// the count, c and r.
#ifndef HXPP_FUZZ_STRAUSS_ARGS_H
#define HXPP_FUZZ_STRAUSS_ARGS_H

#include <climits>
#include <cstdint>

#include "decode.h"

namespace fuzz {

struct StraussArgs {
  std::int32_t n;
  double c, r;
  std::int32_t longrun;
  bool oversized;  // n beyond the step range, no arrays
};

inline StraussArgs decode_strauss_args(Decoder &d, std::int32_t max_points) {
  StraussArgs a{};
  a.oversized = d.byte() == 0xff;
  a.longrun = static_cast<std::int32_t>(d.u32());
  if (a.oversized) {
    const std::int32_t per_point = a.longrun > 0 ? 40 : 4;
    const std::int32_t low = INT32_MAX / per_point + 1;
    a.n = low + static_cast<std::int32_t>(d.u32() % static_cast<std::uint32_t>(INT32_MAX - low + 1));
  } else {
    a.n = d.count(max_points);
  }
  a.c = d.real();
  a.r = d.real();
  return a;
}

}  // namespace fuzz

#endif
