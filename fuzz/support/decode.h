// Turns the fuzzer's bytes into call arguments: counts, doubles, floats and
// coordinate vectors. Every value can take any bit pattern, while the common
// cases (small counts, short exact decimals, special values) stay a byte or
// two away so the fuzzer reaches the deep paths of each routine.
//
// Byte layout, read front to back; past the end every byte reads as 0:
//   real():    selector s, then   s < 0x40  special value table[s % size]
//                                 s < 0x80  8 raw bytes (any bit pattern)
//                                 s < 0xc0  int16 / 256 (exact short values)
//                                 else      uint32 / 2^32, in [0, 1)
//   count(cap): selector s, then  s < 0x80  s, or s % (cap + 1) above cap
//                                 s < 0xe0  uint16 % (cap + 1)
//                                 s < 0xf0  -(uint32 & 0x7fffffff)
//                                 else      special count table[s - 0xf0]
//   real32(): as real(), with float specials and 4 raw bytes.
// Counts never exceed cap, so the arrays they describe stay small.
#ifndef HXPP_FUZZ_DECODE_H
#define HXPP_FUZZ_DECODE_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

class Decoder {
 public:
  Decoder(const std::uint8_t *data, std::size_t size) : p_(data), end_(data + size) {}

  bool exhausted() const { return p_ == end_; }
  std::size_t remaining() const { return static_cast<std::size_t>(end_ - p_); }

  std::uint8_t byte();
  std::uint16_t u16();
  std::uint32_t u32();
  std::uint64_t u64();

  double real();
  float real32();
  std::int32_t count(std::int32_t cap);

  // n coordinates (none when n <= 0): the first `from_bytes` of them decoded
  // with real(), the rest spread over [lo, lo + width) by a generator seeded
  // from the input, so that long vectors still form a point pattern.
  std::vector<double> coords(std::int32_t n, std::size_t from_bytes, double lo, double width);

  // The bytes not yet read, as the script of the host stream.
  const std::uint8_t *rest() const { return p_; }

 private:
  const std::uint8_t *p_;
  const std::uint8_t *end_;
  std::uint64_t mix_ = 0x9e3779b97f4a7c15u;
};

// A double of [0, 1) from 53 random bits of a SplitMix64 state.
double unit_from(std::uint64_t &state);

// The bounds of a region usable for spreading points: the given bound when
// finite, else 0; the width when finite, else 1.
double finite_or(double v, double fallback);

}  // namespace fuzz

#endif
