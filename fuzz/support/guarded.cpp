#include "guarded.h"

#if defined(__SANITIZE_ADDRESS__)
#define HXPP_FUZZ_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HXPP_FUZZ_ASAN 1
#endif
#endif

#ifdef HXPP_FUZZ_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace fuzz {

void asan_poison(const void *p, std::size_t n) {
#ifdef HXPP_FUZZ_ASAN
  ASAN_POISON_MEMORY_REGION(p, n);
#else
  (void)p;
  (void)n;
#endif
}

void asan_unpoison(const void *p, std::size_t n) {
#ifdef HXPP_FUZZ_ASAN
  ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
  (void)p;
  (void)n;
#endif
}

// The zone size is a multiple of the shadow granule, so the front zone and
// the elements start on granule boundaries and poisoning is exact.
static_assert(GuardedBytes::zone % 8 == 0);

GuardedBytes::GuardedBytes(std::size_t bytes) : bytes_(bytes), buf_(bytes + 2 * zone, pattern) {
  asan_poison(buf_.data(), zone);
  asan_poison(buf_.data() + zone + bytes_, zone);
}

GuardedBytes::~GuardedBytes() { asan_unpoison(buf_.data(), buf_.size()); }

bool GuardedBytes::zones_intact() const {
  const std::uint8_t *front = buf_.data();
  const std::uint8_t *back = buf_.data() + zone + bytes_;
  asan_unpoison(front, zone);
  asan_unpoison(back, zone);
  bool ok = true;
  for (std::size_t i = 0; i < zone; ++i) ok = ok && front[i] == pattern && back[i] == pattern;
  asan_poison(front, zone);
  asan_poison(back, zone);
  return ok;
}

}  // namespace fuzz
