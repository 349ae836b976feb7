/*
 * Checks, fits, rebuilds and simulates the two fitted models, strauss and cluster, from one
 * FitSpec. An estimate travels as a bare vector of values: fit_estimate fills it, fitted_model
 * reads it back by position, and simulate_fitted draws from the resulting model. The kind picks
 * the fitter, and a window, when set, is used in place of the region. check_fit_spec comes first,
 * because the later steps take whatever is not strauss for cluster.
 */
#include "fitted_model.h"

#include "error.h"
#include "fit.h"
#include "simulate.h"
#include "text.h"

namespace hxpp::analysis {

void check_fit_spec(const FitSpec &spec) {
  if (spec.kind != ModelKind::strauss && spec.kind != ModelKind::cluster)
    argument_error("model", std::string("only the strauss and cluster models are fitted, not ") +
                                model_name(spec.kind));
  analysis::check_region(spec.region);
  if (spec.n < 2)
    argument_error("x", "a fit needs at least 2 points, found " + std::to_string(spec.n));
  if (spec.kind == ModelKind::strauss) check_score_args(spec.region, spec.r, spec.ng);
  else check_contrast_settings(spec.contrast);
}

std::vector<std::string> parameter_names(ModelKind kind) {
  if (kind == ModelKind::cluster) return {"mean", "radius"};
  return {"c"};
}

Estimate fit_estimate(const FitSpec &s, const double *x, const double *y) {
  Estimate e;
  if (s.kind == ModelKind::strauss) {
    const StraussFit f = s.window ? fit_strauss(*s.window, x, y, s.n, s.r, s.ng)
                                  : fit_strauss(s.region, x, y, s.n, s.r, s.ng, s.grid);
    e.values = {f.c};
    e.note = f.note;
  } else {
    ClusterFit f;
    if (s.window) {
      f = fit_cluster(*s.window, x, y, s.n, s.contrast);
    } else {
      ContrastSettings c = s.contrast;
      // Works on a copy because the spec is const. The grid stays on only when both the contrast
      // and the spec allow it, so s.grid can switch it off but not on.
      c.lhat.grid = c.lhat.grid && s.grid;
      f = fit_cluster(s.region, x, y, s.n, c);
    }
    e.values = {f.mean, f.radius};
    e.note = f.note;
  }
  return e;
}

Model fitted_model(const FitSpec &s, const std::vector<double> &v) {
  Model m;
  m.kind = s.kind;
  if (s.kind == ModelKind::strauss) {
    m.c = v.at(0);
    m.r = s.r;
    m.longrun = s.longrun;
  } else {
    m.mean = v.at(0);
    m.radius = v.at(1);
  }
  if (s.window) check_model(m, *s.window, s.n);
  else check_model(m, s.region, s.n);
  return m;
}

void simulate_fitted(const FitSpec &s, const Model &m, std::int32_t seed, double *x, double *y,
                     Workspace &work, WindowWork &wwork) {
  if (s.window) simulate_seeded(m, *s.window, seed, s.n, x, y, wwork);
  else simulate_seeded(m, s.region, seed, s.n, x, y, work, s.grid);
}

}  // namespace hxpp::analysis
