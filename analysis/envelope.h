// The simulations of an envelope: simulation k draws its pattern from its
// own seed (seeds.h, simulate_seeded) and gives one L-hat curve, so the
// curves do not depend on the number of threads, on how the simulations are
// split into chunks, or on which machine runs a chunk.
//
// An envelope runs in three steps that front ends may call separately:
//   1. simulation_seeds(master, s)                       (seeds.h)
//   2. simulate_curves(spec, seeds, k0, k1, ...)         chunks [k0, k1) anywhere
//   3. global_tests(observed, curves, ...), verdict(...) (global_tests.h, verdict.h)
// run_envelope does all three on this machine.
#ifndef HXPP_ANALYSIS_ENVELOPE_H
#define HXPP_ANALYSIS_ENVELOPE_H

#include <cstdint>
#include <memory>
#include <vector>

#include "core/core.h"
#include "estimate.h"
#include "global_tests.h"
#include "models.h"
#include "progress.h"
#include "verdict.h"
#include "window.h"

namespace hxpp::analysis {

// What every simulation of an envelope does: n points of the model in the
// region, then their L-hat with the settings.
// With a window, the patterns and L-hat are the window's and region is its
// bounding box (which the model checks and the bins use).
struct EnvelopeSpec {
  Model model;
  Region region;
  std::int32_t n = 0;
  LhatSettings lhat;
  std::shared_ptr<const Window> window = nullptr;
};

// Checks the region, the model for n points and the L-hat settings; throws Error.
void check_envelope_spec(const EnvelopeSpec &spec);

// The uniform model's mean of L-hat at the bin ends t for the request's n
// points in its window or region (uniform_mean.h); empty for other models.
// What global_tests takes as uniform_mean.
std::vector<double> model_centre(const EnvelopeSpec &spec, const std::vector<double> &t);

// Throws Error when s simulations of the request, with their tests, are more
// than 2^28 curve values or need more memory than this process may use
// (memory.h); front ends that run the steps apart call it before the first.
void check_envelope_memory(const EnvelopeSpec &spec, std::int64_t s, unsigned threads = 0);

// Curves of simulations: count curves of bins values each, curve i at
// values[i * bins .. i * bins + bins - 1] (a bins x count column-major matrix).
struct Curves {
  std::int32_t bins = 0;
  std::int64_t count = 0;
  std::vector<double> values;
};

// The L-hat curves of simulations k0 .. k1 - 1, k0 <= k1 <= seeds.size(),
// simulation k from seeds[k], on `threads` worker threads (0: all cores).
// progress (on the calling thread) sees the simulations done. The first
// simulation that fails stops the run; its error is thrown.
Curves simulate_curves(const EnvelopeSpec &spec, const std::vector<std::int32_t> &seeds,
                       std::int64_t k0, std::int64_t k1, unsigned threads = 0,
                       const Progress &progress = {});

struct EnvelopeResult {
  Lhat observed;
  std::vector<std::int32_t> seeds;
  Curves curves;
  TestResult tests;
  Verdict verdict;
};

// The whole envelope of s simulations for the observed pattern x, y
// (n points): the observed L-hat (on `threads` threads), the seeds
// from master, the curves, the tests and the verdict.
EnvelopeResult run_envelope(const EnvelopeSpec &spec, const double *x, const double *y,
                            core::Stream &master, std::int64_t s, const TestOptions &options,
                            unsigned threads = 0, const Progress &progress = {});

}  // namespace hxpp::analysis

#endif
