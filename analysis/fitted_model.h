// A model fitted to a pattern, as the bootstrap and the two-stage test refit
// it: the Strauss c by pseudo-likelihood (r and the grid given), or the
// cluster model's mean and radius by minimum contrast. The fitted values
// give the model that simulations of the fit draw from, for the same n
// points in the same region or window.
#ifndef HXPP_ANALYSIS_FITTED_MODEL_H
#define HXPP_ANALYSIS_FITTED_MODEL_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cluster_fit.h"
#include "core/core.h"
#include "models.h"
#include "window.h"

namespace hxpp::analysis {

struct FitSpec {
  ModelKind kind = ModelKind::strauss;  // strauss or cluster
  Region region;                        // the window's box when there is a window
  std::shared_ptr<const Window> window = nullptr;
  std::int32_t n = 0;
  // Strauss: interaction radius, score grid, length of the simulation run.
  double r = 0;
  std::int32_t ng = 50;
  bool longrun = true;
  // Cluster: the contrast.
  ContrastSettings contrast;
  bool grid = true;  // false: never the grid variants
};

// Checks the kind (strauss or cluster), the region, n >= 2 and the kind's
// settings; throws Error.
void check_fit_spec(const FitSpec &spec);

// The names of the fitted parameters: {"c"} or {"mean", "radius"}.
std::vector<std::string> parameter_names(ModelKind kind);

struct Estimate {
  std::vector<double> values;  // in the order of parameter_names
  std::string note;            // how the fit ended, one line
};

// The fit to the n points x, y (on the calling thread).
Estimate fit_estimate(const FitSpec &spec, const double *x, const double *y);

// The model with the fitted values, checked for n points in the region (window).
Model fitted_model(const FitSpec &spec, const std::vector<double> &values);

// A pattern of the model from one seed (simulate_seeded in the region or window).
void simulate_fitted(const FitSpec &spec, const Model &model, std::int32_t seed, double *x,
                     double *y, Workspace &work, WindowWork &wwork);

}  // namespace hxpp::analysis

#endif
