// Options that several commands share, and what they resolve to.
#ifndef HXPP_CLI_OPTIONS_H
#define HXPP_CLI_OPTIONS_H

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/global_tests.h"
#include "model_options.h"
#include "output.h"

namespace hxcli {

struct OutputOptions {
  std::string format = "csv";
  std::optional<std::string> output;

  Format resolved_format() const { return format == "json" ? Format::json : Format::csv; }
  // Fails early when --output names a place that cannot be written.
  void check() const;
};

// Adds doc to the run's outputs where the options say (the outputs may
// hold a plot already), commits them all, and with CSV output writes the
// summary lines to standard error.
void finish_outputs(const OutputOptions &out, const Document &doc,
                    const std::vector<std::string> &lines, RunOutputs &outputs);

// gis_formats: --format also takes gpkg and geojson (a pattern as GIS file).
void add_output_options(CLI::App &cmd, OutputOptions &o, bool gis_formats = false);
void add_region_option(CLI::App &cmd, std::string &region);
void add_clip_option(CLI::App &cmd, bool &clip);
void add_seed_option(CLI::App &cmd, std::optional<std::int32_t> &seed);
void add_threads_option(CLI::App &cmd, unsigned &threads);
void add_model_options(CLI::App &cmd, ModelParams &p);

// The options of the global tests of an envelope.
struct TestOptionText {
  std::string test = "erl", alternative = "two.sided";
  std::optional<std::string> deviation;
  double alpha = 0.05, rmin = 0;
  hxpp::analysis::TestOptions resolve() const;
};
void add_test_options(CLI::App &cmd, TestOptionText &o);

// --envelope [N]: N simulations of the model, the layer's default count
// when N is left out.
void add_envelope_option(CLI::App &cmd, std::int32_t &runs);

// Fails when a setting only an envelope test uses (a model other than
// uniform, its parameters, a seed, the pointwise band, a test option) comes
// without --envelope N.
void require_envelope_for(const CLI::App &cmd, std::int32_t runs, const std::string &model,
                          bool seed, const ModelParams &m, bool pointwise);

// --plot FILE: a known format, a writable place, and not the --output file.
void check_plot_option(const std::optional<std::string> &plot, const OutputOptions &out);

// False when HXPP_NO_GRID is set to anything but "" or "0": the plain
// routines instead of the grid variants (to compare the two paths).
bool grid_enabled();

// The given seed, or a fresh one from the system's entropy source.
std::int32_t resolve_seed(const std::optional<std::int32_t> &seed);

unsigned default_threads();

// Fails unless v is a finite number above 0.
double positive(double v, const char *option);

}  // namespace hxcli

#endif
