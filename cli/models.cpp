/*
 * Turns a model name and its options into a checked model and draws patterns from it.
 * parse_model_kind picks the kind, make_model refuses missing, surplus or out-of-range parameters,
 * and simulate hands the work to the wrappers in lib. simulate and describe read the optional
 * parameters without testing them, so they need a model that make_model has accepted. derived_seed
 * and builtin_state only compute seeds and keep no state.
 */
#include "models.h"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>
#include <numbers>

#include "failure.h"
#include "library.h"

namespace hxcli {

namespace {

// Sequential placement of discs of diameter r slows down sharply as the
// covered share of the region approaches its jamming limit (about 0.547);
// requests beyond this share are refused instead of running for ever.
constexpr double max_hard_core_cover = 0.45;

// Single-precision bounds of exp(-mean): beyond 87 it leaves the normal range.
constexpr double max_cluster_mean = 87.0;

// Offspring are redrawn while outside the region; beyond this radius (in
// units of the longer side) almost every attempt would be redrawn.
constexpr double max_radius_sides = 100.0;

// Returns a value known to be present and finite, so the range checks that follow never meet NaN
// or infinity.
double required(const std::optional<double> &value, const char *option, const Model &m) {
  if (!value) usage_error("model {} needs {}", m.name(), option);
  if (!std::isfinite(*value)) usage_error("{}: {} is not a finite number", option, *value);
  return *value;
}

// A parameter the model does not use is refused rather than silently ignored.
void forbid(const std::optional<double> &value, const char *option, const Model &m) {
  if (value) usage_error("{} does not apply to model {}", option, m.name());
}

void check_hard_core(double r, const Region &region, std::int64_t n, const char *what) {
  // The region is widened by r because a disc centred on the edge sticks out by r / 2 on either
  // side. In a unit square, 100 points with r = 0.1 cover 0.785 / 1.21 = 0.65 and are refused;
  // with r = 0.05 they cover 0.196 / 1.1025 = 0.18 and pass.
  double cover = static_cast<double>(n) * std::numbers::pi * (r / 2) * (r / 2) /
                 ((region.width() + r) * (region.height() + r));
  if (cover > max_hard_core_cover)
    usage_error("{}: {} points at least --r {} apart do not fit in the region", what, n, r);
}

void check_cluster(const Model &m, const Region &region, std::int64_t n) {
  // Both values are read unchecked, so the two calls of required in make_model must come first.
  double mean = *m.params.mean, radius = *m.params.radius;
  if (!(mean > 0) || mean > max_cluster_mean)
    usage_error("--mean: {} is out of range (0, {}]", mean, max_cluster_mean);
  if (static_cast<double>(n) < mean)
    usage_error("--mean: {} is above the number of points {}", mean, n);
  // The radius limit scales with the longer side: a region of 2 by 1 allows a radius up to 200.
  double longer = region.width() > region.height() ? region.width() : region.height();
  if (!(radius > 0) || radius > max_radius_sides * longer)
    usage_error("--radius: {} is out of range (0, {} times the longer side]", radius,
                max_radius_sides);
  // This test must precede the casts below, because converting a double beyond the range of float
  // is undefined.
  for (double b : region.bounds())
    if (std::fabs(b) > FLT_MAX)
      usage_error("--region: cluster bounds must fit in single precision");
  // Bounds that differ as doubles can round to the same float: 100000000 and 100000001 both become
  // 100000000, which would leave a region of no width.
  if (!(static_cast<float>(region.xl) < static_cast<float>(region.xu)) ||
      !(static_cast<float>(region.yl) < static_cast<float>(region.yu)))
    usage_error("--region: too narrow for cluster patterns (single precision)");
}

}  // namespace

std::string Model::name() const {
  switch (kind) {
    case ModelKind::uniform:
      return "uniform";
    case ModelKind::inhibition:
      return "inhibition";
    case ModelKind::strauss:
      return "strauss";
    case ModelKind::cluster:
      return "cluster";
  }
  return "?";
}

std::string Model::describe() const {
  switch (kind) {
    case ModelKind::uniform:
      return "uniform";
    case ModelKind::inhibition:
      return fmt::format("inhibition (r = {})", *params.r);
    case ModelKind::strauss:
      return fmt::format("strauss (c = {}, r = {})", *params.c, *params.r);
    case ModelKind::cluster:
      return fmt::format("cluster (mean = {}, radius = {})", *params.mean, *params.radius);
  }
  return "?";
}

ModelKind parse_model_kind(const std::string &name) {
  if (name == "uniform") return ModelKind::uniform;
  if (name == "inhibition") return ModelKind::inhibition;
  if (name == "strauss") return ModelKind::strauss;
  if (name == "cluster") return ModelKind::cluster;
  // usage_error throws, so no value needs to be returned for an unknown name.
  usage_error("unknown model '{}' (use uniform, inhibition, strauss or cluster)", name);
}

Model make_model(ModelKind kind, const ModelParams &params, const Region &region, std::int64_t n) {
  Model m{kind, params};
  const auto &p = params;
  bool uses_r = kind == ModelKind::inhibition || kind == ModelKind::strauss;
  // Surplus parameters are refused before missing ones, so a call with both mistakes reports the
  // surplus one.
  if (!uses_r) forbid(p.r, "--r", m);
  if (kind != ModelKind::strauss) forbid(p.c, "--c", m);
  if (kind != ModelKind::cluster) {
    forbid(p.mean, "--mean", m);
    forbid(p.radius, "--radius", m);
  }
  // required runs only for the kinds that use r and throws when it is missing, which makes the
  // later reads of *p.r valid. Zero is allowed.
  if (uses_r && !(required(p.r, "--r", m) >= 0)) usage_error("--r: {} must not be negative", *p.r);
  switch (kind) {
    case ModelKind::uniform:
      break;
    case ModelKind::inhibition:
      check_hard_core(*p.r, region, n, "inhibition");
      break;
    case ModelKind::strauss: {
      double c = required(p.c, "--c", m);
      if (!(c >= 0 && c <= 1)) usage_error("--c: {} is out of range [0, 1]", c);
      // With c = 0 no pair may lie closer than r, so the packing limit of inhibition applies. For
      // c above 0 close pairs are possible and no cover is checked.
      if (c == 0) check_hard_core(*p.r, region, n, "strauss with c 0");
      break;
    }
    case ModelKind::cluster:
      required(p.mean, "--mean", m);
      required(p.radius, "--radius", m);
      check_cluster(m, region, n);
      break;
  }
  return m;
}

void simulate(const Model &model, const Region &region, std::int32_t seed, std::vector<double> &x,
              std::vector<double> &y, Progress *progress) {
  const auto &p = model.params;
  switch (model.kind) {
    case ModelKind::uniform:
      lib::seed_stream(seed);
      lib::uniform(x, y);
      break;
    case ModelKind::inhibition:
      lib::seed_stream(seed);
      lib::inhibition(x, y, *p.r);
      break;
    case ModelKind::strauss:
      lib::seed_stream(seed);
      lib::uniform(x, y);  // the chain's starting pattern
      // A run that takes this branch makes one call and gives no tick, so a progress total must
      // count strauss_parts only for long runs with c below 1.
      if (progress == nullptr || p.short_run || !(*p.c < 1)) {
        lib::strauss(x, y, *p.c, *p.r, !p.short_run);
        break;
      }
      // The chain carries nothing between calls but the pattern, and the
      // stream continues, so ten short runs of 4 n steps are the long run
      // (for c below 1; from 1 on each call is a fresh uniform pattern).
      for (int part = 0; part < strauss_parts; ++part) {
        lib::strauss(x, y, *p.c, *p.r, false);
        progress->tick();
      }
      break;
    case ModelKind::cluster:
      // This branch leaves the thread's host stream unseeded and unused. The narrowing to float is
      // why check_cluster tests the values against single-precision limits.
      lib::cluster(x, y, static_cast<float>(*p.mean), static_cast<float>(*p.radius), region,
                   builtin_state(seed));
      break;
  }
}

std::int32_t derived_seed(std::int32_t seed, std::int64_t k) {
  // splitmix64 over the pair (seed, k)
  std::uint64_t z = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) << 32) ^
                    static_cast<std::uint64_t>(k);
  z += 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  // The upper half of the mix can be any 32-bit value, so the result may be zero or negative;
  // builtin_state maps such seeds for the cluster model.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(z >> 32));
}

std::int32_t builtin_state(std::int32_t seed) {
  constexpr std::int32_t top = 2147483646;  // 2^31 - 2
  if (seed >= 1 && seed <= top) return seed;
  // The remainder is at most top - 1, so adding 1 keeps the result within 1 to top. Seed 0 gives
  // 1, and -1, read as 4294967295, leaves remainder 3 and gives 4.
  return static_cast<std::int32_t>(1 + static_cast<std::uint32_t>(seed) %
                                           static_cast<std::uint32_t>(top));
}

}  // namespace hxcli
