// hxpp lhat PATTERN.csv: the L-hat table of a pattern, optionally with the
// global envelope tests against simulations of a model and a plot; the table
// and the plot are committed together.
#include <fmt/format.h>

#include <cstdio>
#include <memory>

#include "analysis/estimate.h"
#include "atomic_file.h"
#include "commands.h"
#include "envelope_command.h"
#include "failure.h"
#include "lhat_analysis.h"
#include "options.h"
#include "plot.h"
#include "window_input.h"

namespace hxcli {

namespace {

using LhatOptions = EnvelopeCommandOptions;

// The request is filled in a fixed order: the area first, because the largest distance and the
// model are worked out from it, then the pattern, whose size the model needs, and only then the
// analysis.
void run(const LhatOptions &o, const CLI::App &cmd) {
  LhatRequest req;
  const StudyArea area = resolve_request_area(o, req);
  req.lhat.nbins = o.nbins;
  req.lhat.rmax = request_rmax(o, req);
  req.lhat.grid = grid_enabled();
  Pattern pattern = read_request_pattern(o, cmd, area, req);
  // A single point forms no pair, so there would be no distance to count. The size is tested after
  // reading, when clipping has already been dealt with.
  if (pattern.size() < 2)
    fail("{}: L-hat needs at least 2 points, found {}", o.pattern, pattern.size());
  req.model = make_model(o.model, o.params, req.region, static_cast<std::int64_t>(pattern.size()));
  // The seed is settled once and stored in the request, which the analysis, the plot data and the
  // document all receive.
  req.seed = resolve_seed(o.seed);

  LhatResult res = analyse_lhat(pattern, req);
  RunOutputs outputs;
  // The plot is registered in the same outputs object that finish_outputs receives next, which is
  // what ties the two files together.
  if (o.plot) draw_lhat_plot(plot_data(res, req), plot_format(*o.plot), outputs.add(*o.plot));
  finish_outputs(o.out, lhat_document(res, req), summary_lines(res, req), outputs);
}

}  // namespace

void add_lhat_command(CLI::App &app) {
  auto o = std::make_shared<LhatOptions>();
  CLI::App *cmd = app.add_subcommand(
      "lhat", "L-hat of a pattern (edge-corrected K-function), with global envelope tests and plot");
  // The count quoted for a stable ERL test follows from its formula: 50 / 0.05 - 1 = 999, and
  // alpha 0.01 would need 50 / 0.01 - 1 = 4999.
  cmd->footer(
      "With --envelope N the observed L-hat is tested against N simulations of the model over "
      "the bins with RMIN <= t <= RMAX: the global rank envelope test with extreme rank length "
      "ordering (ERL, Myllymaki et al. 2017), and the MAD and DCLF deviation tests, each with its "
      "p-value. The verdict comes from the chosen --test at --alpha: 'consistent with MODEL', or "
      "regular/clustered from where L-hat leaves the global envelope. These tests hold their "
      "level for a model fixed in advance; for a model fitted to the same data they are "
      "conservative. The pointwise band (lo_pointwise, hi_pointwise) has no overall level and "
      "carries no verdict. ERL is stable from 50 / alpha - 1 simulations (999 at alpha 0.05, the default count); with fewer the result carries a note. "
      "Work expected to take more than about a minute is announced on standard error first, "
      "with how to make it faster.");
  add_pattern_input(*cmd, o->pattern, o->layer);
  add_study_area_options(*cmd, o->region, o->window, o->window_layer);
  // The shared helpers take the whole options object, since they bind several of its fields;
  // LhatOptions is just another name for that shared type.
  add_bins_options(*cmd, *o);
  add_simulation_options(*cmd, *o);
  cmd->add_flag("--pointwise", o->pointwise, "Draw the pointwise band (lighter) in the plot too");
  add_seed_option(*cmd, o->seed);
  add_threads_option(*cmd, o->threads);
  cmd->add_option("--plot", o->plot, "Draw L-hat into FILE (.svg, .png or .pdf)");
  add_clip_option(*cmd, o->clip);
  add_output_options(*cmd, o->out);
  // o is captured by value to outlive this function; cmd is a plain pointer to a subcommand that
  // app owns.
  cmd->callback([o, cmd] { run(*o, *cmd); });
}

}  // namespace hxcli
