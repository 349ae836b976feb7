// hxpp simulate MODEL: one pattern of a model, as CSV or JSON.
#include <memory>

#include "analysis/seeds.h"
#include "analysis/simulate.h"
#include "commands.h"
#include "failure.h"
#include "model_options.h"
#include "options.h"
#include "progress.h"

namespace hxcli {

namespace {

namespace a = hxpp::analysis;

struct SimulateOptions {
  std::string model, region;
  std::int32_t n = 0;
  ModelParams params;
  std::optional<std::int32_t> seed;
  OutputOptions out;
};

void run(const SimulateOptions &o) {
  Region region = parse_region(o.region);
  a::Model model = make_model(o.model, o.params, region, o.n);
  o.out.check();
  std::int32_t seed = resolve_seed(o.seed);

  // Uniform, inhibition and Strauss patterns from R's set.seed(seed) stream;
  // cluster patterns from the built-in generator started at state seed.
  hxpp::core::MtStream stream(seed);
  std::int32_t state = a::builtin_state(seed);
  std::vector<double> x(static_cast<std::size_t>(o.n)), y(x.size());
  a::Workspace work;
  bool long_strauss = model.kind == a::ModelKind::strauss && model.longrun;
  Progress progress("simulating", long_strauss ? a::strauss_parts : 0);
  a::simulate_into(model, region.core(), stream, state, o.n, x.data(), y.data(), work,
                   grid_enabled(), long_strauss ? progress.callback() : a::Progress{});

  Document doc;
  doc.summary["model"] = a::model_name(model.kind);
  doc.summary["description"] = model.describe();
  doc.summary["n"] = o.n;
  doc.summary["region"] = region.bounds();
  doc.summary["seed"] = seed;
  doc.table_name = "points";
  doc.table.columns = {"x", "y"};
  for (std::size_t i = 0; i < x.size(); ++i) doc.table.rows.push_back({x[i], y[i]});
  emit(doc, o.out.resolved_format(), o.out.output);
}

}  // namespace

void add_simulate_command(CLI::App &app) {
  auto o = std::make_shared<SimulateOptions>();
  CLI::App *cmd = app.add_subcommand(
      "simulate",
      "Simulate a pattern: uniform, inhibition (--r), strauss (--c, --r) or cluster "
      "(--mean, --radius)");
  cmd->add_option("model", o->model, "uniform, inhibition, strauss or cluster")->required();
  cmd->add_option("--n", o->n, "Number of points")->required()->check(CLI::Range(1, 10000000));
  add_region_option(*cmd, o->region);
  add_model_options(*cmd, o->params);
  add_seed_option(*cmd, o->seed);
  add_output_options(*cmd, o->out);
  cmd->callback([o] { run(*o); });
}

}  // namespace hxcli
