/*
 * Fills coordinate arrays with one simulated pattern of a model. The seeded entry points set up
 * the generators and pass them to simulate_into, which picks the core routine by kind; a Strauss
 * pattern starts as a uniform one that strauss_chain then changes in place. Parameters are
 * dereferenced without a test, so the model must have passed check_model.
 */
#include "simulate.h"

#include "error.h"
#include "routine_error.h"
#include "grid_rule.h"
#include "seeds.h"

namespace hxpp::analysis {

namespace {


// Needs both the caller's consent and a gain in time. In the unit square with 5,000 points, r =
// 0.03 takes the grid variant and r = 0.2 the plain one.
bool grid_for(const Region &region, std::int32_t n, double r, bool grid) {
  return grid && grid_pays(n, r, shorter_side(region));
}

void report(const Progress &progress, std::int64_t done, std::int64_t total) {
  if (progress && !progress(done, total)) throw Cancelled();
}

// longrun is passed apart from the model's own flag so that strauss_chain can ask for short runs
// of a long-run model.
void strauss_run(const Model &m, const Region &region, core::Stream &stream, std::int32_t n,
                 double *x, double *y, Workspace &work, bool grid, bool longrun) {
  const std::int32_t run = longrun ? 1 : 0;
  // The workspace is requested only in the grid branch, so the plain routine causes no allocation
  // here.
  check_routine("the Strauss simulation", grid_for(region, n, *m.r, grid)
                       ? core::impat_grid(region, stream, n, x, y, *m.c, *m.r, run,
                                          work.get(n, false))
                       : core::impat(region, stream, n, x, y, *m.c, *m.r, run));
}

}  // namespace

void strauss_chain(const Model &m, const Region &region, core::Stream &stream, std::int32_t n,
                   double *x, double *y, Workspace &work, bool grid, const Progress &progress) {
  // Without a listener, or for a short run, there is nothing to gain from splitting the chain.
  if (!progress || !m.longrun || !(*m.c < 1)) {
    strauss_run(m, region, stream, n, x, y, work, grid, m.longrun);
    return;
  }
  // From c = 1 on every call is a fresh uniform pattern, so only c < 1 is split.
  for (int part = 0; part < strauss_parts; ++part) {
    // A short run of 4 n steps that carries on from the points the previous part left in x and y;
    // ten of them make the 40 n steps of a long run.
    strauss_run(m, region, stream, n, x, y, work, grid, false);
    // Reported between parts, so a cancellation here leaves x and y with an unfinished chain.
    report(progress, part + 1, strauss_parts);
  }
}

void simulate_into(const Model &m, const Region &region, core::Stream &stream,
                   std::int32_t &builtin_state, std::int32_t n, double *x, double *y,
                   Workspace &work, bool grid, const Progress &progress) {
  switch (m.kind) {
    case ModelKind::uniform:
      check_routine("the uniform simulation", core::pdata(region, stream, n, x, y));
      break;
    case ModelKind::inhibition:
      check_routine("the inhibition simulation", grid_for(region, n, *m.r, grid)
                           ? core::immat_grid(region, stream, n, x, y, *m.r, work.get(n, false))
                           : core::immat(region, stream, n, x, y, *m.r));
      break;
    case ModelKind::strauss:
      // Draws from the same stream as the chain and must come before it, since the chain moves
      // points that already exist.
      check_routine("the uniform simulation", core::pdata(region, stream, n, x, y));  // the chain's start
      strauss_chain(m, region, stream, n, x, y, work, grid, progress);
      break;
    case ModelKind::cluster: {
      const double bounds[4] = {region.xl, region.xu, region.yl, region.yu};
      // The cluster routine takes its generator state from builtin_state and leaves stream unused.
      // Mean and radius are narrowed to float, which the limits in check_model allow for.
      check_routine("the cluster simulation", core::clust(builtin_state, n, x, y, static_cast<float>(*m.mean),
                                    static_cast<float>(*m.radius), bounds));
      break;
    }
  }
}

void simulate_seeded(const Model &m, const Region &region, std::int32_t seed, std::int32_t n,
                     double *x, double *y, Workspace &work, bool grid, const Progress &progress) {
  // Both generators start from the one seed, and the model's kind decides which of them is used.
  core::MtStream stream(seed);
  std::int32_t state = builtin_state(seed);
  simulate_into(m, region, stream, state, n, x, y, work, grid, progress);
}

Pattern simulate_seeded(const Model &m, const Region &region, std::int32_t seed, std::int32_t n,
                        bool grid, const Progress &progress) {
  // Must precede the resize, where a negative n would turn into an enormous unsigned size.
  if (n < 0) throw Error("n: must not be negative", "n");
  Pattern p;
  p.x.resize(static_cast<std::size_t>(n));
  p.y.resize(p.x.size());
  // This workspace lasts for one call; the other overload lets a caller reuse one over many
  // simulations.
  Workspace work;
  simulate_seeded(m, region, seed, n, p.x.data(), p.y.data(), work, grid, progress);
  return p;
}

}  // namespace hxpp::analysis
