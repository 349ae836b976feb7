// The cluster model fitted by minimum contrast (Diggle & Gratton 1984;
// Diggle 2003): (mean, radius) minimise
//   D = integral over [rmin, rmax] of |K_hat(t)^q - K(t; mean, radius)^q|^p dt
// with K the K-function of the Matern cluster process of parent intensity
// mean / area and disc radius `radius`:
//   K(t) = pi t^2 + (area / mean) h(t / (2 radius)),
//   h(z) = 2 + (1/pi) ((8 z^2 - 4) acos z - 2 asin z + 4 z (1 - z^2)^(3/2)
//          - 6 z (1 - z^2)^(1/2)) for z < 1, h(z) = 1 beyond,
// h the distribution function of the distance between two uniform points of
// one disc. K_hat(t) = pi L_hat(t)^2 (the library's pi, which L_hat divides
// by) at the bin ends t in [rmin, rmax]; the integral is the sum over those
// bins times the bin width.
//
// The search is deterministic: D on a grid of 31 x 31 values of
// (log mean, log radius) over the bounds, then Nelder-Mead in
// (log mean, log radius) from the best grid point, confined to the bounds.
//
// The library's cluster model is not the Matern process: its n points
// include the parents (a Poisson count conditioned to 1 .. n) and offspring
// outside the region are drawn again. The fitted mean is therefore biased
// for the library's model (docs/fitted-models.md gives the measured bias).
#ifndef HXPP_ANALYSIS_CLUSTER_FIT_H
#define HXPP_ANALYSIS_CLUSTER_FIT_H

#include <cstdint>
#include <string>
#include <vector>

#include "core/core.h"
#include "estimate.h"

namespace hxpp::analysis {

using core::Region;
struct Window;

struct ContrastSettings {
  double q = 0.25;   // power of K inside the contrast, > 0
  double p = 2;      // power of the difference, > 0
  double rmin = 0;   // the bins with rmin <= t <= rmax enter the contrast
  LhatSettings lhat; // bins and rmax of the estimate
};

// Throws Error (arguments "q", "p", "rmin", "nbins", "rmax") for settings out of range.
void check_contrast_settings(const ContrastSettings &settings);

// The Matern cluster K-function at t >= 0 (h above, times area / mean).
double matern_cluster_k(double t, double mean, double radius, double area);

// The bounds of the search: mean in [0.05, min(80, n)], radius in
// [rmax / 1000, the shorter side of the region (of the window's box)].
struct ClusterBounds {
  double mean_lo = 0, mean_hi = 0, radius_lo = 0, radius_hi = 0;
};
ClusterBounds cluster_bounds(const Region &box, std::int32_t n, double rmax);

struct ClusterFit {
  double mean = 0, radius = 0;  // the estimates
  double area = 0;              // of the region or window
  double kappa = 0;             // parent intensity mean / area
  double contrast = 0;          // D at the estimates
  ContrastSettings settings;
  ClusterBounds bounds;
  std::vector<double> t, khat, kfit;  // the bins of the contrast: K_hat and the fitted K
  int evaluations = 0;
  bool at_bound = false;        // an estimate lies on a bound of the search
  std::string note;             // one line: how the fit ended
};

// The fit to the n points of a pattern in the region (in the window): K_hat
// from estimate_lhat on `threads` threads. Throws Error when fewer than 2
// points, no bin lies in [rmin, rmax], or no pair is closer than rmax.
ClusterFit fit_cluster(const Region &region, const double *x, const double *y, std::int32_t n,
                       const ContrastSettings &settings, unsigned threads = 1);
ClusterFit fit_cluster(const Window &w, const double *x, const double *y, std::int32_t n,
                       const ContrastSettings &settings, unsigned threads = 1);

// The fit from an L-hat curve at its bin ends t (the inner step of both).
ClusterFit fit_cluster_curve(const std::vector<double> &t, const std::vector<double> &lhat,
                             double area, const ClusterBounds &bounds,
                             const ContrastSettings &settings);

}  // namespace hxpp::analysis

#endif
