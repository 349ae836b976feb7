// Envelope tests of summary functions (L, G, F, J, g), one at a time or
// several at once, from one set of simulations: simulation k draws its
// pattern from seeds[k] (seeds.h) and gives one curve of every requested
// function, so every function's curves come from the same patterns and do
// not depend on threads or chunks.
//
// Each function alone: the tests of global_tests.h (ERL, MAD, DCLF, the
// bands) on its curves over its bins with rmin <= t and finite values in
// every curve (J is undefined where F reaches 1). MAD and DCLF measure from
// the mean of the other curves (the exact, exchangeable form); only L can
// measure from t, the uniform model's L.
//
// Several at once: the two-step combined rank test (Mrkvicka, Myllymaki and
// Hahn 2017, "Multiple Monte Carlo testing, with applications in spatial
// point processes", Statistics and Computing 27). Step 1: each function's
// ERL measure e_i of every pattern i (observed first). Step 2: the vectors
// (e_i^(1), ..., e_i^(J)) ranked by ERL again, small measures extreme; its
// e value of the observed pattern is the combined p. The combined global
// envelope of each function is the pointwise range of that function's
// curves over the patterns whose combined e is at least the critical
// e_alpha; the observed curves leave some function's envelope exactly when
// p <= alpha (up to ties with an envelope curve, as for ERL alone).
#ifndef HXPP_ANALYSIS_SUMMARY_ENVELOPE_H
#define HXPP_ANALYSIS_SUMMARY_ENVELOPE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "envelope.h"
#include "global_tests.h"
#include "models.h"
#include "progress.h"
#include "summary.h"
#include "window.h"

namespace hxpp::analysis {

struct SummaryEnvelopeSpec {
  Model model;
  Region region;  // with a window: its bounding box
  std::int32_t n = 0;
  SummarySettings settings;
  std::shared_ptr<const Window> window = nullptr;
  std::vector<SummaryKind> functions{SummaryKind::L};
};

// Checks the request (n >= 2, model, settings, at least one function); throws Error.
void check_summary_envelope_spec(const SummaryEnvelopeSpec &spec);

// The curves of simulations k0 .. k1 - 1, one Curves per function in the
// order of the requested functions, on `threads` threads (0: all cores); progress
// sees the simulations done on the calling thread.
std::vector<Curves> simulate_summary_curves(const SummaryEnvelopeSpec &spec,
                                            const std::vector<std::int32_t> &seeds,
                                            std::int64_t k0, std::int64_t k1,
                                            unsigned threads = 0, const Progress &progress = {});

struct FunctionTest {
  SummaryKind kind = SummaryKind::L;
  SummaryCurve observed;
  TestResult tests;  // over the function's own tested bins
};

struct CombinedTest {
  double p = 1;
  double alpha = 0.05;
  std::int64_t members = 0;  // patterns whose curves make the envelopes
  // Per function (in the order requested), over every bin: NaN outside its
  // tested bins; -inf / +inf on the open side of a one-sided test.
  std::vector<std::vector<double>> lo, hi;
  std::vector<std::vector<int>> outside;  // -1 below, 1 above, 0 not outside
};

struct SummaryVerdict {
  Verdict::Kind kind = Verdict::Kind::consistent;
  std::string text;    // "consistent with uniform", "regular", "clustered", ...
  std::string detail;  // the test, p, and where which function left its envelope
  double p = 1;
};

struct SummaryEnvelopeResult {
  std::vector<std::int32_t> seeds;
  std::vector<FunctionTest> functions;
  bool combined_test = false;  // with two or more functions
  CombinedTest combined;
  SummaryVerdict verdict;  // of the combined test with several functions, else the chosen test
};

// The tests from the observed curves and the simulated ones (one Curves per
// function, s curves each): what run_summary_envelope does after simulating.
SummaryEnvelopeResult summary_tests(const SummaryEnvelopeSpec &spec,
                                    std::vector<SummaryCurve> observed,
                                    const std::vector<Curves> &curves, std::int64_t s,
                                    const TestOptions &options);

// The whole run for the observed pattern x, y (n points).
SummaryEnvelopeResult run_summary_envelope(const SummaryEnvelopeSpec &spec, const double *x,
                                           const double *y, core::Stream &master,
                                           std::int64_t s, const TestOptions &options,
                                           unsigned threads = 0, const Progress &progress = {});

}  // namespace hxpp::analysis

#endif
