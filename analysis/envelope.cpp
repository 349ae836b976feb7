#include "envelope.h"

#include <algorithm>
#include <new>

#include "error.h"
#include "memory.h"
#include "parallel.h"
#include "seeds.h"
#include "simulate.h"
#include "text.h"
#include "uniform_mean.h"

namespace hxpp::analysis {

namespace {

// A worker's buffers and workspaces.
struct Simulator {
  std::vector<double> x, y, lhat;
  Workspace work;
  WindowWork wwork;
};

// Simulation i into its row of out; stopped through the watch.
void simulate_into(const EnvelopeSpec &spec, std::int32_t seed, Simulator &sim, Curves &out,
                   std::int64_t i, core::Watch *watch) {
  const auto n = static_cast<std::size_t>(spec.n);
  if (sim.x.size() != n) {
    sim.x.resize(n);
    sim.y.resize(n);
    sim.lhat.resize(static_cast<std::size_t>(spec.lhat.nbins));
  }
  std::int32_t used = 0;
  if (spec.window) {
    simulate_seeded(spec.model, *spec.window, seed, spec.n, sim.x.data(), sim.y.data(), sim.wwork,
                    watch);
    used = estimate_lhat_into(*spec.window, sim.x.data(), sim.y.data(), spec.n, spec.lhat,
                              sim.lhat.data(), sim.wwork, nullptr, nullptr, watch);
  } else {
    simulate_seeded(spec.model, spec.region, seed, spec.n, sim.x.data(), sim.y.data(), sim.work,
                    spec.lhat.grid, watch);
    used = estimate_lhat_into(spec.region, sim.x.data(), sim.y.data(), spec.n, spec.lhat,
                              sim.lhat.data(), sim.work, nullptr, nullptr, watch);
  }
  if (used != out.bins) throw Error("the estimate used an unexpected number of bins");
  std::copy(sim.lhat.begin(), sim.lhat.begin() + used,
            out.values.begin() + static_cast<std::ptrdiff_t>(i * out.bins));
}

}  // namespace

// The curves, and the ranks and copies the tests form from them, are held
// in memory: refuse more than 2^28 curve values, and runs whose copies
// (memory.h) would not fit, before any simulation.
static void check_curve_memory(const EnvelopeSpec &spec, std::int64_t count, std::int32_t bins,
                               unsigned threads) {
  constexpr double max_values = 268435456.0;
  if (static_cast<double>(count) * static_cast<double>(bins) > max_values)
    throw Error(std::to_string(count) + " simulations of " + std::to_string(bins) +
                " bins are more than 2^28 curve values: use fewer simulations or bins");
  check_memory(envelope_bytes(spec, count, bins, threads),
               std::to_string(count) + " simulations of " + std::to_string(bins) + " bins");
}

void check_envelope_spec(const EnvelopeSpec &spec) {
  // With fewer than 2 points L-hat is 0 everywhere, for the pattern and for
  // every simulation alike: a test would report p = 1 and mean nothing.
  if (spec.n < 2)
    argument_error("x", "an envelope test needs at least 2 points, found " +
                            std::to_string(spec.n));
  if (spec.window)
    check_model(spec.model, *spec.window, spec.n);
  else
    check_model(spec.model, spec.region, spec.n);
  routine_settings(spec.region, spec.lhat);
}

void check_envelope_memory(const EnvelopeSpec &spec, std::int64_t s, unsigned threads) {
  check_curve_memory(spec, s, bins_used(spec.region, spec.lhat), threads);
}

namespace {

// The request with the settings the routine is given (routine_settings), so
// that the curves and the observed L-hat share their bins.
EnvelopeSpec routine_spec(const EnvelopeSpec &spec) {
  check_envelope_spec(spec);
  EnvelopeSpec out = spec;
  out.lhat = routine_settings(spec.region, spec.lhat);
  return out;
}

}  // namespace

std::vector<double> model_centre(const EnvelopeSpec &spec, const std::vector<double> &t) {
  if (spec.model.kind != ModelKind::uniform) return {};
  const Region &g = spec.region;
  const double area = spec.window ? spec.window->area : (g.xu - g.xl) * (g.yu - g.yl);
  return uniform_mean_lhat(t, spec.n, area);
}

Curves simulate_curves(const EnvelopeSpec &asked, const std::vector<std::int32_t> &seeds,
                       std::int64_t k0, std::int64_t k1, unsigned threads,
                       const Progress &progress) {
  const EnvelopeSpec spec = routine_spec(asked);
  if (k0 < 0 || k1 < k0 || k1 > static_cast<std::int64_t>(seeds.size()))
    throw Error("simulations " + std::to_string(k0) + " .. " + std::to_string(k1) +
                " do not lie within the " + std::to_string(seeds.size()) + " seeds");
  Curves out;
  out.bins = bins_used(spec.region, spec.lhat);
  out.count = k1 - k0;
  check_curve_memory(spec, out.count, out.bins, threads);
  out.values.assign(static_cast<std::size_t>(out.count) * static_cast<std::size_t>(out.bins), 0);
  if (out.count == 0) return out;
  std::vector<Simulator> sims(worker_count(threads, out.count));
  core::Watch watch;  // made on the calling thread: workers only see it stopped
  parallel_tasks(
      out.count, threads,
      [&](std::int64_t i, unsigned w) {
        try {
          simulate_into(spec, seeds[static_cast<std::size_t>(k0 + i)], sims[w], out, i, &watch);
        } catch (const std::bad_alloc &) {
          throw Error("out of memory");
        }
      },
      [&](std::int64_t i) {
        return "simulation " + std::to_string(k0 + i + 1) + " (seed " +
               std::to_string(seeds[static_cast<std::size_t>(k0 + i)]) + ")";
      },
      progress, &watch);
  return out;
}

EnvelopeResult run_envelope(const EnvelopeSpec &asked, const double *x, const double *y,
                            core::Stream &master, std::int64_t s, const TestOptions &options,
                            unsigned threads, const Progress &progress) {
  const EnvelopeSpec spec = routine_spec(asked);
  check_test_options(options);
  if (s < 1 || s > max_simulations)
    argument_error("nsim", "must lie between 1 and " + std::to_string(max_simulations));
  check_envelope_memory(spec, s, threads);
  EnvelopeResult r;
  // While the observed pattern's L-hat is formed, no simulation is done.
  Progress observing;
  if (progress) observing = [&](std::int64_t, std::int64_t) { return progress(0, s); };
  r.observed = spec.window
                   ? estimate_lhat(*spec.window, x, y, spec.n, spec.lhat, threads, observing)
                   : estimate_lhat(spec.region, x, y, spec.n, spec.lhat, threads, observing);
  r.seeds = simulation_seeds(master, s);
  r.curves = simulate_curves(spec, r.seeds, 0, s, threads, progress);
  r.tests = global_tests(r.observed.t, r.observed.lhat, r.curves.values, s,
                         model_centre(spec, r.observed.t), options);
  r.verdict = verdict(r.tests, r.observed.lhat, spec.model);
  return r;
}

}  // namespace hxpp::analysis
