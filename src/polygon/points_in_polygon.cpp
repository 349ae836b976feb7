// Many points against one polygon, on several threads, and against a rectangle.
#include "core/core.h"
#include "core/threads.h"
#include "core/watch.h"
#include "polygon/inside.h"

namespace hxpp::core {

namespace {

// Points handed to a thread at the least.
constexpr std::int64_t points_per_piece = 4096;

}  // namespace

Status points_in_polygon(const double *x, const double *y, std::int64_t n, const double *xpoly,
                         const double *ypoly, std::int32_t npoly, std::int32_t *result,
                         unsigned threads, Watch *watch) {
  if (n <= 0) return {};
  if (watch != nullptr) watch->begin(n);
  const simd::Kernels &kern = simd::kernels();
  const std::int64_t pieces = (n + points_per_piece - 1) / points_per_piece;
  const unsigned t = thread_count(threads, pieces);
  // Contiguous shares: each answer depends on its own point only.
  // Each point costs about one distance per vertex.
  const std::int64_t lump = Ticker::lump_of(npoly);
  run_threads(
      t,
      [&](unsigned piece) {
        const std::int64_t k = piece, share = n / t, extra = n % t;
        const std::int64_t begin = share * k + (k < extra ? k : extra);
        const std::int64_t end = begin + share + (k < extra ? 1 : 0);
        Ticker ticker(watch, lump);
        for (std::int64_t i = begin; i < end; ++i) {
          result[i] = polygon::inside(kern, x[i], y[i], xpoly, ypoly, npoly);
          if (!ticker.add(1)) return;
        }
      },
      watch);
  return watch != nullptr && watch->stopped() ? Status::cancelled() : Status{};
}

std::int64_t first_outside(const Region &r, const double *x, const double *y, std::int64_t n) {
  const simd::Kernels &kern = simd::kernels();
  const double box[4] = {r.xl, r.xu, r.yl, r.yu};
  // The kernels count in 32 bits.
  constexpr std::int64_t piece = std::int64_t{1} << 30;
  for (std::int64_t at = 0; at < n; at += piece) {
    const auto len = static_cast<std::int32_t>(n - at < piece ? n - at : piece);
    const std::int32_t k = kern.first_outside(x + at, y + at, 0, len, box);
    if (k < len) return at + k;
  }
  return n;
}

}  // namespace hxpp::core
