// hxpp fit-cluster PATTERN.csv: the cluster model's mean number of parents
// and cluster radius by minimum contrast on the K-function, optionally with
// a parametric bootstrap and the two-stage test of the fitted model.
#include <fmt/format.h>

#include <cstdio>
#include <memory>

#include "analysis/cluster_fit.h"
#include "analysis/estimate.h"
#include "analysis/fitted_model.h"
#include "atomic_file.h"
#include "commands.h"
#include "failure.h"
#include "fitted_analysis.h"
#include "options.h"
#include "window_input.h"

namespace hxcli {

namespace {

namespace a = hxpp::analysis;

// fit_rmax has no fixed default because that depends on the region, which is known only once run()
// has resolved the study area.
struct ClusterOptions {
  std::string pattern, region;
  std::optional<std::string> window;
  LayerChoice layer, window_layer;
  double q = 0.25, p = 2, fit_rmin = 0;
  std::optional<double> fit_rmax;
  std::int32_t fit_nbins = a::default_nbins;
  bool clip = false;
  FittedOptions fitted;
  OutputOptions out;
};

// Settles every option first, then reads the pattern, fits it, hands the same spec to run_fitted
// and writes the outputs last. A bad setting therefore fails before the pattern is read, and a
// failed fit leaves no output behind.
void run(const ClusterOptions &o, const CLI::App &cmd) {
  check_fitted_options(o.fitted, cmd);
  const StudyArea area = resolve_study_area(o.region, o.window, o.window_layer);
  a::FitSpec spec;
  spec.kind = a::ModelKind::cluster;
  // The box is set even when a window is given: the default of --fit-rmax is derived from it, and
  // the window only selects the other fit_cluster overload below.
  spec.region = area.box.core();
  spec.window = area.window;
  spec.grid = grid_enabled();
  spec.contrast.q = o.q;
  spec.contrast.p = o.p;
  spec.contrast.rmin = o.fit_rmin;
  spec.contrast.lhat.nbins = o.fit_nbins;
  // A given value has to pass positive(); otherwise the box decides. By the help text's rule of a
  // quarter of the shorter side, a 10 by 4 box gives 1.
  spec.contrast.lhat.rmax =
      o.fit_rmax ? positive(*o.fit_rmax, "--fit-rmax") : a::default_rmax(spec.region);
  spec.contrast.lhat.grid = spec.grid;
  // Called once all the contrast's fields are filled in, so that they are checked together, rmin
  // and rmax included.
  a::check_contrast_settings(spec.contrast);
  o.out.check();
  Crs crs;
  Pattern p = read_pattern_in(o.pattern, area, o.clip, o.layer, crs);
  // The number of points is known only now, which completes spec; run_fitted below relies on it as
  // much as the fit does.
  spec.n = static_cast<std::int32_t>(p.size());
  // Both overloads get the same contrast settings and thread count; only the description of the
  // area differs.
  const a::ClusterFit f = area.window
                              ? a::fit_cluster(*area.window, p.x.data(), p.y.data(), spec.n,
                                               spec.contrast, o.fitted.threads)
                              : a::fit_cluster(spec.region, p.x.data(), p.y.data(), spec.n,
                                               spec.contrast, o.fitted.threads);

  Document doc;
  doc.summary["pattern"] = o.pattern;
  doc.summary["n"] = p.size();
  // These are the bounds of the box, also for a window, whose file is then named in an entry of
  // its own.
  doc.summary["region"] = area.box.bounds();
  if (area.window) doc.summary["window"] = area.window_file;
  add_crs_summary(doc.summary, crs);
  doc.table_name = "fit";
  doc.table.columns = {"mean", "radius", "kappa", "points_per_cluster", "contrast", "rmin",
                       "rmax", "q", "p", "at_bound", "note"};
  // An average over the expected number of parents, so it need not be whole: 100 points with mean
  // 40 give 2.5.
  const double per_cluster = static_cast<double>(spec.n) / f.mean;
  // The values must stay in the order of the eleven column names above. rmin and rmax are the
  // limits actually used, defaults included, and at_bound becomes 0 or 1.
  doc.table.rows.push_back({f.mean, f.radius, f.kappa, per_cluster, f.contrast,
                            spec.contrast.rmin, spec.contrast.lhat.rmax, o.q, o.p,
                            std::int64_t{f.at_bound}, f.note});
  std::vector<std::string> lines{fmt::format(
      "mean = {:.6g} parents, radius = {:.6g} (kappa = {:.6g} per unit area): {}", f.mean,
      f.radius, f.kappa, f.note)};
  // With a bootstrap the estimates are also kept in the summary, and this is done before
  // run_fitted gets the document.
  if (o.fitted.bootstrap > 0)
    doc.summary["fit"] = {{"mean", f.mean},       {"radius", f.radius},
                          {"kappa", f.kappa},     {"contrast", f.contrast},
                          {"at_bound", f.at_bound}, {"note", f.note}};
  // Takes doc and lines by name after the plain fit has been entered, so whatever it reports
  // follows the estimates.
  run_fitted(spec, p, o.fitted, doc, lines);
  // Still empty here: no output is added until all computing is done.
  RunOutputs outputs;
  finish_outputs(o.out, doc, lines, outputs);
}

}  // namespace

// The callback shares ownership of o, which the parser fills. It also keeps cmd, a plain pointer
// to a subcommand that app owns, because check_fitted_options needs the parsed command as well as
// the values.
void add_fit_cluster_command(CLI::App &app) {
  auto o = std::make_shared<ClusterOptions>();
  CLI::App *cmd = app.add_subcommand(
      "fit-cluster", "Minimum contrast estimate of the cluster model's mean and radius");
  cmd->footer(
      "mean (the expected number of parents) and radius minimise the integral over "
      "[FIT_RMIN, FIT_RMAX] of |K_hat(t)^Q - K(t)^Q|^P (Diggle 2003), K the K-function of the "
      "Matern cluster process with parent intensity mean / area and disc radius radius. The "
      "library's cluster model counts its parents among its n points and redraws offspring "
      "outside the region, so the estimates are biased for it (measured: the mean by about "
      "+10% for distinct clusters, up to +33% for weak ones; the radius by -8% to +4%; see "
      "docs/fitted-models.md). at_bound is 1 when an estimate lies on the bound "
      "of the search (mean 0.05 .. min(80, n), radius FIT_RMAX/1000 .. the shorter side).\n\n"
      "--bootstrap B and --envelope N as for fit-strauss: bootstrap standard errors and "
      "percentile intervals of mean and radius, and the two-stage test of the fitted model.");
  add_pattern_input(*cmd, o->pattern, o->layer);
  add_study_area_options(*cmd, o->region, o->window, o->window_layer);
  cmd->add_option("--q", o->q, "Power of K in the contrast (default 0.25)");
  cmd->add_option("--p", o->p, "Power of the difference in the contrast (default 2)");
  cmd->add_option("--fit-rmin", o->fit_rmin, "Smallest t of the contrast (default 0)");
  // Stored in an optional, so that run() can tell an omitted option from a given number.
  cmd->add_option("--fit-rmax", o->fit_rmax,
                  "Largest t of the contrast (default: a quarter of the shorter side)");
  // At least one bin is required here; the other contrast settings have no range at this point and
  // are left to the checks in run().
  cmd->add_option("--fit-nbins", o->fit_nbins, "Distance bins of the contrast's K_hat (default 100)")
      ->check(CLI::Range(1, 1000000));
  add_fitted_options(*cmd, o->fitted);
  add_clip_option(*cmd, o->clip);
  add_output_options(*cmd, o->out);
  cmd->callback([o, cmd] { run(*o, *cmd); });
}

}  // namespace hxcli
