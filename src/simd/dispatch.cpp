/*
 * Chooses a target from what the processor supports and the environment allows, and maps a target
 * to its kernel table.
 */
#include "simd/dispatch.h"

#include <cstdlib>
#include <cstring>

#include "simd/kernel_tables.h"

namespace hxpp::simd {

namespace {

Target widest_supported() {
#if HXPP_SIMD_X86
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return Target::avx2;
  return Target::sse2;
#else
  return Target::scalar;
#endif
}

// The target named by HXPP_SIMD, or avx2 (no limit) when unset or unknown.
Target requested() {
  const char *name = std::getenv("HXPP_SIMD");
  if (name == nullptr) return Target::avx2;
  if (std::strcmp(name, "scalar") == 0) return Target::scalar;
  if (std::strcmp(name, "sse2") == 0) return Target::sse2;
  return Target::avx2;
}

}  // namespace

Target active_target() {
  const Target best = widest_supported();
  const Target wanted = requested();
  // Enum values rise with vector width, so the smaller wins: sse2 (1) requested on an avx2 (2)
  // processor gives sse2.
  return wanted < best ? wanted : best;
}

const Kernels &kernels(Target target) {
  const Target best = widest_supported();
  // Callers may pass a target directly, so one the processor cannot execute is lowered here too.
  if (best < target) target = best;
#if HXPP_SIMD_X86
  if (target == Target::avx2) return avx2_kernels;
  if (target == Target::sse2) return sse2_kernels;
#endif
  return scalar_kernels;
}

}  // namespace hxpp::simd
