// The kernel table of each compiled target, defined in kernels_<target>.cpp.
#ifndef HXPP_SIMD_KERNEL_TABLES_H
#define HXPP_SIMD_KERNEL_TABLES_H

#include "simd/dispatch.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define HXPP_SIMD_X86 1
#else
#define HXPP_SIMD_X86 0
#endif

namespace hxpp::simd {

extern const Kernels scalar_kernels;
#if HXPP_SIMD_X86
extern const Kernels sse2_kernels;
extern const Kernels avx2_kernels;
#endif

}  // namespace hxpp::simd

#endif
