// hxpp simulate MODEL: one pattern of a model, as CSV or JSON.
#include <memory>

#include "commands.h"
#include "failure.h"
#include "library.h"
#include "models.h"
#include "options.h"

namespace hxcli {

namespace {

struct SimulateOptions {
  std::string model, region;
  std::int32_t n = 0;
  ModelParams params;
  std::optional<std::int32_t> seed;
  OutputOptions out;
};

void run(const SimulateOptions &o) {
  Region region = parse_region(o.region);
  Model model = make_model(parse_model_kind(o.model), o.params, region, o.n);
  o.out.check();
  std::int32_t seed = resolve_seed(o.seed);

  lib::set_region(region);
  std::vector<double> x(static_cast<std::size_t>(o.n)), y(x.size());
  if (model.kind == ModelKind::strauss && !o.params.short_run) {
    Progress progress("simulating", strauss_parts);
    simulate(model, region, seed, x, y, &progress);
  } else {
    simulate(model, region, seed, x, y);
  }

  Document doc;
  doc.summary["model"] = model.name();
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
