// Kernels on two-lane SSE2 vectors, the x86-64 baseline.
#include <cstdint>

#include "simd/kernel_tables.h"

#if HXPP_SIMD_X86
#include <emmintrin.h>

#include "simd/kernel_body.h"

namespace {

struct Sse2 {
  using V = __m128d;
  static constexpr int lanes = 2;
  static V load(const double *p) { return _mm_loadu_pd(p); }
  static V set1(double v) { return _mm_set1_pd(v); }
  static V sub(V a, V b) { return _mm_sub_pd(a, b); }
  static V mul(V a, V b) { return _mm_mul_pd(a, b); }
  static V add(V a, V b) { return _mm_add_pd(a, b); }
  static V abs(V a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
  static unsigned lt(V a, V b) { return static_cast<unsigned>(_mm_movemask_pd(_mm_cmplt_pd(a, b))); }
  static unsigned le(V a, V b) { return static_cast<unsigned>(_mm_movemask_pd(_mm_cmple_pd(a, b))); }
  static unsigned ge(V a, V b) { return static_cast<unsigned>(_mm_movemask_pd(_mm_cmpge_pd(a, b))); }
  // minpd / maxpd give their first operand only when it is strictly smaller
  // (larger), the second otherwise, NaN included.
  static V keep_min(V acc, V v) { return _mm_min_pd(v, acc); }
  static V keep_max(V acc, V v) { return _mm_max_pd(v, acc); }
  static void store(double *p, V v) { _mm_storeu_pd(p, v); }
  // A true lane of a comparison is all ones, -1 as a 64-bit integer.
  using C = __m128i;
  static C zero() { return _mm_setzero_si128(); }
  static C add_lt(C acc, V a, V b) { return _mm_sub_epi64(acc, _mm_castpd_si128(_mm_cmplt_pd(a, b))); }
  static int32_t total(C acc) {
    return static_cast<int32_t>(_mm_cvtsi128_si64(acc) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(acc, acc)));
  }
};

}  // namespace

namespace hxpp::simd {
const Kernels sse2_kernels = Body<Sse2>::table;
}
#endif
