// The two-stage Monte Carlo test of a fitted model (Dao & Genton 2014,
// "A Monte Carlo adjusted goodness-of-fit test for parametric models
// describing spatial point patterns", JCGS 23; Baddeley, Hardegen, Lawrence,
// Milne, Nair & Rakshit 2017, "On two-stage Monte Carlo tests of composite
// hypotheses", CSDA 114). A global test of a model whose parameters were
// fitted to the same data rejects less often than alpha; the second stage
// measures how much, and corrects it:
//   stage 1: fit the data, simulate s1 patterns from the fit, and take the
//            chosen global test's p-value p_0 of the data (global_tests.h);
//   stage 2: simulate s2 patterns from the same fit; for each, refit it,
//            simulate s1 patterns from its own fit and take its p-value p_j;
//   adjusted p = (1 + #{j : p_j <= p_0}) / (s2 + 1).
// Under the model the p_j and p_0 are exchangeable, so the adjusted test has
// level alpha (up to the Monte Carlo error of s2). The adjusted global
// envelope is the stage-1 envelope at level alpha* = the largest attainable
// stage-1 p-value below p_(m+1), m = floor(alpha (s2 + 1)) - 1, the sorted
// p_j: the data leave it exactly when the adjusted p is at most alpha.
//
// Seeds: s1 + 2 s2 seeds from the master stream; the first s1 serve stage 1;
// stage-2 pattern j takes seeds s1 + 2j (its pattern) and s1 + 2j + 1 (the
// master of its s1 simulations, a core::MtStream), so a chunk of stage-2
// patterns can run anywhere.
#ifndef HXPP_ANALYSIS_TWO_STAGE_H
#define HXPP_ANALYSIS_TWO_STAGE_H

#include <cstdint>
#include <vector>

#include "core/core.h"
#include "envelope.h"
#include "fitted_model.h"
#include "global_tests.h"
#include "progress.h"
#include "verdict.h"

namespace hxpp::analysis {

struct TwoStageSpec {
  FitSpec fit;
  LhatSettings lhat;    // the L-hat curves of the test
  TestOptions options;  // the global test and alpha
};

// Checks the fit, the L-hat settings and the options; throws Error.
void check_two_stage_spec(const TwoStageSpec &spec);

// The envelope of the fitted model: its request for the test's curves.
EnvelopeSpec fitted_envelope_spec(const TwoStageSpec &spec, const Model &model);

// The stage-2 p-values p_j of patterns j0 .. j1 - 1 (0 <= j0 <= j1 <= s2),
// from the fitted values and all s1 + 2 s2 seeds, each pattern on one of
// `threads` threads (0: all cores). progress sees the patterns done.
std::vector<double> second_stage_p(const TwoStageSpec &spec, const std::vector<double> &fitted,
                                   const std::vector<std::int32_t> &seeds, std::int64_t s1,
                                   std::int64_t s2, std::int64_t j0, std::int64_t j1,
                                   unsigned threads = 0, const Progress &progress = {});

struct TwoStageResult {
  Estimate fit;
  Model model;                    // the fitted model
  std::int64_t s1 = 0, s2 = 0;
  std::vector<std::int32_t> seeds;
  EnvelopeResult first;           // the data's stage-1 envelope at alpha (unadjusted)
  std::vector<double> second_p;   // p_j, j = 0 .. s2 - 1
  double p_first = 1;             // p_0, the naive p-value
  double p_adjusted = 1;
  double alpha_adjusted = 0;      // alpha*, the level of the adjusted envelope
  TestResult adjusted;            // the stage-1 tests with the envelope at alpha*
  Verdict verdict;                // from the adjusted test
};

// The last step, from parts computed anywhere: the fit to the data, the
// data's L-hat, its s1 stage-1 curves (seeds 0 .. s1 - 1), all s1 + 2 s2
// seeds and the s2 stage-2 p-values; forms the stage-1 tests, the adjusted
// p-value, alpha*, the adjusted envelope and the verdict.
TwoStageResult combine_two_stage(const TwoStageSpec &spec, Estimate fit, Lhat observed,
                                 Curves first, std::vector<std::int32_t> seeds, std::int64_t s1,
                                 std::int64_t s2, std::vector<double> second_p);

// The whole test on this machine; the observed pattern has the fit's n points.
TwoStageResult run_two_stage(const TwoStageSpec &spec, const double *x, const double *y,
                             core::Stream &master, std::int64_t s1, std::int64_t s2,
                             unsigned threads = 0, const Progress &progress = {});

}  // namespace hxpp::analysis

#endif
