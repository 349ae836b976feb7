// hxpp fit-strauss PATTERN.csv: the pseudo-likelihood estimate of the
// Strauss interaction parameter c, the zero of the score in [0, 1].
#include <fmt/format.h>

#include <cstdio>
#include <memory>

#include "analysis/fit.h"
#include "analysis/window.h"
#include "atomic_file.h"
#include "commands.h"
#include "fitted_analysis.h"
#include "failure.h"
#include "options.h"
#include "progress.h"
#include "window_input.h"

namespace hxcli {

namespace {

// Filled by the option parser through references bound in add_fit_strauss_command. The initial
// values stand for options that were not given; r's 0 is never used as a radius by default,
// because --r is required.
struct FitOptions {
  std::string pattern, region;
  std::optional<std::string> window;
  LayerChoice layer, window_layer;
  double r = 0;
  std::int32_t ng = hxpp::analysis::default_ng;
  bool clip = false, short_run = false;
  FittedOptions fitted;
  OutputOptions out;
};

void run(const FitOptions &o, const CLI::App &cmd) {
  check_fitted_options(o.fitted, cmd);
  // --short only changes how long the simulated patterns are run, so without a bootstrap or an
  // envelope it would have no effect; it is refused rather than ignored.
  if (o.short_run && !o.fitted.any()) usage_error("--short needs --bootstrap B or --envelope N");
  const StudyArea area = resolve_study_area(o.region, o.window, o.window_layer);
  const Region &region = area.box;
  // The radius, the grid size and the output options are checked before the pattern is read, so a
  // bad argument fails without waiting for a large file.
  hxpp::analysis::check_score_args(region.core(), o.r, o.ng);
  o.out.check();
  Crs crs;
  Pattern p = read_pattern_in(o.pattern, area, o.clip, o.layer, crs);
  // Counted after read_pattern_in, which receives o.clip, so n is the number of points the fit
  // really gets.
  const auto n = static_cast<std::int32_t>(p.size());
  // The lambda is called at once: it gives both branches one constant result, and its scope ends
  // the progress bar before any output is written. The grid setting is passed only for a plain
  // rectangle; the window overload takes none.
  const auto f = [&] {
    Progress bar("fitting", 1, false);
    return area.window ? hxpp::analysis::fit_strauss(*area.window, p.x.data(), p.y.data(), n,
                                                     o.r, o.ng, 0, bar.callback())
                       : hxpp::analysis::fit_strauss(region.core(), p.x.data(), p.y.data(), n,
                                                     o.r, o.ng, grid_enabled(), 0,
                                                     bar.callback());
  }();

  Document doc;
  doc.summary["pattern"] = o.pattern;
  doc.summary["n"] = p.size();
  doc.summary["region"] = region.bounds();
  if (area.window) doc.summary["window"] = area.window_file;
  add_crs_summary(doc.summary, crs);
  doc.table_name = "fit";
  // Names and values are matched by position alone: the nine columns here and the nine cells of
  // the row below must change together.
  doc.table.columns = {"c",         "r",          "ng",          "target", "c_low",
                       "score_low", "score_at_1", "sign_change", "note"};
  doc.table.rows.push_back({f.c, f.r, std::int64_t{f.ng}, f.target, f.lower, f.score_lower,
                            f.score_upper, std::int64_t{f.sign_change}, f.note});
  // With c = 0.123456789 and the unit metre the line reads "c = 0.123457: NOTE (r in metre)";
  // without a unit the bracket is left out.
  std::vector<std::string> lines{
      fmt::format("c = {:.6g}: {}{}", f.c, f.note,
                  crs.unit.empty() ? "" : fmt::format(" (r in {})", crs.unit))};
  if (o.fitted.any()) {
    // The specification repeats the region, window, n, r and ng of the fit above, so that
    // simulations and refits work under the same conditions as the estimate.
    hxpp::analysis::FitSpec spec;
    spec.kind = hxpp::analysis::ModelKind::strauss;
    spec.region = region.core();
    spec.window = area.window;
    spec.n = n;
    spec.r = o.r;
    spec.ng = o.ng;
    // The flag is inverted here: by the help text the long run is 40 n replacement steps and
    // --short 4 n, so 4000 against 400 for 100 points.
    spec.longrun = !o.short_run;
    spec.grid = grid_enabled();
    // A bootstrap turns the table into c with its standard error and interval, so the plain fit is
    // kept in the summary.
    if (o.fitted.bootstrap > 0) {
      doc.summary["fit"] = {{"c", f.c}, {"r", f.r}, {"ng", f.ng}, {"note", f.note}};
    }
    run_fitted(spec, p, o.fitted, doc, lines);
  }
  RunOutputs outputs;
  finish_outputs(o.out, doc, lines, outputs);
}

}  // namespace

void add_fit_strauss_command(CLI::App &app) {
  // The callback runs during parsing, after this function has returned. Its copy of the shared
  // pointer keeps alive the members that the options write into.
  auto o = std::make_shared<FitOptions>();
  CLI::App *cmd = app.add_subcommand(
      "fit-strauss", "Pseudo-likelihood estimate of the Strauss interaction parameter c");
  cmd->footer(
      "c is the zero of the pseudo-likelihood score in [0, 1] (Brent's method). When the score "
      "does not change sign, c is the end of [0, 1] with the larger pseudo-likelihood: 0 (or "
      "the smallest c where the score is defined) for a score not below 0, 1 for a pattern "
      "with more close pairs than a Strauss model allows; sign_change is then 0.\n\n"
      "--bootstrap B simulates B Strauss patterns of n points with the fitted c (and the given "
      "r) and refits each: the table then lists c with its bootstrap standard error and "
      "percentile interval. --envelope N tests the fitted model by the two-stage Monte Carlo "
      "test (Dao & Genton 2014; Baddeley et al. 2017), whose adjusted p-value holds its level "
      "although c was fitted to the same data; a plain envelope test of a fitted model rejects "
      "too rarely. Bootstrap and test each draw their seeds from --seed afresh.");
  add_pattern_input(*cmd, o->pattern, o->layer);
  add_study_area_options(*cmd, o->region, o->window, o->window_layer);
  cmd->add_option("--r", o->r, "Interaction radius")->required();
  cmd->add_option("--ng", o->ng, "Grid locations along each side (default 100)")
      ->check(CLI::Range(2, 10000));
  cmd->add_flag("--short", o->short_run,
                "Bootstrap and test simulations: 4 n replacement steps instead of 40 n");
  add_fitted_options(*cmd, o->fitted);
  add_clip_option(*cmd, o->clip);
  add_output_options(*cmd, o->out);
  cmd->callback([o, cmd] { run(*o, *cmd); });
}

}  // namespace hxcli
