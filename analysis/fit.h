// The Strauss model by pseudo-likelihood: the score (hxplike) of a trial c,
// and the estimate of c, the zero of the score in [0, 1].
//
// The score is the weighted mean neighbour count over a grid, weights
// c^count, minus the target (the observed mean number of neighbours closer
// than r of the points at least r from every side). It increases with c, so
// its zero is unique when it changes sign in [0, 1]. At c = 0 only grid
// locations without a neighbour carry weight: the score there is -target,
// or 0/0 when every location has a neighbour; then the lower end of the
// bracket moves up to the first of 1e-12, 1e-9, 1e-6 and 1e-3 where the
// score is a number. A score not below 0 at the lower end gives that end
// (c = 0 when no point has a neighbour closer than r), a score below 0 at
// c = 1 gives c = 1 (the pattern has more close pairs than a Strauss model
// allows: clustered); both are the largest pseudo-likelihood on [0, 1].
// Otherwise Brent's method finds the zero to 1e-10.
#ifndef HXPP_ANALYSIS_FIT_H
#define HXPP_ANALYSIS_FIT_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/core.h"
#include "progress.h"

namespace hxpp::analysis {

using core::Region;

// Checks r > 0 finite, 2 r below the shorter side, ng in 2 .. 10000; throws Error.
void check_score_args(const Region &region, double r, std::int32_t ng);

// The mean number of other points closer than r, over the points at least r
// from every side; throws Error (argument "r") when there is none.
// A watch (when given) sees the points, and its stop throws Cancelled, as
// in every routine below.
double neighbour_target(const Region &region, const double *x, const double *y,
                        std::int32_t n, double r, core::Watch *watch = nullptr);

// The score at c (grid variant where it pays, unless grid is false).
double strauss_score(const Region &region, const double *x, const double *y, std::int32_t n,
                     double c, double r, std::int32_t ng, double target, bool grid = true,
                     core::Watch *watch = nullptr);

struct StraussFit {
  double c = 0;
  double r = 0, target = 0;
  std::int32_t ng = 0;
  double lower = 0;                    // lower end of the bracket
  double score_lower = 0, score_upper = 0;  // at lower and at 1
  bool sign_change = false;            // the zero lies inside the bracket
  int evaluations = 0;                 // score evaluations
  std::string note;                    // how c was found, one line
};

// progress counts score evaluations (the target's pass as one) in
// fit_progress_scale steps each, of a total that starts at
// fit_nominal_evaluations and grows should more be needed; the last report
// is total of total.
constexpr std::int64_t fit_progress_scale = 1000;
constexpr int fit_nominal_evaluations = 40;
StraussFit fit_strauss(const Region &region, const double *x, const double *y, std::int32_t n,
                       double r, std::int32_t ng, bool grid = true,
                       const Progress &progress = {});

// The same in a window: the target over the points at least r from its
// boundary, the score on the grid locations inside it and at least r from
// its boundary (core::window_plike); r is checked against the window's box.
struct Window;
double neighbour_target(const Window &w, const double *x, const double *y, std::int32_t n,
                        double r, core::Watch *watch = nullptr);
double strauss_score(const Window &w, const double *x, const double *y, std::int32_t n, double c,
                     double r, std::int32_t ng, double target, core::Watch *watch = nullptr);
StraussFit fit_strauss(const Window &w, const double *x, const double *y, std::int32_t n,
                       double r, std::int32_t ng, const Progress &progress = {});

// Brent's method for a zero of f in [a, b] with f(a) fa and f(b) fb of
// opposite signs (or one of them 0), to within tol; evaluations counts calls of f.
double brent_zero(const std::function<double(double)> &f, double a, double b, double fa,
                  double fb, double tol, int &evaluations, int max_iterations = 200);

}  // namespace hxpp::analysis

#endif
