// Many points against one polygon, on several threads.
#include "core/core.h"
#include "core/threads.h"
#include "polygon/inside.h"

namespace hxpp::core {

namespace {

// Points handed to a thread at the least.
constexpr std::int64_t points_per_piece = 4096;

}  // namespace

void points_in_polygon(const double *x, const double *y, std::int64_t n, const double *xpoly,
                       const double *ypoly, std::int32_t npoly, std::int32_t *result,
                       unsigned threads) {
  if (n <= 0) return;
  const simd::Kernels &kern = simd::kernels();
  const std::int64_t pieces = (n + points_per_piece - 1) / points_per_piece;
  const unsigned t = thread_count(threads, pieces);
  // Contiguous shares: each answer depends on its own point only.
  run_threads(t, [&](unsigned piece) {
    const std::int64_t k = piece, share = n / t, extra = n % t;
    const std::int64_t begin = share * k + (k < extra ? k : extra);
    const std::int64_t end = begin + share + (k < extra ? 1 : 0);
    for (std::int64_t i = begin; i < end; ++i)
      result[i] = polygon::inside(kern, x[i], y[i], xpoly, ypoly, npoly);
  });
}

}  // namespace hxpp::core
