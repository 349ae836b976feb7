// The one place that picks the vector kernels for a call. Each exported
// routine asks once per call; nothing is cached between calls.
#ifndef HXPP_SIMD_DISPATCH_H
#define HXPP_SIMD_DISPATCH_H

#include <cstddef>
#include <cstdint>

namespace hxpp::simd {

enum class Target : std::int32_t { scalar = 0, sse2 = 1, avx2 = 2 };

// Kernels over squared distances and polygon edges. Every kernel gives, on
// every target, exactly what its plain loop gives: the same subtractions,
// products and sums per element, the same comparisons (false on NaN), and
// results in increasing index order.
struct Kernels {
  // Number of k in [begin, end) with (x[k] - px)^2 + (y[k] - py)^2 < rr.
  std::int32_t (*count_close)(const double *x, const double *y, std::int32_t begin,
                              std::int32_t end, double px, double py, double rr);
  // The same count over `rows` rows of len elements each, row i from x + i
  // stride, y + i stride: rows of cells of a grid.
  std::int32_t (*count_close_rows)(const double *x, const double *y, std::ptrdiff_t stride,
                                   std::int32_t rows, std::int32_t len, double px, double py,
                                   double rr);
  // Smallest such k, or end when there is none.
  std::int32_t (*first_close)(const double *x, const double *y, std::int32_t begin,
                              std::int32_t end, double px, double py, double rr);
  // Writes every such k, increasing, into idx and its squared distance into
  // q (room for end - begin entries each); returns how many.
  std::int32_t (*collect_close)(const double *x, const double *y, std::int32_t begin,
                                std::int32_t end, double px, double py, double rr,
                                std::int32_t *idx, double *q);
  // Copies x[k], y[k] of every k in [begin, end) with !(|x[k] - px| >= rabs),
  // in order, into xo, yo (room for end - begin each); returns how many.
  std::int32_t (*near_in_x)(const double *x, const double *y, std::int32_t begin,
                            std::int32_t end, double px, double rabs, double *xo, double *yo);
  // Bounding box {xmin, xmax, ymin, ymax} of n >= 1 vertices, each bound
  // replaced only by a strictly smaller (larger) vertex coordinate.
  void (*bounding_box)(const double *x, const double *y, std::int32_t n, double box[4]);
  // Writes, increasing, every j in [begin, end) whose edge from vertex j to
  // vertex j + 1 is not skipped for the point (px, py): not both ends at or
  // above it (py <= y), not both strictly below, not both strictly left.
  std::int32_t (*unskipped_edges)(const double *x, const double *y, std::int32_t begin,
                                  std::int32_t end, double px, double py, std::int32_t *idx);
  // Smallest k in [begin, end) whose point lies outside the closed box
  // {xl, xu, yl, yu} (every comparison false on NaN), or end when none does.
  std::int32_t (*first_outside)(const double *x, const double *y, std::int32_t begin,
                                std::int32_t end, const double box[4]);
};

// The widest target this processor runs, lowered to the one named by the
// environment variable HXPP_SIMD (scalar, sse2 or avx2) when it is set.
Target active_target();

// The kernels of a target; a target the build or the processor lacks gives
// the widest one below it.
const Kernels &kernels(Target target);

// The kernels of active_target().
inline const Kernels &kernels() { return kernels(active_target()); }

}  // namespace hxpp::simd

#endif
