// Prints, as C99 hex floats, what the host substitute gives for one seed: the
// first COUNT variates of the stream, then, after seeding again, a uniform
// pattern of N points from hxpdata in the rectangle XL XU YL YU (all x, then
// all y). r_stream.R prints the same from R; the two must agree bit for bit.
//
// usage: r_stream_dump SEED COUNT N XL XU YL YU
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "hxpp.h"
#include "hxpp_host.hpp"

int main(int argc, char **argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: r_stream_dump SEED COUNT N XL XU YL YU\n");
    return 2;
  }
  const auto seed = static_cast<std::int32_t>(std::strtol(argv[1], nullptr, 10));
  const long count = std::strtol(argv[2], nullptr, 10);
  const auto n = static_cast<std::int32_t>(std::strtol(argv[3], nullptr, 10));
  const double bounds[4] = {std::strtod(argv[4], nullptr), std::strtod(argv[5], nullptr),
                            std::strtod(argv[6], nullptr), std::strtod(argv[7], nullptr)};
  if (count < 0 || n < 0) return 2;

  hxpp::host::seed(seed);
  for (long i = 0; i < count; ++i) std::printf("%a\n", hxpp_host_unif());

  std::vector<double> x(static_cast<std::size_t>(n)), y(x.size());
  double *px = x.data(), *py = y.data();
  hxpp::host::seed(seed);
  hxpp::host::call([&] {
    hxrect(bounds);
    hxpdata(&n, px, py);
  });
  for (double v : x) std::printf("%a\n", v);
  for (double v : y) std::printf("%a\n", v);
  return 0;
}
