#include "simulate.h"

#include "error.h"
#include "routine_error.h"
#include "grid_rule.h"
#include "seeds.h"

namespace hxpp::analysis {

namespace {

bool grid_for(const Region &region, std::int32_t n, double r, bool grid) {
  return grid && grid_pays(n, r, shorter_side(region));
}

void strauss_run(const Model &m, const Region &region, core::Stream &stream, std::int32_t n,
                 double *x, double *y, Workspace &work, bool grid, core::Watch *watch) {
  const std::int32_t run = m.longrun ? 1 : 0;
  check_routine("the Strauss simulation", grid_for(region, n, *m.r, grid)
                       ? core::impat_grid(region, stream, n, x, y, *m.c, *m.r, run,
                                          work.get(n, false), watch)
                       : core::impat(region, stream, n, x, y, *m.c, *m.r, run, watch));
}

}  // namespace

void strauss_chain(const Model &m, const Region &region, core::Stream &stream, std::int32_t n,
                   double *x, double *y, Workspace &work, bool grid, const Progress &progress) {
  strauss_run(m, region, stream, n, x, y, work, grid, watch_for(progress).get());
}

void simulate_watched(const Model &m, const Region &region, core::Stream &stream,
                      std::int32_t &builtin_state, std::int32_t n, double *x, double *y,
                      Workspace &work, bool grid, core::Watch *watch) {
  switch (m.kind) {
    case ModelKind::uniform:
      check_routine("the uniform simulation", core::pdata(region, stream, n, x, y, watch));
      break;
    case ModelKind::inhibition:
      check_routine("the inhibition simulation", grid_for(region, n, *m.r, grid)
                           ? core::immat_grid(region, stream, n, x, y, *m.r, work.get(n, false),
                                              watch)
                           : core::immat(region, stream, n, x, y, *m.r, watch));
      break;
    case ModelKind::strauss:
      check_routine("the uniform simulation", core::pdata(region, stream, n, x, y, watch));  // the chain's start
      strauss_run(m, region, stream, n, x, y, work, grid, watch);
      break;
    case ModelKind::cluster: {
      const double bounds[4] = {region.xl, region.xu, region.yl, region.yu};
      check_routine("the cluster simulation", core::clust(builtin_state, n, x, y, static_cast<float>(*m.mean),
                                    static_cast<float>(*m.radius), bounds, watch));
      break;
    }
  }
}

void simulate_into(const Model &m, const Region &region, core::Stream &stream,
                   std::int32_t &builtin_state, std::int32_t n, double *x, double *y,
                   Workspace &work, bool grid, const Progress &progress) {
  simulate_watched(m, region, stream, builtin_state, n, x, y, work, grid,
                   watch_for(progress).get());
}

void simulate_seeded(const Model &m, const Region &region, std::int32_t seed, std::int32_t n,
                     double *x, double *y, Workspace &work, bool grid, core::Watch *watch) {
  core::MtStream stream(seed);
  std::int32_t state = builtin_state(seed);
  simulate_watched(m, region, stream, state, n, x, y, work, grid, watch);
}

Pattern simulate_seeded(const Model &m, const Region &region, std::int32_t seed, std::int32_t n,
                        bool grid, const Progress &progress) {
  if (n < 0) throw Error("n: must not be negative", "n");
  Pattern p;
  p.x.resize(static_cast<std::size_t>(n));
  p.y.resize(p.x.size());
  Workspace work;
  simulate_seeded(m, region, seed, n, p.x.data(), p.y.data(), work, grid,
                  watch_for(progress).get());
  return p;
}

}  // namespace hxpp::analysis
