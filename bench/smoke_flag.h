// The --smoke flag of the benchmark programs: small sizes that only show the
// benchmarks run. The other arguments go on to Google Benchmark.
#ifndef HXPP_BENCH_SMOKE_FLAG_H
#define HXPP_BENCH_SMOKE_FLAG_H

#include <cstring>
#include <vector>

// Whether argv holds --smoke; args gets every other argument.
inline bool take_smoke_flag(int argc, char **argv, std::vector<char *> &args) {
  bool smoke = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--smoke") == 0)
      smoke = true;
    else
      args.push_back(argv[i]);
  }
  return smoke;
}

#endif
