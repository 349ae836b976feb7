// The point-process models the tool simulates, their parameters and checks,
// and the seeds of the simulations of an envelope.
#ifndef HXPP_CLI_MODELS_H
#define HXPP_CLI_MODELS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "progress.h"
#include "region.h"

namespace hxcli {

enum class ModelKind { uniform, inhibition, strauss, cluster };

struct ModelParams {
  std::optional<double> r, c, mean, radius;
  bool short_run = false;  // Strauss: 4 n replacement steps instead of 40 n
};

struct Model {
  ModelKind kind = ModelKind::uniform;
  ModelParams params;

  std::string name() const;
  std::string describe() const;  // name with its parameters
};

ModelKind parse_model_kind(const std::string &name);

// Checks that the model has exactly the parameters it needs, each in range,
// and that n points of it can be placed in the region; throws UsageError.
Model make_model(ModelKind kind, const ModelParams &params, const Region &region, std::int64_t n);

// Fills x, y (already sized n) with one pattern of the model. Uniform,
// inhibition and Strauss patterns use the calling thread's host stream,
// seeded with seed; cluster patterns use the library's built-in generator
// with its state set from seed. The region must already be set. With
// progress, a long Strauss run goes in ten parts, one tick each.
void simulate(const Model &model, const Region &region, std::int32_t seed, std::vector<double> &x,
              std::vector<double> &y, Progress *progress = nullptr);

// Parts of a long Strauss run that simulate reports with a progress bar.
constexpr int strauss_parts = 10;

// Seed of simulation k of a run started with seed: a fixed mix of both, so
// that every simulation has its own stream whatever thread runs it.
std::int32_t derived_seed(std::int32_t seed, std::int64_t k);

// State of the built-in generator for a seed: the seed itself when it is a
// valid state (1 ... 2^31 - 2), else mapped into that range.
std::int32_t builtin_state(std::int32_t seed);

}  // namespace hxcli

#endif
