/*
 * Declares, checks and runs the bootstrap and the two-stage test that can follow a fit.
 * check_fitted_options looks at what was given on the command line, so it belongs after parsing
 * and before run_fitted. run_fitted resolves one seed and passes it to each analysis asked for;
 * each starts its own master stream from it and adds its results to the shared Document and
 * summary lines.
 */
#include "fitted_analysis.h"

#include <fmt/format.h>

#include "analysis/bootstrap.h"
#include "analysis/estimate.h"
#include "analysis/two_stage.h"
#include "failure.h"
#include "progress.h"

namespace hxcli {

namespace a = hxpp::analysis;

void add_fitted_options(CLI::App &cmd, FittedOptions &o) {
  // The range applies to a value that is given; without the option the field stays 0, which means
  // no bootstrap. --envelope works the same way.
  cmd.add_option("--bootstrap", o.bootstrap,
                 "Parametric bootstrap: refit B patterns simulated from the fit, for standard "
                 "errors and percentile intervals")
      ->check(CLI::Range(std::int64_t{2}, std::int64_t{10000000}));
  cmd.add_option("--level", o.level, "Level of the bootstrap intervals (default 0.95)");
  cmd.add_option("--envelope", o.envelope,
                 "Two-stage test of the fitted model: N simulations of the fit for the data and "
                 "for each refitted pattern")
      ->check(CLI::Range(std::int64_t{1}, std::int64_t{100000}));
  cmd.add_option("--refits", o.refits,
                 "Second-stage patterns simulated from the fit and refitted (default: N of "
                 "--envelope)")
      ->check(CLI::Range(std::int64_t{1}, std::int64_t{100000}));
  cmd.add_option("--nbins", o.nbins, "Distance bins of the test's L-hat (default 100)")
      ->check(CLI::Range(1, 1000000));
  cmd.add_option("--rmax", o.rmax,
                 "Largest distance of the test's L-hat (default: a quarter of the shorter side)");
  add_test_options(cmd, o.tests);
  add_seed_option(cmd, o.seed);
  add_threads_option(cmd, o.threads);
}

void check_fitted_options(const FittedOptions &o, const CLI::App &cmd) {
  // Counts the option instead of comparing its value, so --level 0.95 without --bootstrap is
  // refused although it equals the default.
  if (o.bootstrap == 0 && cmd.count("--level"))
    usage_error("--level needs --bootstrap B");
  bool test_only = o.refits.has_value() || o.rmax.has_value();
  // count also tells a given --nbins 100 from the default. It throws for a name the command does
  // not have, so each name here must have been added by add_fitted_options.
  for (const char *opt :
       {"--nbins", "--test", "--alternative", "--alpha", "--rmin", "--deviation-from"})
    test_only |= cmd.count(opt) > 0;
  if (o.envelope == 0 && test_only)
    usage_error("--refits, --nbins, --rmax and the test options need --envelope N");
  if (!o.any() && o.seed) usage_error("--seed needs --bootstrap B or --envelope N");
  // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
  if (!(o.level > 0 && o.level < 1)) usage_error("--level must lie in (0, 1)");
}

namespace {

void add_bootstrap(const a::FitSpec &spec, const Pattern &p, const FittedOptions &o,
                   std::int32_t seed, Document &doc, std::vector<std::string> &lines) {
  hxpp::core::MtStream master(seed);
  Progress bar("bootstrap", static_cast<long>(o.bootstrap));
  const a::BootstrapResult r = a::run_bootstrap(spec, p.x.data(), p.y.data(), master,
                                                o.bootstrap, o.level, o.threads, bar.callback());
  doc.summary["bootstrap"] = {{"replicates", o.bootstrap}, {"level", o.level}, {"seed", seed}};
  // The parameters table replaces the table doc held. Old rows are cleared because they would not
  // fit these columns, and the values pushed below must keep this column order.
  doc.table_name = "parameters";
  doc.table.columns = {"parameter", "estimate", "se", "lower", "upper", "bootstrap_mean", "bias"};
  doc.table.rows.clear();
  for (const a::ParameterSummary &q : r.summary.parameters) {
    doc.table.rows.push_back({q.name, q.estimate, q.se, q.lower, q.upper, q.mean, q.bias});
    lines.push_back(fmt::format("{} = {:.6g}, bootstrap SE {:.4g}, {:g}% percentile interval "
                                "[{:.6g}, {:.6g}] ({} replicates)",
                                q.name, q.estimate, q.se, 100 * o.level, q.lower, q.upper,
                                o.bootstrap));
  }
}

void add_test(const a::FitSpec &spec, const Pattern &p, const FittedOptions &o,
              std::int32_t seed, Document &doc, std::vector<std::string> &lines) {
  a::TwoStageSpec t;
  t.fit = spec;
  t.lhat.nbins = o.nbins;
  t.lhat.rmax = o.rmax ? positive(*o.rmax, "--rmax") : a::default_rmax(spec.region);
  t.options = o.tests.resolve();
  // Without --refits the second stage has as many patterns as the first has simulations.
  const std::int64_t s1 = o.envelope, s2 = o.refits.value_or(o.envelope);
  hxpp::core::MtStream master(seed);
  // The bar counts s1 simulations for the data, then s1 + 1 steps for each of the s2 refitted
  // patterns: with both at 99 the total is 99 + 99 * 100 = 9999.
  Progress bar("two-stage test", static_cast<long>(s1 + s2 * (s1 + 1)));
  const a::TwoStageResult r =
      a::run_two_stage(t, p.x.data(), p.y.data(), master, s1, s2, o.threads, bar.callback());
  nlohmann::ordered_json j;
  j["model"] = r.model.describe();
  j["simulations"] = s1;
  j["refits"] = s2;
  j["seed"] = seed;
  j["test"] = a::test_name(t.options.test);
  j["alternative"] = a::alternative_name(t.options.alternative);
  j["alpha"] = t.options.alpha;
  j["rmax"] = t.lhat.rmax;
  j["p_adjusted"] = r.p_adjusted;
  j["p_first_stage"] = r.p_first;
  j["alpha_adjusted"] = r.alpha_adjusted;
  j["verdict"] = r.verdict.text;
  j["verdict_kind"] = a::kind_name(r.verdict.kind);
  j["detail"] = r.verdict.detail;
  doc.summary["two_stage"] = std::move(j);
  lines.push_back("verdict: " + r.verdict.text);
  lines.push_back(r.verdict.detail);
}

}  // namespace

void run_fitted(const a::FitSpec &spec, const Pattern &p, const FittedOptions &o, Document &doc,
                std::vector<std::string> &lines) {
  if (!o.any()) return;
  // Resolved once, so that both analyses use and report the same seed even when none was given.
  const std::int32_t seed = resolve_seed(o.seed);
  if (o.bootstrap > 0) add_bootstrap(spec, p, o, seed, doc, lines);
  if (o.envelope > 0) add_test(spec, p, o, seed, doc, lines);
}

}  // namespace hxcli
