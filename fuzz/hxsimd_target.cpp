// hxsimd_target: HXPP_SIMD unset, set to each of its three names, or to a
// name from the input (unknown, empty, a prefix). Checks: the target is
// 0 .. 2, the widest this processor has (AVX2, else SSE2 on x86-64, else
// none) unless scalar or sse2 lowers it, and the same at a second call; only
// *target is written, with no host service called. Then one polygon from the
// input is tested by W_point_in_polygon on every target, which must all give
// the same answer (the grid targets compare the other kernels across
// targets, by running the plain and the grid routine on targets the input
// picks). At most 1024 vertices, three calls: microseconds.
#include <cstdlib>
#include <cstring>
#include <string>

#include "hxpp.h"
#include "support/grid.h"

namespace {

std::int32_t widest() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? 2 : 1;
#else
  return 0;
#endif
}

std::int32_t target_now() {
  fuzz::Guarded<std::int32_t> t(1, -7);
  const fuzz::Record &rec = fuzz::call([&] { hxsimd_target(t.data()); });
  FUZZ_CHECK(!rec.recovered && fuzz::no_stream(rec), "reported an error or used the stream");
  FUZZ_CHECK(t.zones_intact(), "wrote outside *target");
  FUZZ_CHECK(0 <= t[0] && t[0] <= 2, "target outside 0 .. 2");
  return t[0];
}

// The target HXPP_SIMD = name asks for: scalar and sse2 lower it, anything
// else leaves the widest.
std::int32_t expected(const char *name) {
  const std::int32_t best = widest();
  if (name == nullptr) return best;
  if (std::strcmp(name, "scalar") == 0) return 0;
  if (std::strcmp(name, "sse2") == 0) return best < 1 ? best : 1;
  return best;
}

std::int32_t inside(double px, double py, std::vector<double> &xp, std::vector<double> &yp,
                    std::int32_t npoly) {
  std::int32_t in = -7;
  const fuzz::Record &rec =
      fuzz::call([&] { W_point_in_polygon(&px, &py, xp.data(), yp.data(), &npoly, &in); });
  FUZZ_CHECK(!rec.recovered && fuzz::no_stream(rec), "reported an error or used the stream");
  return in;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  const std::uint8_t choice = d.byte();
  static const char *const names[] = {"scalar", "sse2", "avx2", "", "SSE2", "sse", "avx2 "};
  std::string name;
  if (choice < 0x80) {
    name = names[choice % 7];
  } else {
    for (std::uint8_t len = d.byte() % 8; len > 0; --len)
      name.push_back(static_cast<char>(1 + d.byte() % 255));
  }
  const bool unset = choice == 0x7f;
  if (unset) unsetenv("HXPP_SIMD");
  else setenv("HXPP_SIMD", name.c_str(), 1);
  const std::int32_t t = target_now();
  FUZZ_CHECK(t == expected(unset ? nullptr : name.c_str()), "target other than HXPP_SIMD asks for");
  FUZZ_CHECK(target_now() == t, "target changed between two calls");

  const double px = d.real(), py = d.real();
  const std::int32_t npoly = d.count(1024);
  const std::size_t from_bytes = d.byte();
  std::vector<double> xp = d.coords(npoly, from_bytes, -1, 2), yp = d.coords(npoly, from_bytes, -1, 2);
  xp.resize(npoly > 0 ? static_cast<std::size_t>(npoly) : 0);
  yp.resize(xp.size());
  std::int32_t answers[3];
  for (std::uint8_t level = 0; level < 3; ++level) {
    fuzz::use_simd(level);
    answers[level] = inside(px, py, xp, yp, npoly);
  }
  fuzz::reset_simd();
  FUZZ_CHECK(answers[0] == answers[1] && answers[1] == answers[2],
             "W_point_in_polygon differs between vector targets");
  return 0;
}
