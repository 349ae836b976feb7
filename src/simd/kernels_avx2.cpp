// Kernels on four-lane AVX vectors, for processors with AVX2. Only the code
// below the target switch is compiled for them; dispatch.cpp calls it only
// when the processor has AVX2. No fused multiply-add is enabled.
#include <cstdint>

#include "simd/kernel_tables.h"

#if HXPP_SIMD_X86
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "simd/kernel_body.h"

namespace {

struct Avx2 {
  using V = __m256d;
  static constexpr int lanes = 4;
  static V load(const double *p) { return _mm256_loadu_pd(p); }
  static V set1(double v) { return _mm256_set1_pd(v); }
  static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V add(V a, V b) { return _mm256_add_pd(a, b); }
  static V abs(V a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
  static unsigned mask(V m) { return static_cast<unsigned>(_mm256_movemask_pd(m)); }
  // Ordered, quiet predicates: false when either operand is NaN.
  static unsigned lt(V a, V b) { return mask(_mm256_cmp_pd(a, b, _CMP_LT_OQ)); }
  static unsigned le(V a, V b) { return mask(_mm256_cmp_pd(a, b, _CMP_LE_OQ)); }
  static unsigned ge(V a, V b) { return mask(_mm256_cmp_pd(a, b, _CMP_GE_OQ)); }
  static V keep_min(V acc, V v) { return _mm256_min_pd(v, acc); }
  static V keep_max(V acc, V v) { return _mm256_max_pd(v, acc); }
  static void store(double *p, V v) { _mm256_storeu_pd(p, v); }
  // A true lane of a comparison is all ones, -1 as a 64-bit integer.
  using C = __m256i;
  static C zero() { return _mm256_setzero_si256(); }
  static C add_lt(C acc, V a, V b) {
    return _mm256_sub_epi64(acc, _mm256_castpd_si256(_mm256_cmp_pd(a, b, _CMP_LT_OQ)));
  }
  static int32_t total(C acc) {
    const __m128i s = _mm_add_epi64(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
    return static_cast<int32_t>(_mm_cvtsi128_si64(s) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(s, s)));
  }
};

}  // namespace

namespace hxpp::simd {
const Kernels avx2_kernels = Body<Avx2>::table;
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif
