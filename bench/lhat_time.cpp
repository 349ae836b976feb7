// Times the threaded L-hat of a pattern read from a file, for comparisons
// run from other programs (bench/lest_comparison.R).
//   hxpp_lhat_time FILE XL XU YL YU NBINS RMAX THREADS REPS [grid]
// FILE holds one point per line, "x y". Prints the fastest of REPS calls in
// seconds ("seconds S"), then the L-hat values ("lhat v0 v1 ...").
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/core.h"

int main(int argc, char **argv) {
  if (argc != 10 && argc != 11) {
    std::fprintf(stderr, "usage: %s FILE XL XU YL YU NBINS RMAX THREADS REPS [grid]\n", argv[0]);
    return 2;
  }
  std::FILE *f = std::fopen(argv[1], "r");
  if (f == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::vector<double> x, y;
  for (double a, b; std::fscanf(f, "%lf %lf", &a, &b) == 2;) {
    x.push_back(a);
    y.push_back(b);
  }
  std::fclose(f);
  const hxpp::core::Region g{std::atof(argv[2]), std::atof(argv[3]), std::atof(argv[4]),
                             std::atof(argv[5])};
  const int bins = std::atoi(argv[6]), reps = std::atoi(argv[9]);
  const double rmax = std::atof(argv[7]);
  const auto threads = static_cast<unsigned>(std::atoi(argv[8]));
  const bool grid = argc == 11 && std::strcmp(argv[10], "grid") == 0;
  if (bins < 1 || reps < 1) {
    std::fprintf(stderr, "NBINS and REPS must be at least 1\n");
    return 2;
  }
  std::vector<double> lhat(bins);
  double best = 0;
  for (int r = 0; r < reps; ++r) {
    std::int32_t k = bins;
    double dmin, maxdev;
    const auto t0 = std::chrono::steady_clock::now();
    const hxpp::core::Status s = hxpp::core::khat_rect_threaded(
        g, x.data(), y.data(), static_cast<std::int32_t>(x.size()), k, lhat.data(), dmin, maxdev,
        rmax, grid, threads);
    const double sec = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!s) {
      std::fprintf(stderr, "%s\n", s.message());
      return 1;
    }
    if (r == 0 || sec < best) best = sec;
  }
  std::printf("seconds %.6f\nlhat", best);
  for (double v : lhat) std::printf(" %.17g", v);
  std::printf("\n");
  return 0;
}
