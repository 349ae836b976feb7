// One pattern of a model. Uniform, inhibition and Strauss patterns draw
// from a core::Stream (a Strauss pattern: its uniform starting pattern, then
// the chain, on that one stream); cluster patterns use the built-in
// generator with its state passed in. The model must have passed
// check_model for this region and n.
#ifndef HXPP_ANALYSIS_SIMULATE_H
#define HXPP_ANALYSIS_SIMULATE_H

#include <cstdint>
#include <vector>

#include "core/core.h"
#include "estimate.h"
#include "models.h"
#include "progress.h"

namespace hxpp::analysis {

struct Pattern {
  std::vector<double> x, y;
};

// Fills x[0 .. n-1], y[0 .. n-1] with a pattern of the model; the grid
// variants where they pay (unless grid is false), with work as their
// workspace. progress sees the core routine's units (points; steps of a
// Strauss chain, after its uniform start). Throws Error with the routine's
// message on failure, Cancelled when progress stops it (the pattern then
// partly drawn).
void simulate_into(const Model &model, const Region &region, core::Stream &stream,
                   std::int32_t &builtin_state, std::int32_t n, double *x, double *y,
                   Workspace &work, bool grid = true, const Progress &progress = {});

// The same with a watch in place of progress, for worker threads (nullptr:
// unwatched).
void simulate_watched(const Model &model, const Region &region, core::Stream &stream,
                      std::int32_t &builtin_state, std::int32_t n, double *x, double *y,
                      Workspace &work, bool grid, core::Watch *watch);

// The Strauss chain from the starting pattern in x, y (n points), in place.
void strauss_chain(const Model &model, const Region &region, core::Stream &stream,
                   std::int32_t n, double *x, double *y, Workspace &work, bool grid = true,
                   const Progress &progress = {});

// Simulation k of an envelope from its seed: core::MtStream(seed) for the
// uniform, inhibition and Strauss models, the built-in generator from
// state builtin_state(seed) (seed itself for every simulation seed) for the
// cluster model.
void simulate_seeded(const Model &model, const Region &region, std::int32_t seed,
                     std::int32_t n, double *x, double *y, Workspace &work, bool grid = true,
                     core::Watch *watch = nullptr);

Pattern simulate_seeded(const Model &model, const Region &region, std::int32_t seed,
                        std::int32_t n, bool grid = true, const Progress &progress = {});

}  // namespace hxpp::analysis

#endif
