// Caller arrays with guard zones: the elements sit between two zones of a
// fixed byte pattern, which must be intact after every library call. Under
// AddressSanitizer the zones are also poisoned, so a stray access is caught
// at the instruction that makes it.
#ifndef HXPP_FUZZ_GUARDED_H
#define HXPP_FUZZ_GUARDED_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fuzz {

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
    return v.size() == count() && (v.empty() || std::memcmp(v.data(), data(), v.size() * sizeof(T)) == 0);
  }
  // Every element has the bits of v.
  bool all_bits(T v) const {
    for (std::size_t i = 0; i < count(); ++i)
      if (std::memcmp(data() + i, &v, sizeof(T)) != 0) return false;
    return true;
  }

 private:
  GuardedBytes mem_;
};

}  // namespace fuzz

#endif
