// The core's threaded L-hat against hxkhat_rect: the inputs of the
// hxkhat_rect target (any region, counts from -2^31 to 256 points and 4096
// bins, any rmax and coordinates), plain or grid form and 1 to 8 threads
// from the input, and a vector target for each call. Checks that
// core::khat_rect_threaded gives hxkhat_rect's error (the same text) or
// none, and bit for bit the same nbins, lhat, dmin and maxdev; that a
// refused call writes nothing; and that nothing is written outside the
// arrays and the inputs stay unchanged. The fuzz build cuts the pairs into
// blocks of 61, so that small patterns run through many blocks, rows split
// between them.
#include <cstring>

#include "core/core.h"
#include "hxpp.h"
#include "support/args.h"
#include "support/grid.h"
#include "support/khat_outputs.h"

namespace {

constexpr std::int32_t max_points = 256;
constexpr std::int32_t max_bins = 4096;

using Outputs = fuzz::KhatOutputs;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Decoder d(data, size);
  const fuzz::Region reg = fuzz::set_region(d);
  const fuzz::KhatArgs a = fuzz::decode_khat_args(d, max_points, max_bins);
  const std::uint8_t simd = d.byte(), form = d.byte();
  const bool grid = (form & 1u) != 0;
  const unsigned threads = 1u + ((form >> 1) & 7u);
  const fuzz::Pattern p = fuzz::decode_pattern(d, a.n, reg);
  fuzz::Guarded<double> x(p.x), y(p.y);

  Outputs plain(a.k), threaded(a.k);
  fuzz::use_simd(simd);
  const fuzz::Record rec = fuzz::call([&] {
    std::int32_t n = a.n;
    double limit = a.rmax;
    hxkhat_rect(x.data(), y.data(), &n, plain.nbins.data(), plain.lhat.data(), plain.dmin.data(),
                plain.maxdev.data(), &limit);
  });
  fuzz::use_simd(simd >> 2);
  const hxpp::core::Status s = hxpp::core::khat_rect_threaded(
      {reg.xl, reg.xu, reg.yl, reg.yu}, x.data(), y.data(), a.n, threaded.nbins[0],
      threaded.lhat.data(), threaded.dmin[0], threaded.maxdev[0], a.rmax, grid, threads);
  fuzz::reset_simd();
  FUZZ_CHECK(x.zones_intact() && y.zones_intact() && threaded.zones_intact(), "wrote outside its arrays");
  FUZZ_CHECK(x.same_bits(p.x) && y.same_bits(p.y), "changed an input");
  FUZZ_CHECK(rec.recovered == !s.ok(), "error differs from hxkhat_rect's");
  FUZZ_CHECK(!rec.recovered || std::strcmp(rec.message, s.message()) == 0,
             "error text differs from hxkhat_rect's");
  FUZZ_CHECK(threaded.same(plain), "result differs from hxkhat_rect's");
  return 0;
}
