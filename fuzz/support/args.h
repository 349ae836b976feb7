// The scalar arguments that a plain routine and its grid variant share,
// decoded from the input in the same layout for both targets.
#ifndef HXPP_FUZZ_ARGS_H
#define HXPP_FUZZ_ARGS_H

#include <climits>
#include <cstdint>

#include "decode.h"

namespace fuzz {

// hxkhat_rect: the count, the bins asked for and rmax.
struct KhatArgs {
  std::int32_t n, k;
  double rmax;
};

inline KhatArgs decode_khat_args(Decoder &d, std::int32_t max_points, std::int32_t max_bins) {
  KhatArgs a{};
  a.n = d.count(max_points);
  a.k = d.count(max_bins);
  a.rmax = d.real();
  return a;
}

// hxplike: the count, the grid side, c, r, and a byte choosing target 0
// (below 0x80) or a decoded target.
struct PlikeArgs {
  std::int32_t n, ng;
  double c, r, target;
  bool zero_target;
};

inline PlikeArgs decode_plike_args(Decoder &d, std::int32_t max_points, std::int32_t max_side) {
  PlikeArgs a{};
  a.n = d.count(max_points);
  a.ng = d.count(max_side);
  a.c = d.real();
  a.r = d.real();
  a.zero_target = d.byte() < 0x80;
  a.target = a.zero_target ? 0.0 : d.real();
  return a;
}

// hximpat: a byte choosing a count beyond the step range (then no arrays),
// longrun, the count, c and r.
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
