// Steps every fuzz target shares: the study region and the host stream
// decoded from the input, and the checks that follow every call.
#ifndef HXPP_FUZZ_HARNESS_H
#define HXPP_FUZZ_HARNESS_H

#include <bit>
#include <cstdint>
#include <vector>

#include "decode.h"
#include "fuzz_host.h"
#include "guarded.h"

namespace fuzz {

// The fill of output arrays: a signalling NaN, which no arithmetic yields,
// so a slot that holds it was not written (or got its entry value back).
inline constexpr double untouched = std::bit_cast<double>(std::uint64_t{0x7ff4000000000badu});

struct Region {
  double xl, xu, yl, yu;
  bool usable;  // both widths non-zero, as the library tests it
  double wx() const { return xu - xl; }
  double wy() const { return yu - yl; }
};

// Decodes four bounds and sets them with hxrect, checking that it refuses
// exactly the unusable ones, with the region message and no stream call.
Region set_region(Decoder &d);

// The rest of the input becomes the host stream: a seed, then the script.
void set_stream_from(Decoder &d);

// An error was the region's, reported before the call touched the stream.
void expect_region_error(const Record &r);

// A pattern of n points (none for n <= 0): a byte saying how many points are
// decoded from the input, the rest spread over the region (or over the unit
// square where a bound or width is not finite).
struct Pattern {
  std::vector<double> x, y;
};
Pattern decode_pattern(Decoder &d, std::int32_t n, const Region &reg);

// The outputs of a refused rectangle routine: the region error, and x, y
// still all `untouched`.
void expect_refused(const Record &r, const Guarded<double> &x, const Guarded<double> &y);

inline bool is_untouched(double v) { return same_bits(v, untouched); }

}  // namespace fuzz

#endif
