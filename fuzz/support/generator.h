// The built-in generator's step, computed independently of the library: the
// state times 16807, reduced modulo 2^31 - 1 into 0 .. 2^31 - 2 through a
// 64-bit product.
#ifndef HXPP_FUZZ_GENERATOR_H
#define HXPP_FUZZ_GENERATOR_H

#include <cstdint>

namespace fuzz {

inline std::int32_t minimal_standard_step(std::int32_t s) {
  std::int64_t t = (16807 * static_cast<std::int64_t>(s)) % 2147483647;
  if (t < 0) t += 2147483647;
  return static_cast<std::int32_t>(t);
}

}  // namespace fuzz

#endif
