// The Strauss model by pseudo-likelihood: the score (hxplike) of a trial c,
// and the estimate of c, the zero of the score in [0, 1].
//
// The score is the weighted mean neighbour count over a grid, weights
// c^count, minus the target (the observed mean number of neighbours closer
// than r of the points at least r from every side). It increases with c, so
// its zero is unique when it changes sign in [0, 1]. A pattern without close
// pairs (target 0) gives c = 0 and a score below 0 at c = 1 gives c = 1
// (more close pairs than a Strauss model allows: clustered); both are the
// largest pseudo-likelihood on [0, 1]. Otherwise the zero is bracketed: at
// c = 0 only grid locations without a neighbour carry weight, and where
// every location has one the score there is 0/0 and c^t underflows for
// small c (c^157 at c = 0.01 for a dense pattern): the lower end then walks
// down in log c from 0.5 (c = 2^-1, 2^-2, 2^-4, ...) to the smallest normal
// double, and log c is halved where the score stops being a number. Brent's
// method finds the zero to 1e-10 of the bracket's upper end.
#ifndef HXPP_ANALYSIS_FIT_H
#define HXPP_ANALYSIS_FIT_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/core.h"

namespace hxpp::analysis {

using core::Region;

// One grid for every front end: 100 x 100 locations. Measured against the
// limit of fine grids and against spatstat's ppm (docs/strauss_fit.md): 100
// is within about 3% of the limit on small regular patterns (20: 14%, 50:
// 7%) and costs under a second for 20,000 points.
constexpr std::int32_t default_ng = 100;

// Checks r > 0 finite, 2 r below the shorter side, ng in 2 .. 10000; throws Error.
void check_score_args(const Region &region, double r, std::int32_t ng);

// The mean number of other points closer than r, over the points at least r
// from every side; throws Error (argument "r") when there is none.
double neighbour_target(const Region &region, const double *x, const double *y,
                        std::int32_t n, double r);

// The score at c (grid variant where it pays, unless grid is false).
double strauss_score(const Region &region, const double *x, const double *y, std::int32_t n,
                     double c, double r, std::int32_t ng, double target, bool grid = true);

struct StraussFit {
  double c = 0;
  double r = 0, target = 0;
  std::int32_t ng = 0;
  double lower = 0;                    // lower end of the bracket (score below 0 there)
  double score_lower = 0, score_upper = 0;  // at lower and at 1
  bool sign_change = false;            // the zero lies inside the bracket
  int evaluations = 0;                 // score evaluations
  std::string note;                    // how c was found, one line
};

// The grid's neighbour counts do not depend on c: they are counted once, on
// `threads` threads (0: all cores; 1: the calling thread), and every score
// evaluation sums them as hxplike would, so the fit is the same, bit for
// bit, for every thread count and as with strauss_score.
StraussFit fit_strauss(const Region &region, const double *x, const double *y, std::int32_t n,
                       double r, std::int32_t ng, bool grid = true, unsigned threads = 1);

// The same in a window: the target over the points at least r from its
// boundary, the score on the grid locations inside it and at least r from
// its boundary (core::window_plike); r is checked against the window's box.
struct Window;
double neighbour_target(const Window &w, const double *x, const double *y, std::int32_t n,
                        double r);
double strauss_score(const Window &w, const double *x, const double *y, std::int32_t n, double c,
                     double r, std::int32_t ng, double target);
StraussFit fit_strauss(const Window &w, const double *x, const double *y, std::int32_t n,
                       double r, std::int32_t ng, unsigned threads = 1);

// Brent's method for a zero of f in [a, b] with f(a) fa and f(b) fb of
// opposite signs (or one of them 0), to within tol; evaluations counts calls of f.
double brent_zero(const std::function<double(double)> &f, double a, double b, double fa,
                  double fb, double tol, int &evaluations, int max_iterations = 200);

}  // namespace hxpp::analysis

#endif
