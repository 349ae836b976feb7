#include "envelope.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <thread>

#include "error.h"
#include "memory.h"
#include "seeds.h"
#include "simulate.h"
#include "text.h"
#include "uniform_mean.h"

namespace hxpp::analysis {

namespace {

unsigned worker_count(unsigned threads, std::int64_t count) {
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::max<std::int64_t>(1, std::min<std::int64_t>(threads, count)));
}

// Simulations taken from a shared counter by worker threads; the calling
// thread waits, reports progress and collects the first failure. A stop
// (cancelled, or a failure) also stops the simulations under way, through
// the watch their core routines tick.
class Run {
 public:
  Run(const EnvelopeSpec &spec, const std::vector<std::int32_t> &seeds, std::int64_t k0,
      Curves &out)
      : spec_(spec), seeds_(seeds), k0_(k0), out_(out) {}

  void work() {
    const auto n = static_cast<std::size_t>(spec_.n);
    std::vector<double> x(n), y(n), lhat(static_cast<std::size_t>(spec_.lhat.nbins));
    Workspace work;
    WindowWork wwork;
    for (std::int64_t i = next_++; i < out_.count && !stop_; i = next_++) {
      std::int64_t k = k0_ + i;
      try {
        const std::int32_t seed = seeds_[static_cast<std::size_t>(k)];
        std::int32_t used = 0;
        if (spec_.window) {
          simulate_seeded(spec_.model, *spec_.window, seed, spec_.n, x.data(), y.data(), wwork,
                          &watch_);
          used = estimate_lhat_into(*spec_.window, x.data(), y.data(), spec_.n, spec_.lhat,
                                    lhat.data(), wwork, nullptr, nullptr, &watch_);
        } else {
          simulate_seeded(spec_.model, spec_.region, seed, spec_.n, x.data(), y.data(), work,
                          spec_.lhat.grid, &watch_);
          used = estimate_lhat_into(spec_.region, x.data(), y.data(), spec_.n, spec_.lhat,
                                    lhat.data(), work, nullptr, nullptr, &watch_);
        }
        if (used != out_.bins) throw Error("the estimate used an unexpected number of bins");
        std::copy(lhat.begin(), lhat.begin() + used,
                  out_.values.begin() + static_cast<std::ptrdiff_t>(i * out_.bins));
      } catch (const Cancelled &) {
        return;  // stopped by the calling thread
      } catch (const std::exception &e) {
        const bool memory = dynamic_cast<const std::bad_alloc *>(&e) != nullptr;
        fail("simulation " + std::to_string(k + 1) + " (seed " +
             std::to_string(seeds_[static_cast<std::size_t>(k)]) +
             "): " + (memory ? "out of memory" : e.what()));
        return;
      }
      std::lock_guard<std::mutex> lock(mutex_);
      ++done_;
      changed_.notify_one();
    }
  }

  // On the calling thread until every worker has stopped.
  void supervise(std::vector<std::thread> &pool, const Progress &progress) {
    bool cancelled = false;
    std::int64_t reported = -1;
    std::unique_lock<std::mutex> lock(mutex_);
    while (done_ < out_.count && !stop_) {
      changed_.wait_for(lock, std::chrono::milliseconds(100));
      if (!progress || done_ == reported) continue;
      reported = done_;
      lock.unlock();
      bool go_on = false;
      try {
        go_on = progress(reported, out_.count);
      } catch (...) {
        stop_ = true;
        watch_.stop();
        for (auto &t : pool) t.join();
        throw;
      }
      lock.lock();
      if (!go_on) {
        cancelled = true;
        stop_ = true;
        watch_.stop();
      }
    }
    lock.unlock();
    for (auto &t : pool) t.join();
    if (!error_.empty()) throw Error(error_);
    if (cancelled) throw Cancelled();
    if (progress && reported != out_.count && !progress(out_.count, out_.count)) throw Cancelled();
  }

 private:
  void fail(const std::string &message) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (error_.empty()) error_ = message;
    stop_ = true;
    watch_.stop();
    changed_.notify_one();
  }

  const EnvelopeSpec &spec_;
  const std::vector<std::int32_t> &seeds_;
  std::int64_t k0_;
  Curves &out_;
  std::atomic<std::int64_t> next_{0};
  std::atomic<bool> stop_{false};
  core::Watch watch_;  // made on the calling thread: workers only see it stopped
  std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t done_ = 0;
  std::string error_;
};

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
  Run run(spec, seeds, k0, out);
  std::vector<std::thread> pool;
  unsigned workers = worker_count(threads, out.count);
  try {
    for (unsigned i = 0; i < workers; ++i) pool.emplace_back([&run] { run.work(); });
  } catch (const std::system_error &) {
    if (pool.empty()) throw Error("could not start a worker thread");
  }
  run.supervise(pool, progress);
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
