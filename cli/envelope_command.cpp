/*
 * Binds the shared options to an EnvelopeCommandOptions, which must outlive the parsing, and moves
 * the parsed values into an EnvelopeRequest. resolve_request_area has to run before the other two
 * request functions: it sets the region from which request_rmax takes its default, and returns the
 * area that read_request_pattern reads in.
 */
#include "envelope_command.h"

namespace hxcli {

void add_bins_options(CLI::App &cmd, EnvelopeCommandOptions &o) {
  cmd.add_option("--nbins", o.nbins, "Number of distance bins (default 100)")
      ->check(CLI::Range(1, 1000000));
  cmd.add_option("--rmax", o.rmax, "Largest distance (default: a quarter of the shorter side)");
}

void add_simulation_options(CLI::App &cmd, EnvelopeCommandOptions &o) {
  add_envelope_option(cmd, o.runs);
  cmd.add_option("--model", o.model,
                 "Model of the simulations: uniform (default), inhibition, strauss or cluster");
  add_model_options(cmd, o.params);
  add_test_options(cmd, o.tests);
}

StudyArea resolve_request_area(const EnvelopeCommandOptions &o, EnvelopeRequest &req) {
  req.name = o.pattern;
  StudyArea area = resolve_study_area(o.region, o.window, o.window_layer);
  req.region = area.box;
  req.window = area.window;
  req.window_file = area.window_file;
  return area;
}

double request_rmax(const EnvelopeCommandOptions &o, const EnvelopeRequest &req) {
  return o.rmax ? positive(*o.rmax, "--rmax") : hxpp::analysis::default_rmax(req.region.core());
}

Pattern read_request_pattern(const EnvelopeCommandOptions &o, const CLI::App &cmd,
                             const StudyArea &area, EnvelopeRequest &req) {
  req.runs = o.runs;
  req.threads = o.threads;
  req.pointwise = o.pointwise;
  // The settings are checked before the pattern is read, so a bad option is reported without
  // loading the file.
  require_envelope_for(cmd, o.runs, o.model, o.seed.has_value(), o.params, o.pointwise);
  req.tests = o.tests.resolve();
  check_plot_option(o.plot, o.out);
  o.out.check();
  return read_pattern_in(o.pattern, area, o.clip, o.layer, req.crs);
}
}  // namespace hxcli
