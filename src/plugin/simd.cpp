/*
 * Stores the active target of the kernel dispatch as a plain integer.
 */
#include "hxpp.h"
#include "simd/dispatch.h"

extern "C" void hxsimd_target(int32_t *target) {
  *target = static_cast<int32_t>(hxpp::simd::active_target());
}
