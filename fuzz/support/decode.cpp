/*
 * Turns raw input bytes into numbers: a selector byte picks a special-value table or the payload
 * format that follows. The multi-byte readers, the reals and the counts all pull their input
 * through byte(), so the order of calls decides what each value becomes. byte() also folds what it
 * reads into mix_, which coords() uses as its generator state. Running out of input is no error,
 * since the reads then go on yielding zeros.
 */
#include "decode.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace fuzz {
namespace {

constexpr double dnan = std::numeric_limits<double>::quiet_NaN();
constexpr double dinf = std::numeric_limits<double>::infinity();
constexpr float fnan = std::numeric_limits<float>::quiet_NaN();
constexpr float finf = std::numeric_limits<float>::infinity();

// Entry 0 is what an exhausted input decodes to.
constexpr double special_reals[] = {
    0.0,      -0.0,     1.0,       -1.0,           0.5,      2.0,
    dnan,     -dnan,    dinf,      -dinf,          DBL_MAX,  -DBL_MAX,
    DBL_MIN,  4.9406564584124654e-324,             -4.9406564584124654e-324,
    DBL_EPSILON,        1.0 - DBL_EPSILON / 2,     1.0 + DBL_EPSILON,
    1e-300,   1e300,    0.1,       10.0,           0.25,     1e-8,
    2147483648.0,       -2147483648.0,             2147483647.0,
    9007199254740992.0, 1.3407807929942596e154,    0.7071067811865476,
    3.0,      1e6};

constexpr float special_floats[] = {
    0.0f,     -0.0f,    1.0f,      -1.0f,          0.5f,     2.0f,
    fnan,     -fnan,    finf,      -finf,          FLT_MAX,  -FLT_MAX,
    FLT_MIN,  1.4e-45f, 5.0f,      104.0f,         88.0f,    -88.0f,
    -104.0f,  1e-7f,    0.1f,      10.0f,          100.0f,   1e30f,
    16777216.0f,        16777217.0f,               0.25f,    1e-30f,
    1000.0f,  3.0f,     1.0f - FLT_EPSILON / 2,    0.01f};

// Indexed by s - 0xf0 without a modulo, so it must keep 16 entries for selectors 0xf0 to 0xff.
constexpr std::int32_t special_counts[] = {
    INT32_MIN, INT32_MIN + 1, -1, -2, -65536, INT32_MIN / 2, -2147483647 / 40, 0,
    1,         2,             3,  4,  5,      8,             16,              32};

template <class T, std::size_t N>
constexpr std::size_t size_of(const T (&)[N]) {
  return N;
}

}  // namespace

std::uint8_t Decoder::byte() {
  // Returns before mix_ is touched, so reads past the end leave the coordinate generator's state
  // alone.
  if (p_ == end_) return 0;
  const std::uint8_t b = *p_++;
  mix_ = (mix_ ^ b) * 0x100000001b3u;
  return b;
}

std::uint16_t Decoder::u16() {
  // The low byte is read in its own statement because the operands of | have no fixed evaluation
  // order. Bytes 0x34, 0x12 give 0x1234.
  const std::uint16_t lo = byte();
  return static_cast<std::uint16_t>(lo | (byte() << 8));
}

std::uint32_t Decoder::u32() {
  const std::uint32_t lo = u16();
  return lo | (static_cast<std::uint32_t>(u16()) << 16);
}

std::uint64_t Decoder::u64() {
  const std::uint64_t lo = u32();
  return lo | (static_cast<std::uint64_t>(u32()) << 32);
}

double Decoder::real() {
  const std::uint8_t s = byte();
  if (s < 0x40) return special_reals[s % size_of(special_reals)];
  if (s < 0x80) {
    const std::uint64_t bits = u64();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  // The cast restores the sign before dividing: 0xff80 becomes -128 and gives -0.5.
  if (s < 0xc0) return static_cast<std::int16_t>(u16()) / 256.0;
  return u32() * 0x1p-32;
}

float Decoder::real32() {
  const std::uint8_t s = byte();
  if (s < 0x40) return special_floats[s % size_of(special_floats)];
  if (s < 0x80) {
    const std::uint32_t bits = u32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  if (s < 0xc0) return static_cast<float>(static_cast<std::int16_t>(u16())) / 256.0f;
  // Sixteen bits fit a float exactly, so the largest result is 65535/65536; 32 bits could round up
  // to 1.
  return static_cast<float>(u16()) * 0x1p-16f;
}

// cap must not be negative, as cap + 1 is a divisor. With cap 24, selector 100 gives 100 % 25 = 0.
// The negated branch reaches -2147483647 at the lowest, so it cannot overflow.
std::int32_t Decoder::count(std::int32_t cap) {
  const std::uint8_t s = byte();
  std::int32_t n;
  if (s < 0x80)
    n = s <= cap ? s : s % (cap + 1);
  else if (s < 0xe0)
    n = static_cast<std::int32_t>(u16() % (static_cast<std::uint32_t>(cap) + 1));
  else if (s < 0xf0)
    n = -static_cast<std::int32_t>(u32() & 0x7fffffffu);
  else
    n = special_counts[s - 0xf0];
  return n > cap ? cap : n;  // the specials above cap
}

std::vector<double> Decoder::coords(std::int32_t n, std::size_t from_bytes, double lo,
                                    double width) {
  std::vector<double> v;
  if (n <= 0) return v;
  v.resize(static_cast<std::size_t>(n));
  // Seeded by the bytes read before this call. Storing the state back lets a second call, such as
  // y after x, continue the sequence instead of repeating it.
  std::uint64_t state = mix_;
  for (std::size_t i = 0; i < v.size(); ++i)
    v[i] = i < from_bytes ? real() : unit_from(state) * width + lo;
  mix_ = state;
  return v;
}

double unit_from(std::uint64_t &state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  z ^= z >> 31;
  // Dropping 11 bits leaves 53, which a double holds exactly, so the result never rounds up to 1.
  return static_cast<double>(z >> 11) * 0x1p-53;
}

double finite_or(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace fuzz
