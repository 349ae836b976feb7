// The pair pass of the plain K-function estimate, a piece of one row at a
// time: the pairs (i, j) for j in [j0, j1), j < i, closer than the limit, in
// increasing j. The whole pass is rows i = 1 .. n-1 with j over [0, i).
// out.checkpoint() follows every kernel call, so that the output can do
// other work a few microseconds apart.
#ifndef HXPP_SECOND_ORDER_PLAIN_ROWS_H
#define HXPP_SECOND_ORDER_PLAIN_ROWS_H

#include <cstdint>

#include "second_order/estimate.h"
#include "simd/dispatch.h"

namespace hxpp::khat {

// Pairs between the ticks of a watch: well under a millisecond of work.
inline constexpr std::int64_t pairs_per_tick = std::int64_t{1} << 16;

// Candidates j tested per kernel call; bounds the stack buffers.
inline constexpr int32_t plain_block = 256;

template <class Out>
void plain_row(const simd::Kernels &kern, const PairShares &shares, const double *x,
               const double *y, int32_t i, int32_t j0, int32_t j1, Out &out) {
  const double limit_sq = shares.bins.limit * shares.bins.limit;
  int32_t idx[plain_block];
  double q[plain_block];
  PointSides si(shares.region, x[i], y[i]);
  for (int32_t b0 = j0; b0 < j1; b0 += plain_block) {
    const int32_t b1 = j1 - b0 < plain_block ? j1 : b0 + plain_block;
    const int32_t found = kern.collect_close(x, y, b0, b1, x[i], y[i], limit_sq, idx, q);
    for (int32_t f = 0; f < found; ++f) shares.add(si, x[idx[f]], y[idx[f]], q[f], out);
    out.checkpoint();
  }
}

}  // namespace hxpp::khat

#endif
