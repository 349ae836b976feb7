/*
 * Declares the options that commands share, then checks and converts what was parsed. The add
 * functions only bind options to the caller's variables, which must outlive the parse and hold the
 * given values only after it. The check and resolve functions therefore run afterwards, and
 * finish_outputs closes a run by writing its results.
 */
#include "options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <random>
#include <thread>

#include "analysis/verdict.h"
#include "atomic_file.h"
#include "failure.h"
#include "plot.h"

namespace hxcli {

void OutputOptions::check() const {
  // Only a named file is tested; standard output needs no check here.
  if (output) check_writable(*output, "--output");
}

void finish_outputs(const OutputOptions &out, const Document &doc,
                    const std::vector<std::string> &lines, RunOutputs &outputs) {
  const Format format = out.resolved_format();
  // The outputs are committed only after emit has returned, so an exception from it skips the
  // commit. The summary lines come last and go to standard error, which keeps the CSV on standard
  // output free of them; for other formats they are not printed here.
  emit(doc, format, out.output, outputs);
  outputs.commit();
  if (format == Format::csv)
    for (const auto &line : lines) std::fprintf(stderr, "%s\n", line.c_str());
}

void add_output_options(CLI::App &cmd, OutputOptions &o, bool gis_formats) {
  // The check is attached with transform so that the stored text takes the list's spelling: JSON
  // is accepted and becomes json. Code that compares formats can rely on lower case.
  if (gis_formats)
    cmd.add_option("--format", o.format,
                   "Output format: csv (default), json, or gpkg or geojson (a GIS file in the "
                   "window's CRS; gpkg needs --output; without --format, an --output ending in .gpkg or "
                   ".geojson chooses it)")
        ->transform(CLI::IsMember({"csv", "json", "gpkg", "geojson"}, CLI::ignore_case));
  else
    cmd.add_option("--format", o.format, "Output format: csv (default) or json")
        ->transform(CLI::IsMember({"csv", "json"}, CLI::ignore_case));
  cmd.add_option("-o,--output", o.output,
                 "Write the result to FILE instead of standard output (put in place once "
                 "complete)");
}

void add_region_option(CLI::App &cmd, std::string &region) {
  cmd.add_option("--region", region, "Study region as xl,xu,yl,yu")->required();
}

void add_clip_option(CLI::App &cmd, bool &clip) {
  cmd.add_flag("--clip", clip, "Drop points outside the region instead of failing");
}

void add_seed_option(CLI::App &cmd, std::optional<std::int32_t> &seed) {
  cmd.add_option("--seed", seed,
                 "Seed of the random stream, as R's set.seed (default: a fresh random seed)");
}

void add_threads_option(CLI::App &cmd, unsigned &threads) {
  // The default is stored before the option is declared, so the variable is valid when --threads
  // is absent. The range check applies only to a value given on the command line.
  threads = default_threads();
  cmd.add_option("--threads", threads, "Worker threads (default: all cores)")
      ->check(CLI::Range(1u, 1024u));
}

void add_model_options(CLI::App &cmd, ModelParams &p) {
  cmd.add_option("--r", p.r, "Inhibition distance (inhibition) or interaction radius (strauss)");
  cmd.add_option("--c", p.c, "Interaction parameter in [0, 1] (strauss)");
  cmd.add_option("--mean", p.mean, "Mean number of parents (cluster)");
  cmd.add_option("--radius", p.radius, "Cluster radius (cluster)");
  cmd.add_flag("--short", p.short_run, "Strauss: 4 n replacement steps instead of 40 n");
}

void add_test_options(CLI::App &cmd, TestOptionText &o) {
  cmd.add_option("--test", o.test,
                 "Global test that carries the verdict: erl (default; extreme rank length "
                 "envelope), mad (maximum absolute deviation) or dclf (integrated squared "
                 "deviation)")
      ->check(CLI::IsMember({"erl", "mad", "dclf"}));
  cmd.add_option("--alternative", o.alternative,
                 "two.sided (default), less (more regular than the model) or greater (more "
                 "clustered)")
      ->check(CLI::IsMember({"two.sided", "less", "greater"}));
  // alpha and rmin get no range check at parsing; TestOptionText::resolve passes them to
  // check_test_options.
  cmd.add_option("--alpha", o.alpha, "Level of the global tests (default 0.05)");
  cmd.add_option("--rmin", o.rmin, "Test only the bins with t >= RMIN (default 0: all bins)");
  cmd.add_option("--deviation-from", o.deviation,
                 "Centre of the MAD and DCLF deviations: model (the uniform model's own mean "
                 "of L-hat, about sqrt((n - 1) / n) t), mean (of the simulations) or t "
                 "(default: model for the uniform model, mean otherwise)")
      ->check(CLI::IsMember({"t", "model", "mean"}));
}

namespace {

// A count in range. Left out, the default count applies; a word that is no
// number was taken from the next argument (the pattern's file before other
// options), so the message says where to put the option instead.
CLI::Validator envelope_count() {
  return CLI::Validator(
      [](std::string &s) -> std::string {
        // A validator returns an empty string to accept. The word pattern.csv is not a number and
        // gets the hint below, while 0 is a number and gets the range message instead.
        if (CLI::Number(s).empty()) return CLI::Range(1, 10000000)(s);
        return "'" + s + "' is no count: write --envelope N, or --envelope without N after "
               "the pattern's file";
      },
      "INT in [1 - 10000000]");
}

}  // namespace

void add_envelope_option(CLI::App &cmd, std::int32_t &runs) {
  const auto fallback = std::to_string(hxpp::analysis::default_nsim);
  cmd.add_option("--envelope", runs,
                 "Test against N simulations of the model (" + fallback +
                     " when N is left out)")
      ->expected(0, 1)
      ->default_str(fallback)
      ->check(envelope_count());
}

void require_envelope_for(const CLI::App &cmd, std::int32_t runs, const std::string &model,
                          bool seed, const ModelParams &m, bool pointwise) {
  bool envelope_only = model != "uniform" || seed || m.r || m.c || m.mean || m.radius || pointwise;
  for (const char *opt : {"--test", "--alternative", "--alpha", "--rmin", "--deviation-from"})
    envelope_only |= cmd.count(opt) > 0;
  if (runs == 0 && envelope_only)
    usage_error("--model, its parameters, --seed and the test options need --envelope N");
}

void check_plot_option(const std::optional<std::string> &plot, const OutputOptions &out) {
  if (!plot) return;
  // The returned format is dropped; the call is made here so that a name it refuses stops the run
  // before any work.
  plot_format(*plot);
  check_writable(*plot, "--plot");
  if (out.output && *out.output == *plot) usage_error("--plot and --output name the same file");
}

hxpp::analysis::TestOptions TestOptionText::resolve() const {
  namespace a = hxpp::analysis;
  a::TestOptions o;
  o.test = a::parse_test_kind(test);
  o.alternative = a::parse_alternative(alternative);
  o.alpha = alpha;
  o.rmin = rmin;
  // A deviation that was not given stays at the default of TestOptions instead of being chosen
  // here, because the right centre depends on the model, which this function does not know.
  if (deviation) o.deviation = a::parse_deviation(*deviation);
  a::check_test_options(o);
  return o;
}

bool grid_enabled() {
  // This is the negation of the condition in use_grid in library.cpp, and the two must stay in
  // step. The value is read once and kept for the whole process.
  static const bool enabled = [] {
    const char *v = std::getenv("HXPP_NO_GRID");
    return v == nullptr || *v == '\0' || std::string_view(v) == "0";
  }();
  return enabled;
}

std::int32_t resolve_seed(const std::optional<std::int32_t> &seed) {
  // A given seed is used as it stands, including 0 and negative numbers. Otherwise the random bits
  // are reinterpreted as signed, so a fresh seed can be negative too.
  if (seed) return *seed;
  std::random_device entropy;
  return static_cast<std::int32_t>(entropy());
}

unsigned default_threads() {
  // The standard library may return 0 when the number of cores is unknown, and a run needs at
  // least one worker.
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

double positive(double v, const char *option) {
  // The finite test refuses NaN and infinity, the second one zero and negatives. The value is
  // returned so that the check can stand inside an expression.
  if (!std::isfinite(v) || !(v > 0))
    usage_error("{}: {} must be a finite number above 0", option, v);
  return v;
}

}  // namespace hxcli
