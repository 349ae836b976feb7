// What the fit commands share: the parametric bootstrap of the fit and the
// two-stage test of the fitted model, run through the analysis layer, and
// their place in the output document.
#ifndef HXPP_CLI_FITTED_ANALYSIS_H
#define HXPP_CLI_FITTED_ANALYSIS_H

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/fitted_model.h"
#include "csv_input.h"
#include "options.h"
#include "output.h"

namespace hxcli {

// The options of --bootstrap and of the test of the fitted model.
struct FittedOptions {
  std::int64_t bootstrap = 0;
  double level = 0.95;
  std::int64_t envelope = 0;  // first-stage simulations; 0: no test
  std::optional<std::int64_t> refits;  // second-stage patterns (default: envelope)
  std::int32_t nbins = 100;
  std::optional<double> rmax;
  TestOptionText tests;
  std::optional<std::int32_t> seed;
  unsigned threads = 1;
  bool any() const { return bootstrap > 0 || envelope > 0; }
};

// Adds --bootstrap, --level, --envelope, --refits, --nbins, --rmax, the test
// options, --seed and --threads.
void add_fitted_options(CLI::App &cmd, FittedOptions &o);

// Fails for options that need --bootstrap or --envelope without them.
void check_fitted_options(const FittedOptions &o, const CLI::App &cmd);

// Runs the bootstrap and the test the options ask for on the pattern; adds
// their results to doc (the "parameters" table with --bootstrap; the
// "two_stage" summary with --envelope) and their summary lines to lines.
void run_fitted(const hxpp::analysis::FitSpec &spec, const Pattern &pattern,
                const FittedOptions &o, Document &doc, std::vector<std::string> &lines);

}  // namespace hxcli

#endif
