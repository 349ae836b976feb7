// The point-process models of the simulations and envelopes, their
// parameters, and the checks that n points of a model can be simulated in a
// region before any simulation starts.
#ifndef HXPP_ANALYSIS_MODELS_H
#define HXPP_ANALYSIS_MODELS_H

#include <cstdint>
#include <optional>
#include <string>

#include "core/core.h"

namespace hxpp::analysis {

using core::Region;

enum class ModelKind { uniform, inhibition, strauss, cluster };

// "uniform", "inhibition", "strauss", "cluster".
const char *model_name(ModelKind kind);
// The kind for its name; throws Error (argument "model") for others.
ModelKind parse_model_kind(const std::string &name);

// A model with its parameters. Unset parameters are absent; check_model
// says which a model needs.
struct Model {
  ModelKind kind = ModelKind::uniform;
  std::optional<double> r;       // inhibition distance; Strauss interaction radius
  std::optional<double> c;       // Strauss interaction parameter in [0, 1]
  std::optional<double> mean;    // cluster: mean number of parents
  std::optional<double> radius;  // cluster: radius of a cluster
  bool longrun = true;           // Strauss: 40 n replacement steps (false: 4 n)

  // The name with its parameters, e.g. "strauss (c = 0.2, r = 0.08)".
  std::string describe() const;
};

// Checks a region: four finite bounds with xl < xu and yl < yu; throws
// Error (argument "region") otherwise. Call it qualified
// (analysis::check_region): argument-dependent lookup also finds
// core::check_region, the routine's own test of a usable region.
void check_region(const Region &region);

double shorter_side(const Region &region);

// Checks that the model has exactly the parameters it needs, each finite
// and in range, and that n points of it can be placed in the region:
// - inhibition r >= 0, Strauss c in [0, 1] and r >= 0; a hard core
//   (inhibition, Strauss with c = 0) of more than one point may cover at
//   most 45% of the region grown by r/2 on every side (random sequential
//   placement jams at about 54.7% and slows without bound before it);
// - the Strauss run of 40 n (or 4 n) steps fits in 32 bits;
// - cluster: mean in (0, 80] (beyond, the single-precision product of
//   uniforms of the Poisson draw nears the underflow of exp(-mean)), a
//   parent count in 1 .. n with probability at least 1e-4, radius >= 0
//   with pi radius^2 at most 1e4 times the area, and a region that keeps
//   xl < xu and yl < yu in single precision.
// Throws Error naming the argument at fault.
void check_model(const Model &model, const Region &region, std::int64_t n);

// Share of the region, grown by r/2 on every side, that the discs of
// diameter r of a hard core may cover: random sequential placement jams at
// about 0.547 and slows without bound as it nears that.
constexpr double max_hard_core_cover = 0.45;

// An offspring is drawn again while it falls outside the region: pi
// radius^2 may be at most this many times the region's area.
constexpr double max_disc_over_area = 1e4;

}  // namespace hxpp::analysis

#endif
