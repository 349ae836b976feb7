// The options the lhat and summary-function commands share (the pattern,
// its study area, the bins, the envelope tests and the outputs) and how
// they fill the request of either analysis.
#ifndef HXPP_CLI_ENVELOPE_COMMAND_H
#define HXPP_CLI_ENVELOPE_COMMAND_H

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "analysis/estimate.h"
#include "csv_input.h"
#include "envelope_request.h"
#include "gis_input.h"
#include "model_options.h"
#include "options.h"
#include "window_input.h"

namespace hxcli {

struct EnvelopeCommandOptions {
  std::string pattern, region, model = "uniform";
  std::optional<std::string> window;
  LayerChoice layer, window_layer;
  std::int32_t nbins = hxpp::analysis::default_nbins;
  std::optional<double> rmax;
  std::int32_t runs = 0;
  ModelParams params;
  TestOptionText tests;
  bool pointwise = false;
  std::optional<std::int32_t> seed;
  unsigned threads = 1;
  std::optional<std::string> plot;
  bool clip = false;
  OutputOptions out;
};

// --nbins and --rmax.
void add_bins_options(CLI::App &cmd, EnvelopeCommandOptions &o);
// --envelope, --model with the models' parameters, and the tests' options.
void add_simulation_options(CLI::App &cmd, EnvelopeCommandOptions &o);

// Resolves the study area and sets the request's name and area from it.
StudyArea resolve_request_area(const EnvelopeCommandOptions &o, EnvelopeRequest &req);

// The limit of the bins: --rmax, or a quarter of the area's shorter side.
double request_rmax(const EnvelopeCommandOptions &o, const EnvelopeRequest &req);

// Checks the settings of the envelope, the plot and the outputs, sets them
// in the request, and reads the pattern in the area (its CRS into req.crs).
Pattern read_request_pattern(const EnvelopeCommandOptions &o, const CLI::App &cmd,
                             const StudyArea &area, EnvelopeRequest &req);

}  // namespace hxcli

#endif
