// hxgrid_work: any n (raw 32-bit values, and small counts). Checks: the
// sizes 3 n + 3 ints and 2 n + 2 doubles (n <= 0 as 0) when they fit in
// 32 bits, else the size error with neither cell written; n unchanged, no
// host stream call, nothing written outside the three cells. One call is a
// few operations: nothing to scale.
#include "hxpp.h"
#include "support/grid.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  fuzz::check_sizing(d, hxgrid_work, {3, 3, 2, 2});
  return 0;
}
