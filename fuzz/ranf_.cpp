// ranf_: any 32-bit state in ppseeds_, up to 255 steps. Each step stores
// 16807 s reduced modulo 2^31 - 1 into 0 .. 2^31 - 2 (checked against a
// 64-bit product) and returns the stored state rounded to single precision
// times 2^-31, which lies in [0, 1], and in [2^-31, 1] from a valid state.
#include <cstdint>

#include "hxpp.h"
#include "support/generator.h"
#include "support/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  ppseeds_ = static_cast<std::int32_t>(d.u32());
  const int steps = d.byte();
  for (int i = 0; i < steps; ++i) {
    const std::int32_t before = ppseeds_;
    float u = -1.0f;
    const fuzz::Record &rec = fuzz::call([&] { u = ranf_(); });
    FUZZ_CHECK(!rec.recovered && fuzz::no_stream(rec), "ranf_ reported an error or used the stream");
    const std::int32_t after = fuzz::minimal_standard_step(before);
    FUZZ_CHECK(ppseeds_ == after, "state is not 16807 s mod 2^31 - 1");
    FUZZ_CHECK(u == static_cast<float>(after) * 0x1p-31f, "result is not the state times 2^-31");
    FUZZ_CHECK(u >= 0.0f && u <= 1.0f, "result outside [0, 1]");
    FUZZ_CHECK(after == 0 || u >= 0x1p-31f, "zero from a valid state");
  }
  return 0;
}
