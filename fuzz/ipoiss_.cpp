// ipoiss_: any 32-bit state in ppseeds_ and any single-precision mean (NaN,
// infinities, subnormals, huge). The result k is not negative, the generator
// advanced by exactly k + 1 steps, and k is the count of the product of
// uniforms: the first k partial products lie above exp(-mean), the next not.
// A mean beyond about 104 makes exp(-mean) 0 and the loop runs until the
// single-precision product underflows: a few hundred steps at most.
#include <cmath>
#include <cstdint>

#include "hxpp.h"
#include "support/generator.h"
#include "support/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  const std::int32_t start = static_cast<std::int32_t>(d.u32());
  const float mean_in = d.real32();
  fuzz::Guarded<float> mean(1, mean_in);
  ppseeds_ = start;
  std::int32_t k = -1;
  const fuzz::Record &rec = fuzz::call([&] { k = ipoiss_(mean.data()); });
  FUZZ_CHECK(mean.zones_intact() && mean.same_bits({mean_in}), "wrote outside the result");
  FUZZ_CHECK(!rec.recovered && fuzz::no_stream(rec), "reported an error or used the stream");
  FUZZ_CHECK(k >= 0, "negative count");
  // The product of uniforms, step by step from the same state.
  const float bound = std::exp(-mean_in);
  float p = 1.0f;
  std::int32_t s = start;
  for (std::int32_t i = 0; i <= k; ++i) {
    s = fuzz::minimal_standard_step(s);
    p = p * (static_cast<float>(s) * 0x1p-31f);
    FUZZ_CHECK(i == k || bound < p, "stopped late: the product fell to the bound earlier");
  }
  FUZZ_CHECK(!(bound < p), "stopped early: the product is still above the bound");
  FUZZ_CHECK(ppseeds_ == s, "not exactly k + 1 generator steps");
  return 0;
}
