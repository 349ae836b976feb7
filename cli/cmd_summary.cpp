// hxpp gest | fest | jest | pcf PATTERN.csv: one summary function of a
// pattern (table, optional envelope tests, plot); hxpp envelope PATTERN.csv
// --functions L,G,F: envelope tests of several functions from one set of
// simulations, with the combined test.
#include <fmt/format.h>

#include <cstdio>
#include <memory>

#include "analysis/summary.h"
#include "commands.h"
#include "envelope_command.h"
#include "failure.h"
#include "options.h"
#include "plot.h"
#include "summary_analysis.h"
#include "window_input.h"

namespace hxcli {

namespace {

namespace a = hxpp::analysis;

// Adds to the shared envelope options what the summary functions need. functions is bound only by
// the envelope command; the optional strings keep "not given" apart from a value. The 0 in eps and
// bandwidth stays when their options are absent, which the help texts describe as the default
// rules.
struct SummaryOptions : EnvelopeCommandOptions {
  std::string functions;
  std::optional<std::string> dimxy, estimator;
  double eps = 0, bandwidth = 0, stoyan = 0.15;
};

// One body for five commands. fixed holds the single function of gest, fest, jest or pcf; it is
// empty for envelope, where the functions come from --functions instead.
void run(const SummaryOptions &o, const CLI::App &cmd, std::vector<a::SummaryKind> fixed) {
  SummaryRequest req;
  const StudyArea area = resolve_request_area(o, req);
  req.functions = fixed.empty() ? a::parse_summaries(o.functions) : fixed;
  auto &s = req.settings;
  s.bins.nbins = o.nbins;
  // request_rmax takes the request, so it has to follow resolve_request_area, which works on the
  // same object.
  s.bins.rmax = request_rmax(o, req);
  s.bins.grid = grid_enabled();
  s.eps = o.eps;
  s.bandwidth = o.bandwidth;
  s.stoyan = o.stoyan;
  if (o.dimxy) {
    int nx = 0, ny = 0;
    char tail = 0;
    // The extra %c catches trailing text: "128,64" converts exactly two items and passes,
    // "128,64x" converts three and "128" only one, and both are refused.
    if (std::sscanf(o.dimxy->c_str(), "%d,%d%c", &nx, &ny, &tail) != 2 || nx < 1 || ny < 1)
      usage_error("--dimxy wants two pixel counts NX,NY, each at least 1");
    s.nx = nx;
    s.ny = ny;
  }
  // One option serves two settings. It is registered only for gest and fest, so the other branch
  // is reached for F alone.
  if (o.estimator) {
    if (fixed.size() == 1 && fixed[0] == a::SummaryKind::G)
      s.g_estimator = a::parse_estimator(*o.estimator);
    else
      s.f_estimator = a::parse_estimator(*o.estimator);
  }
  // The settings are checked together once all are filled in, and before the pattern is read.
  a::check_summary_settings(s);
  // For the single functions no simulations means a plain table; envelope consists of tests, so it
  // has nothing to do without them.
  if (fixed.empty() && o.runs == 0) usage_error("envelope needs --envelope N");
  Pattern pattern = read_request_pattern(o, cmd, area, req);
  // The minimum of two points applies only when tests are run; a plain table of a smaller pattern
  // is passed on to the analysis.
  if (req.runs > 0 && pattern.size() < 2)
    fail("{}: an envelope test needs at least 2 points, found {}", o.pattern, pattern.size());
  // Only the tests simulate, so the model options are turned into a model only then, with the
  // number of points read.
  if (req.runs > 0)
    req.model = make_model(o.model, o.params, req.region, static_cast<std::int64_t>(pattern.size()));
  req.seed = resolve_seed(o.seed);

  SummaryResult res = analyse_summary(pattern, req);
  RunOutputs outputs;
  // The L-hat drawing routine serves every function here, given the data summary_plot prepares.
  if (o.plot) draw_lhat_plot(summary_plot(res, req), plot_format(*o.plot), outputs.add(*o.plot));
  finish_outputs(o.out, summary_document(res, req), summary_text(res, req), outputs);
}

// Common opening of the five footers. It is a character array, so it is wrapped in std::string
// before the literals are added.
constexpr char tests_footer[] =
    "With --envelope N the observed curve is tested against N simulations of the model over the "
    "bins with RMIN <= t <= RMAX: the ERL global rank envelope test and the MAD and DCLF tests "
    "(measured from the mean of the simulations; L-hat against the uniform model from t). The "
    "tests hold their level for a model fixed in "
    "advance; for a model fitted to the same data they are conservative. ";

// Builds a subcommand whose options depend on fixed: with one function only the options that bear
// on it are offered, with none (envelope) those of all functions that can be tested together.
CLI::App *add_summary_command(CLI::App &app, const char *name, const char *help,
                              const std::string &footer, std::vector<a::SummaryKind> fixed) {
  auto o = std::make_shared<SummaryOptions>();
  CLI::App *cmd = app.add_subcommand(name, help);
  cmd->footer(footer);
  add_pattern_input(*cmd, o->pattern, o->layer);
  add_study_area_options(*cmd, o->region, o->window, o->window_layer);
  if (fixed.empty())
    cmd->add_option("--functions", o->functions,
                    "Comma-separated summary functions to test together: L, G, F, J, g")
        ->required();
  add_bins_options(*cmd, *o);
  // J needs F's raster options as well, being (1 - G) / (1 - F). Testing for empty first keeps
  // fixed[0] from being read in an empty vector.
  const bool has_f = fixed.empty() || fixed[0] == a::SummaryKind::F || fixed[0] == a::SummaryKind::J;
  // Lower-case g is the pair correlation function, a different kind from upper-case G, the
  // nearest-neighbour distribution.
  const bool has_g = fixed.empty() || fixed[0] == a::SummaryKind::g;
  if (has_f) {
    cmd->add_option("--eps", o->eps, "F's raster spacing (default: 128 pixels on the longer side)");
    cmd->add_option("--dimxy", o->dimxy, "F's raster as NX,NY pixels instead of --eps");
  }
  if (has_g) {
    // By the rule in the help text, 100 points per unit area and the coefficient 0.15 give a
    // half-width of 0.15 / 10 = 0.015.
    cmd->add_option("--bandwidth", o->bandwidth,
                    "g's Epanechnikov half-width (default: Stoyan's rule, STOYAN / sqrt(intensity))");
    cmd->add_option("--stoyan", o->stoyan, "Coefficient of Stoyan's rule (default 0.15)");
  }
  if (!fixed.empty() && (fixed[0] == a::SummaryKind::G || fixed[0] == a::SummaryKind::F))
    cmd->add_option("--estimator", o->estimator,
                    fixed[0] == a::SummaryKind::G ? "What the tests use: rs, km (default) or han"
                                                  : "What the tests use: rs or km (default)");
  add_simulation_options(*cmd, *o);
  // envelope gets neither option, so its o->plot stays unset and run skips the drawing.
  if (!fixed.empty()) {
    cmd->add_flag("--pointwise", o->pointwise, "Draw the pointwise band (lighter) in the plot too");
    cmd->add_option("--plot", o->plot, "Draw the function into FILE (.svg, .png or .pdf)");
  }
  add_seed_option(*cmd, o->seed);
  add_threads_option(*cmd, o->threads);
  add_clip_option(*cmd, o->clip);
  add_output_options(*cmd, o->out);
  // fixed is copied into the callback, since the parameter is gone by the time parsing runs it.
  cmd->callback([o, cmd, fixed] { run(*o, *cmd, fixed); });
  return cmd;
}

}  // namespace

void add_summary_commands(CLI::App &app) {
  // For scale, theo at 100 points per unit area and t = 0.05 is 1 - exp(-0.785), about 0.54.
  add_summary_command(
      app, "gest", "G, the nearest-neighbour distance distribution (rs, km, han estimators)",
      std::string(tests_footer) +
          "Reduced-sample (border), Kaplan-Meier (Baddeley and Gill 1997) and Hanisch (1984) "
          "estimators from each point's nearest-neighbour distance and its distance to the "
          "boundary, as spatstat's Gest computes them; theo is 1 - exp(-lambda pi t^2).",
      {a::SummaryKind::G});
  add_summary_command(
      app, "fest", "F, the empty-space function (rs, km estimators)",
      std::string(tests_footer) +
          "From the exact distances of the raster's pixel centres inside the study area to the "
          "nearest point and to the boundary; theo is 1 - exp(-lambda pi t^2).",
      {a::SummaryKind::F});
  // Where G = 0.3 and F = 0.5, J = 0.7 / 0.5 = 1.4, on the regular side; at F = 1 the divisor is
  // 0, hence the empty cells.
  add_summary_command(app, "jest", "J = (1 - G) / (1 - F) from the Kaplan-Meier estimates",
                      std::string(tests_footer) +
                          "J is undefined (empty) where F reaches 1; J = 1 for the uniform model, "
                          "above 1 for regular patterns, below for clustered ones.",
                      {a::SummaryKind::J});
  // The sum over i != j meets each pair twice, once in each order, which agrees with the divisor n
  // (n - 1).
  add_summary_command(
      app, "pcf", "g, the pair correlation function (Epanechnikov kernel, isotropic correction)",
      std::string(tests_footer) +
          "g(t) = area / (n (n - 1)) sum_{i != j} k_h(t - d_ij) w_ij / (2 pi t) with the "
          "isotropic weights of L-hat; g = 1 for the uniform model.",
      {a::SummaryKind::g});
  // The empty list at the end is what marks this command as the one that takes --functions.
  add_summary_command(
      app, "envelope",
      "Envelope tests of several summary functions from one set of simulations, combined",
      std::string(tests_footer) +
          "With two or more --functions the verdict comes from the combined test (Mrkvicka, "
          "Myllymaki and Hahn 2017): each function's ERL measure, then one ERL test on the "
          "vectors of measures; the combined envelopes (lo_combined, hi_combined) are left "
          "somewhere exactly when the combined p <= alpha. --envelope is required.",
      {});
}

}  // namespace hxcli
