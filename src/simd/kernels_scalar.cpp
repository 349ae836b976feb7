// The portable kernels: one element at a time.
#include <cstdint>

#include "simd/kernel_tables.h"
#include "simd/kernel_body.h"

namespace hxpp::simd {
const Kernels scalar_kernels = Body<One>::table;
}
