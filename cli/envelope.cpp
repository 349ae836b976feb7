/*
 * Simulates patterns of a model on worker threads, keeps the smallest and largest L-hat in each
 * bin, and reports where an observed curve leaves that band. simulate_envelope runs Runner::work
 * on the calling thread and on a pool; the workers share a run counter, a failure flag and, under
 * a mutex, the merged band and the first exception. result reads that state without the lock, so
 * it must follow the joins. excursions compares a curve with the band, and verdict and
 * describe_excursions put its list into words.
 */
#include "envelope.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "library.h"
#include "progress.h"

namespace hxcli {

namespace {

// Widens env to hold curve (the first curve sets it).
void fold(Envelope &env, const std::vector<double> &curve) {
  if (env.lo.empty()) {
    env.lo = env.hi = curve;
    return;
  }
  for (std::size_t b = 0; b < curve.size() && b < env.lo.size(); ++b) {
    env.lo[b] = std::min(env.lo[b], curve[b]);
    env.hi[b] = std::max(env.hi[b], curve[b]);
  }
}

// Runs simulations from a shared counter until none is left or one failed.
// Each worker folds its curves into its own band; the bands are merged at
// the end, and minima and maxima do not depend on the order of either.
class Runner {
 public:
  explicit Runner(const EnvelopeRequest &r) : req_(r), progress_(r.label, r.runs) {}

  void work() {
    std::vector<double> x(static_cast<std::size_t>(req_.n)), y(x.size());
    Envelope mine;
    try {
      // next_++ hands out each k once, and the seed depends on k alone, so scheduling cannot
      // change a pattern. A failure in another worker is noticed between runs.
      for (std::int64_t k = next_++; k < req_.runs && !failed_; k = next_++) {
        simulate(req_.model, req_.region, derived_seed(req_.seed, k), x, y);
        fold(mine, lib::lhat(x, y, req_.nbins, req_.rmax).lhat);
        progress_.tick();
      }
    } catch (...) {
      // An exception leaving a thread's function would end the process, so the first one is stored
      // for result to rethrow.
      std::lock_guard<std::mutex> lock(mutex_);
      if (!error_) error_ = std::current_exception();
      failed_ = true;
      return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (!mine.lo.empty()) {
      // Folding both edges as if they were curves merges the bands: with 1 to 3 in band_ and 0 to
      // 2 in mine, the bin ends as 0 to 3.
      fold(band_, mine.lo);
      fold(band_, mine.hi);
    }
  }

  Envelope result() {
    if (error_) std::rethrow_exception(error_);
    return band_;
  }

 private:
  const EnvelopeRequest &req_;
  Progress progress_;
  std::atomic<std::int64_t> next_{0};
  std::atomic<bool> failed_{false};
  std::mutex mutex_;
  std::exception_ptr error_;
  Envelope band_;
};

// t[b] is the upper end of bin b, so the lower limit steps back one width: t from 2 to 4 with
// width 1 prints 1 < t <= 4.
std::string t_range(const Excursion &e, const std::vector<double> &t, double bin_width) {
  return fmt::format("{:.4g} < t <= {:.4g}", t[e.first] - bin_width, t[e.last]);
}

}  // namespace

Envelope simulate_envelope(const EnvelopeRequest &request) {
  Runner runner(request);
  unsigned threads = std::max(1u, std::min<unsigned>(request.threads, request.runs));
  std::vector<std::thread> pool;
  for (unsigned i = 1; i < threads; ++i) pool.emplace_back([&] { runner.work(); });
  runner.work();
  for (auto &t : pool) t.join();
  return runner.result();
}

std::vector<Excursion> excursions(const std::vector<double> &observed, const Envelope &env) {
  std::vector<Excursion> out;
  for (std::size_t b = 0; b < observed.size() && b < env.lo.size(); ++b) {
    double below = env.lo[b] - observed[b], above = observed[b] - env.hi[b];
    // A value on an edge of the band counts as inside.
    if (below <= 0 && above <= 0) continue;
    bool up = above > 0;
    double dist = up ? above : below;
    // A stretch grows only over adjoining bins on the same side: above at 3 and 4, then below at
    // 5, gives two excursions.
    if (!out.empty() && out.back().above == up && out.back().last + 1 == b) {
      out.back().last = b;
      out.back().largest = std::max(out.back().largest, dist);
    } else {
      out.push_back({up, b, b, dist});
    }
  }
  return out;
}

std::string verdict(const std::vector<Excursion> &out, const Model &model) {
  if (out.empty()) return "consistent with " + model.describe();
  auto far = std::max_element(out.begin(), out.end(), [](const Excursion &a, const Excursion &b) {
    return a.largest < b.largest;
  });
  bool uniform = model.kind == ModelKind::uniform;
  if (far->above) return uniform ? "clustered" : "more clustered than " + model.describe();
  return uniform ? "regular" : "more regular than " + model.describe();
}

std::string describe_excursions(const std::vector<Excursion> &out, const std::vector<double> &t,
                                double bin_width) {
  if (out.empty()) return "L-hat stays inside the envelope";
  std::string text;
  for (const auto &e : out) {
    text += text.empty() ? "L-hat is " : "; ";
    text += fmt::format("{} the envelope for {}", e.above ? "above" : "below",
                        t_range(e, t, bin_width));
  }
  return text;
}

}  // namespace hxcli
