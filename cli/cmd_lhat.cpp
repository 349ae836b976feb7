// hxpp lhat PATTERN.csv: the L-hat table of a pattern, optionally with the
// envelope of simulations of a model and a plot. The plot is staged first and
// renamed into place only once the table is written.
#include <fmt/format.h>

#include <cstdio>
#include <memory>

#include "commands.h"
#include "envelope.h"
#include "failure.h"
#include "lhat_analysis.h"
#include "library.h"
#include "options.h"
#include "plot.h"

namespace hxcli {

namespace {

struct LhatOptions {
  std::string pattern, region, model = "uniform";
  std::int32_t nbins = 50;
  std::optional<double> rmax;
  std::int32_t runs = 0;
  ModelParams params;
  std::optional<std::int32_t> seed;
  unsigned threads = 1;
  std::optional<std::string> plot;
  bool clip = false;
  OutputOptions out;
};

void run(const LhatOptions &o) {
  LhatRequest req;
  req.name = o.pattern;
  req.region = parse_region(o.region);
  req.nbins = o.nbins;
  req.rmax = o.rmax ? positive(*o.rmax, "--rmax") : req.region.shorter_side() / 4;
  req.runs = o.runs;
  req.threads = o.threads;
  const auto &m = o.params;
  if (o.runs == 0 && (o.model != "uniform" || o.seed || m.r || m.c || m.mean || m.radius))
    usage_error("--model, its parameters and --seed need --envelope N");
  if (o.plot) {
    plot_format(*o.plot);
    check_writable(*o.plot, "--plot");
    if (o.out.output && *o.out.output == *o.plot)
      usage_error("--plot and --output name the same file");
  }
  o.out.check();
  Pattern pattern = read_pattern_in(o.pattern, req.region, o.clip);
  if (pattern.size() < 2)
    fail("{}: L-hat needs at least 2 points, found {}", o.pattern, pattern.size());
  req.model = make_model(parse_model_kind(o.model), o.params, req.region,
                         static_cast<std::int64_t>(pattern.size()));
  req.seed = resolve_seed(o.seed);

  LhatResult res = analyse_lhat(pattern, req);
  std::unique_ptr<AtomicFile> plot_file;
  if (o.plot) {
    plot_file = std::make_unique<AtomicFile>(*o.plot);
    draw_lhat_plot(plot_data(res, req), plot_format(*o.plot), *plot_file);
  }
  Format format = o.out.resolved_format();
  emit(lhat_document(res, req), format, o.out.output);
  if (plot_file) plot_file->commit();
  if (format == Format::csv)
    for (const auto &line : summary_lines(res, req)) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

void add_lhat_command(CLI::App &app) {
  auto o = std::make_shared<LhatOptions>();
  CLI::App *cmd = app.add_subcommand(
      "lhat", "L-hat of a pattern (edge-corrected K-function), with envelope and plot");
  cmd->add_option("pattern", o->pattern, "CSV file with columns x and y")->required();
  add_region_option(*cmd, o->region);
  cmd->add_option("--nbins", o->nbins, "Number of distance bins (default 50)")
      ->check(CLI::Range(1, 100000));
  cmd->add_option("--rmax", o->rmax, "Largest distance (default: a quarter of the shorter side)");
  cmd->add_option("--envelope", o->runs, "Add the pointwise envelope of N simulations")
      ->check(CLI::Range(1, 1000000));
  cmd->add_option("--model", o->model,
                  "Model of the envelope: uniform (default), inhibition, strauss or cluster");
  add_model_options(*cmd, o->params);
  add_seed_option(*cmd, o->seed);
  add_threads_option(*cmd, o->threads);
  cmd->add_option("--plot", o->plot, "Draw L-hat into FILE (.svg, .png or .pdf)");
  add_clip_option(*cmd, o->clip);
  add_output_options(*cmd, o->out);
  cmd->callback([o] { run(*o); });
}

}  // namespace hxcli
