#include "options.h"

#include <cmath>
#include <random>
#include <thread>

#include "atomic_file.h"
#include "failure.h"

namespace hxcli {

void OutputOptions::check() const {
  if (output) check_writable(*output, "--output");
}

void add_output_options(CLI::App &cmd, OutputOptions &o) {
  cmd.add_option("--format", o.format, "Output format: csv (default) or json")
      ->transform(CLI::IsMember({"csv", "json"}, CLI::ignore_case));
  cmd.add_option("-o,--output", o.output,
                 "Write the result to FILE (atomically) instead of standard output");
}

void add_region_option(CLI::App &cmd, std::string &region) {
  cmd.add_option("--region", region, "Study region as xl,xu,yl,yu")->required();
}

void add_clip_option(CLI::App &cmd, bool &clip) {
  cmd.add_flag("--clip", clip, "Drop points outside the region instead of failing");
}

void add_seed_option(CLI::App &cmd, std::optional<std::int32_t> &seed) {
  cmd.add_option("--seed", seed,
                 "Seed of the random stream, as R's set.seed (default: a fresh random seed)");
}

void add_threads_option(CLI::App &cmd, unsigned &threads) {
  threads = default_threads();
  cmd.add_option("--threads", threads, "Worker threads for the simulations (default: all cores)")
      ->check(CLI::Range(1u, 1024u));
}

void add_model_options(CLI::App &cmd, ModelParams &p) {
  cmd.add_option("--r", p.r, "Inhibition distance (inhibition) or interaction radius (strauss)");
  cmd.add_option("--c", p.c, "Interaction parameter in [0, 1] (strauss)");
  cmd.add_option("--mean", p.mean, "Mean number of parents (cluster)");
  cmd.add_option("--radius", p.radius, "Cluster radius (cluster)");
  cmd.add_flag("--short", p.short_run, "Strauss: 4 n replacement steps instead of 40 n");
}

std::int32_t resolve_seed(const std::optional<std::int32_t> &seed) {
  if (seed) return *seed;
  std::random_device entropy;
  return static_cast<std::int32_t>(entropy());
}

unsigned default_threads() {
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

double positive(double v, const char *option) {
  if (!std::isfinite(v) || !(v > 0))
    usage_error("{}: {} must be a finite number above 0", option, v);
  return v;
}

}  // namespace hxcli
