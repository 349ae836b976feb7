// hxpp simulate MODEL: one pattern of a model, as CSV or JSON.
#include <fmt/format.h>

#include <cctype>
#include <filesystem>
#include <memory>

#include "analysis/memory.h"
#include "analysis/seeds.h"
#include "analysis/simulate.h"
#include "atomic_file.h"
#include "commands.h"
#include "failure.h"
#include "model_options.h"
#include "options.h"
#include "plot.h"
#include "progress.h"
#include "window_input.h"

namespace hxcli {

namespace {

namespace a = hxpp::analysis;

// Seed, plot and window are optional, so that "not given" can be told from a value. The model name
// and n are required on the command line, so n = 0 does not reach run.
struct SimulateOptions {
  std::string model, region;
  std::optional<std::string> window;
  LayerChoice window_layer;
  std::int32_t n = 0;
  ModelParams params;
  std::optional<std::int32_t> seed;
  std::optional<std::string> plot;
  OutputOptions out;
};

// The pattern in the outline of its rectangle or window.
PatternPlotData pattern_plot(const StudyArea &area, const a::Model &model,
                             const std::vector<double> &x, const std::vector<double> &y) {
  PatternPlotData d;
  d.title = fmt::format("{}, n = {}", model.describe(), x.size());
  d.x = x;
  d.y = y;
  if (area.window) {
    // A window may have several rings: their vertices lie one after another in x and y, and
    // ring_len holds the number of vertices of each.
    d.ring_x = area.window->x;
    d.ring_y = area.window->y;
    d.ring_len.assign(area.window->len.begin(), area.window->len.end());
  } else {
    const Region &r = area.box;
    // The corners run from the lower left through the lower right, upper right and upper left. For
    // [0, 2] x [0, 1] they are (0,0), (2,0), (2,1), (0,1); the first is not repeated, hence the
    // length 4.
    d.ring_x = {r.xl, r.xu, r.xu, r.xl};
    d.ring_y = {r.yl, r.yl, r.yu, r.yu};
    d.ring_len = {4};
  }
  return d;
}

// The format --output's extension names when --format is not given: a
// .gpkg or .geojson file is written as one, never as CSV text under that name.
std::string format_of_output(const std::optional<std::string> &output) {
  if (!output) return "csv";
  // Only the last extension counts, in any case: trees.GPKG gives gpkg, trees.geojson gives
  // geojson, and trees.txt or a name without extension gives csv.
  std::string ext = std::filesystem::path(*output).extension().string();
  // tolower is undefined for negative values, which a plain char may hold for non-ASCII bytes, so
  // each goes through unsigned char.
  for (char &c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".gpkg" ? "gpkg" : ext == ".geojson" ? "geojson" : "csv";
}

void run(const SimulateOptions &o) {
  const bool gis = o.out.format == "gpkg" || o.out.format == "geojson";
  const GisFormat gis_format = o.out.format == "gpkg" ? GisFormat::gpkg : GisFormat::geojson;
  // A GeoPackage is an SQLite database and needs a real file; GeoJSON is text and may go to
  // standard output.
  if (o.out.format == "gpkg" && !o.out.output) usage_error("--format gpkg needs --output FILE");
  if (gis && !gis_available())
    usage_error("--format {} needs hxpp built with GDAL (cmake -DHXPP_GDAL=ON)", o.out.format);
  const StudyArea area = resolve_study_area(o.region, o.window, o.window_layer);
  const Region &region = area.box;
  a::Model model = make_model(o.model, o.params, region, o.n);
  // Output and plot options are checked before the simulation, so a long run is not lost to a bad
  // file name or format.
  o.out.check();
  check_plot_option(o.plot, o.out);
  // The layer's estimate, and the table and text of the output (about 200
  // bytes a point).
  a::check_memory(a::simulation_bytes(model, o.n) + 200.0 * o.n,
                  std::to_string(o.n) + " points and their output", "n");
  // One resolved seed starts both generators and is written to the summary, so passing it back
  // with --seed repeats the run.
  std::int32_t seed = resolve_seed(o.seed);

  // Uniform, inhibition and Strauss patterns from R's set.seed(seed) stream;
  // cluster patterns from the built-in generator started at state seed.
  hxpp::core::MtStream stream(seed);
  std::int32_t state = a::builtin_state(seed);
  // Allocated only after the memory check above; with 1,000,000 points the output share of that
  // check alone is 200 MB.
  std::vector<double> x(static_cast<std::size_t>(o.n)), y(x.size());
  a::Workspace work;
  {
    // The inner block ends the progress display before anything is written.
    Progress progress("simulating", 1, false);
    if (area.window) {
      a::WindowWork wwork;
      // The watch made from the callback is held in a local for the whole call, because
      // simulate_into gets only its raw pointer.
      const auto watch = a::watch_for(progress.callback());
      a::simulate_into(model, *area.window, stream, state, o.n, x.data(), y.data(), wwork,
                       watch.get());
    } else {
      a::simulate_into(model, region.core(), stream, state, o.n, x.data(), y.data(), work,
                       grid_enabled(), progress.callback());
    }
  }

  Document doc;
  doc.summary["model"] = a::model_name(model.kind);
  doc.summary["description"] = model.describe();
  doc.summary["n"] = o.n;
  doc.summary["region"] = region.bounds();
  if (area.window) doc.summary["window"] = area.window_file;
  add_crs_summary(doc.summary, area.crs);
  doc.summary["seed"] = seed;
  doc.table_name = "points";
  doc.table.columns = {"x", "y"};
  // The table and summary reach the output only through emit; the GIS branch writes x, y and the
  // CRS directly.
  for (std::size_t i = 0; i < x.size(); ++i) doc.table.rows.push_back({x[i], y[i]});
  RunOutputs outputs;
  if (o.plot)
    draw_pattern_plot(pattern_plot(area, model, x, y), plot_format(*o.plot), outputs.add(*o.plot));
  if (gis)
    write_gis_points(outputs.add(o.out.output), gis_format, x, y, area.crs);
  else
    emit(doc, o.out.resolved_format(), o.out.output, outputs);
  // Plot and points share one outputs object, so a failure in either comes before this single
  // commit.
  outputs.commit();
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
  add_study_area_options(*cmd, o->region, o->window, o->window_layer);
  add_model_options(*cmd, o->params);
  add_seed_option(*cmd, o->seed);
  cmd->add_option("--plot", o->plot,
                  "Draw the pattern in the outline of its region or window into FILE (.svg, .png "
                  "or .pdf)");
  add_output_options(*cmd, o->out, true);
  cmd->callback([o, cmd] {
    // This has to wait for the callback, when --output is known, and must come before run, which
    // chooses the GIS branch by the format. An explicit --format wins over the extension.
    if (cmd->count("--format") == 0) o->out.format = format_of_output(o->out.output);
    run(*o);
  });
}

}  // namespace hxcli
