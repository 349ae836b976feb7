// Mersenne Twister MT19937 with R's seeding and output mapping, so that a
// seed s gives the variates of set.seed(s); runif() in R.
#include "core/core.h"

namespace hxpp::core {

namespace {

constexpr int M = 397;
constexpr std::uint32_t upper_mask = 0x80000000u;
constexpr std::uint32_t lower_mask = 0x7fffffffu;
constexpr std::uint32_t matrix_a = 0x9908b0dfu;
constexpr double two_to_minus_32 = 2.3283064365386963e-10;
constexpr double one_over_two_to_32_minus_1 = 2.328306437080797e-10;

std::uint32_t lcg_step(std::uint32_t s) { return 69069u * s + 1u; }

std::uint32_t twist(std::uint32_t upper, std::uint32_t lower, std::uint32_t far) {
  const std::uint32_t y = (upper & upper_mask) | (lower & lower_mask);
  return far ^ (y >> 1) ^ ((y & 1u) ? matrix_a : 0u);
}

}  // namespace

void MtStream::reseed(std::int32_t seed) {
  auto s = static_cast<std::uint32_t>(seed);
  for (int j = 0; j < 50; ++j) s = lcg_step(s);
  s = lcg_step(s);  // the position word, replaced below
  for (auto &word : mt_) {
    s = lcg_step(s);
    word = s;
  }
  pos_ = N;
}

void MtStream::regenerate() {
  int k = 0;
  for (; k < N - M; ++k) mt_[k] = twist(mt_[k], mt_[k + 1], mt_[k + M]);
  for (; k < N - 1; ++k) mt_[k] = twist(mt_[k], mt_[k + 1], mt_[k + (M - N)]);
  mt_[N - 1] = twist(mt_[N - 1], mt_[0], mt_[M - 1]);
  pos_ = 0;
}

std::uint32_t MtStream::next_word() {
  if (pos_ >= N) regenerate();
  std::uint32_t y = mt_[pos_++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;
  return y;
}

double MtStream::next() {
  const double u = next_word() * two_to_minus_32;
  // Keep the variate strictly inside (0, 1), as R does.
  if (u <= 0.0) return 0.5 * one_over_two_to_32_minus_1;
  if (1.0 - u <= 0.0) return 1.0 - 0.5 * one_over_two_to_32_minus_1;
  return u;
}

}  // namespace hxpp::core
