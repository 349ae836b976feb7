// hxpp demo: the analysis of three classic patterns shipped with hxpp, each
// tested against 2499 uniform simulations, with a verdict and a plot each.
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "commands.h"
#include "failure.h"
#include "lhat_analysis.h"
#include "analysis/estimate.h"
#include "options.h"

namespace hxcli {

namespace {

// The installed data sets (PREFIX/share/hxpp beside PREFIX/bin/hxpp), else
// those of the source tree the program was built from.
std::string default_data_dir() {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The link names the running program, so PREFIX/bin/hxpp gives PREFIX after two parent steps,
  // wherever the installation was moved.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  fs::path installed = exe.parent_path().parent_path() / HXPP_INSTALLED_DATA;
  // ec still holds the result of read_symlink when it is tested; is_directory overwrites it only
  // afterwards.
  if (!ec && fs::is_directory(installed, ec)) return installed.string();
  return HXPP_DATA_DIR;
}

// The data folder is looked up when the object is made, before the command line is parsed, so
// --data-dir simply overwrites it.
struct DemoOptions {
  std::string data_dir = default_data_dir(), output_dir = "hxpp-demo", plot_type = "svg";
  std::int32_t runs = 2499, seed = 1;
  unsigned threads = 1;
};

// name serves as the stem of both the CSV file and the plot, and as the label of the printed line.
struct DataSet {
  const char *name;
  Region region;
  const char *what;
};

// The windows the data sets were published with.
const DataSet data_sets[] = {
    {"cells", {0, 1, 0, 1}, "centres of biological cells"},
    {"japanesepines", {0, 1, 0, 1}, "Japanese black pine saplings"},
    {"redwood", {0, 1, -1, 0}, "redwood seedlings"},
};

// Handles the patterns one after another and commits each plot before the next analysis starts, so
// a failure on the third leaves the first two plots in place.
void run(const DemoOptions &o) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(o.output_dir, ec);
  if (ec) fail("--output-dir: {}: {}", o.output_dir, ec.message());
  // No file called "plot" is written by this function: the name only lets check_writable test the
  // folder before the simulations begin.
  check_writable((fs::path(o.output_dir) / "plot").string(), "--output-dir");
  auto start = std::chrono::steady_clock::now();
  for (const auto &ds : data_sets) {
    std::string file = (fs::path(o.data_dir) / (std::string(ds.name) + ".csv")).string();
    LhatRequest req;
    req.name = ds.name;
    req.region = ds.region;
    // The largest distance follows from each data set's own region, not from an option.
    req.lhat.rmax = hxpp::analysis::default_rmax(ds.region.core());
    req.lhat.grid = grid_enabled();
    req.runs = o.runs;
    req.seed = o.seed;
    req.threads = o.threads;
    req.progress = false;
    Pattern p = read_pattern_in(file, ds.region, false);
    LhatResult res = analyse_lhat(p, req);
    std::string plot =
        (fs::path(o.output_dir) / (std::string(ds.name) + "." + o.plot_type)).string();
    // Opened only after the analysis has succeeded; if drawing fails, the destructor removes the
    // temporary file and an older plot survives.
    AtomicFile out(plot);
    draw_lhat_plot(plot_data(res, req), plot_format(plot), out);
    out.commit();
    const auto &v = res.envelope->verdict;
    std::printf("%-14s %-24s (%d %s; %s) -> %s\n", ds.name, v.text.c_str(), res.n, ds.what,
                v.detail.c_str(), plot.c_str());
    // Shows each verdict as soon as it is known, even when standard output is a pipe and would be
    // buffered in blocks.
    std::fflush(stdout);
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "%d uniform simulations per pattern, seed %d, %u threads, %.2f s\n", o.runs,
               o.seed, o.threads, secs);
}

}  // namespace

// The parser stores values straight into the fields of o, and the callback holds a copy of the
// shared pointer, so the options outlive this function.
void add_demo_command(CLI::App &app) {
  auto o = std::make_shared<DemoOptions>();
  CLI::App *cmd = app.add_subcommand(
      "demo", "Test cells, japanesepines and redwood against the uniform model (global ERL envelope test)");
  cmd->add_option("--data-dir", o->data_dir, "Folder with the shipped data sets");
  cmd->add_option("--output-dir", o->output_dir, "Folder for the plots (default hxpp-demo)");
  cmd->add_option("--plot-type", o->plot_type, "svg (default), png or pdf")
      ->check(CLI::IsMember({"svg", "png", "pdf"}));
  // The lower limit of 1 matters: run() reads the envelope's verdict without testing that there is
  // an envelope.
  cmd->add_option("--runs", o->runs,
                  "Simulations per envelope (default 2499, the count recommended for the ERL "
                  "envelope at alpha 0.05)")
      ->check(CLI::Range(1, 100000));
  cmd->add_option("--seed", o->seed, "Seed of the simulations (default 1)");
  add_threads_option(*cmd, o->threads);
  cmd->callback([o] { run(*o); });
}

}  // namespace hxcli
