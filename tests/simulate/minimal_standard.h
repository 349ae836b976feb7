// An independent model of the built-in generator's state for tests: the
// state times 16807^k reduced modulo 2^31 - 1 with 64-bit products, so that
// tests can jump ahead or back by any number of steps.
#ifndef HXPP_TESTS_MINIMAL_STANDARD_H
#define HXPP_TESTS_MINIMAL_STANDARD_H

#include <cstdint>

namespace minstd {

constexpr std::int64_t modulus = 2147483647;
constexpr std::int64_t multiplier = 16807;

// a^e modulo 2^31 - 1, a in 0 .. 2^31 - 2.
constexpr std::int64_t power(std::int64_t a, std::int64_t e) {
  std::int64_t r = 1;
  for (; e > 0; e >>= 1, a = a * a % modulus)
    if (e & 1) r = r * a % modulus;
  return r;
}

// The state k steps after s (k < 0: before it; s a valid state). A state
// outside 1 .. 2^31 - 2 steps to 16807 s reduced into 0 .. 2^31 - 2. Inverse
// steps use 16807^(m - 2), the inverse of 16807 modulo the prime m.
constexpr std::int32_t jump(std::int32_t s, std::int64_t k) {
  const std::int64_t a = k >= 0 ? power(multiplier, k) : power(power(multiplier, modulus - 2), -k);
  const std::int64_t reduced = (s % modulus + modulus) % modulus;
  return static_cast<std::int32_t>(reduced * a % modulus);
}

// The output the generator gives when it stores state t: t rounded to float,
// times 2^-31.
inline float output(std::int32_t t) { return static_cast<float>(t) * 0x1p-31f; }

}  // namespace minstd

#endif
