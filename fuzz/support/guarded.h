// Caller arrays with guard zones: the elements sit between two zones of a
// fixed byte pattern, which must be intact after every library call. Under
// AddressSanitizer the zones are also poisoned, so a stray access is caught
// at the instruction that makes it.
#ifndef HXPP_FUZZ_GUARDED_H
#define HXPP_FUZZ_GUARDED_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fuzz {

// The bits of a 4- or 8-byte value, for exact comparison (NaNs included),
// without memcmp, whose calls the fuzzer would trace.
template <class T>
auto bits_of(T v) {
  static_assert(sizeof(T) == 4 || sizeof(T) == 8);
  if constexpr (sizeof(T) == 8)
    return std::bit_cast<std::uint64_t>(v);
  else
    return std::bit_cast<std::uint32_t>(v);
}

template <class T>
bool same_bits(T a, T b) {
  return bits_of(a) == bits_of(b);
}

// Unpoisons/poisons [p, p + n) when built with AddressSanitizer.
void asan_poison(const void *p, std::size_t n);
void asan_unpoison(const void *p, std::size_t n);

class GuardedBytes {
 public:
  static constexpr std::size_t zone = 64;  // bytes on each side
  static constexpr std::uint8_t pattern = 0xa5;

  explicit GuardedBytes(std::size_t bytes);
  ~GuardedBytes();
  GuardedBytes(const GuardedBytes &) = delete;
  GuardedBytes &operator=(const GuardedBytes &) = delete;

  // First element; for an empty array, the start of the back zone.
  std::uint8_t *data() { return buf_.data() + zone; }
  std::size_t size() const { return bytes_; }

  // Both zones still hold the pattern.
  bool zones_intact() const;

 private:
  std::size_t bytes_;
  std::vector<std::uint8_t> buf_;
};

// n elements of T, filled with `fill`, between guard zones. n <= 0 gives an
// empty array whose pointer lies on the back zone: any access is a fault.
template <class T>
class Guarded {
 public:
  Guarded(std::int64_t n, T fill) : mem_(n > 0 ? static_cast<std::size_t>(n) * sizeof(T) : 0) {
    for (std::size_t i = 0; i < count(); ++i) std::memcpy(data() + i, &fill, sizeof(T));
  }
  explicit Guarded(const std::vector<T> &v) : mem_(v.size() * sizeof(T)) {
    if (!v.empty()) std::memcpy(data(), v.data(), v.size() * sizeof(T));
  }

  T *data() { return reinterpret_cast<T *>(mem_.data()); }
  const T *data() const { return reinterpret_cast<const T *>(const_cast<GuardedBytes &>(mem_).data()); }
  std::size_t count() const { return mem_.size() / sizeof(T); }
  T &operator[](std::size_t i) { return data()[i]; }
  bool zones_intact() const { return mem_.zones_intact(); }

  // Element bits equal to those of v (bitwise, so NaNs compare too).
  bool same_bits(const std::vector<T> &v) const {
    if (v.size() != count()) return false;
    for (std::size_t i = 0; i < count(); ++i)
      if (!fuzz::same_bits(v[i], data()[i])) return false;
    return true;
  }
  // Every element has the bits of v.
  bool all_bits(T v) const {
    for (std::size_t i = 0; i < count(); ++i)
      if (!fuzz::same_bits(data()[i], v)) return false;
    return true;
  }

 private:
  GuardedBytes mem_;
};

}  // namespace fuzz

#endif
