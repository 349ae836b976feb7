/*
 * Tests an observed pattern against a model by comparing its summary functions with those of
 * simulated patterns. run_summary_envelope checks the input, estimates the observed curves, draws
 * one seed per simulation, has simulate_summary_curves fill one matrix of curves per function, and
 * passes everything to summary_tests. That tests each function by itself; with several functions
 * it then joins them in a two-step ERL test, whose result decides the verdict. Throughout, row i
 * of every function's matrix must come from the same simulated pattern.
 */
#include "summary_envelope.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "error.h"
#include "parallel.h"
#include "seeds.h"
#include "simulate.h"
#include "text.h"
#include "uniform_mean.h"

namespace hxpp::analysis {

namespace {

// Bins from the first, all of whose values (observed and simulated) are finite.
std::int32_t finite_bins(const std::vector<double> &observed, const Curves &c, std::int64_t s) {
  // Returns the length of the leading finite run, so the tested range has no holes. If one
  // simulation's J is NaN at bin 30, the result is 30 and bins 0 to 29 are kept for every pattern,
  // even where later bins are finite again. A bad first bin gives 0.
  std::int32_t m = static_cast<std::int32_t>(observed.size());
  for (std::int32_t b = 0; b < m; ++b) {
    bool ok = std::isfinite(observed[static_cast<std::size_t>(b)]);
    for (std::int64_t i = 0; ok && i < s; ++i)
      ok = std::isfinite(c.values[static_cast<std::size_t>(i * c.bins + b)]);
    if (!ok) return b;
  }
  return m;
}

std::string t_range(double from, double to) {
  return short_text(from) + " < t <= " + short_text(to);
}

// "G above its envelope for 0.01 < t <= 0.03" for every stretch outside.
std::string departures(const std::vector<FunctionTest> &f,
                       const std::vector<std::vector<int>> &outside, int &clustered,
                       int &regular) {
  // Joins neighbouring bins with the same sign into one stretch, and adds its number of bins to
  // clustered or regular. The counters are added to, not reset, so the caller starts them at 0.
  std::string text;
  for (std::size_t j = 0; j < f.size(); ++j) {
    const std::vector<double> &t = f[j].observed.t;
    // The bins have equal width and start at 0, so the first bin end is also the width. With w =
    // 0.01 and flags 0, 1, 1, 0, the stretch is bins 1 to 2 and reads 0.01 < t <= 0.03.
    const double w = t.empty() ? 0 : t[0];
    const std::vector<int> &o = outside[j];
    for (std::size_t b = 0; b < o.size(); ++b) {
      if (o[b] == 0) continue;
      std::size_t e = b;
      while (e + 1 < o.size() && o[e + 1] == o[b]) ++e;
      // J below its envelope counts as clustered: both sides of the comparison in the next
      // statement are then false, hence equal.
      const bool above = o[b] > 0;
      (above == above_means_clustered(f[j].kind) ? clustered : regular) += static_cast<int>(e - b + 1);
      text += (text.empty() ? "" : "; ") + std::string(summary_name(f[j].kind)) +
              (above ? " above" : " below") + " its envelope for " + t_range(t[b] - w, t[e]);
      // The loop's own increment then moves to the first bin after the stretch.
      b = e;
    }
  }
  return text;
}

SummaryVerdict make_verdict(double p, double alpha, std::int64_t s, const std::string &test,
                            const std::vector<FunctionTest> &f,
                            const std::vector<std::vector<int>> &outside, const Model &model) {
  // Turns the p-value into a verdict; the envelope departures settle its direction but not whether
  // the model is rejected.
  SummaryVerdict v;
  v.p = p;
  const std::string name = model.describe();
  std::string functions;
  for (const auto &x : f) functions += (functions.empty() ? "" : ", ") + std::string(summary_name(x.kind));
  v.detail = test + " p = " + short_text(p) + " (" + std::to_string(s) + " simulations; " + functions + ")";
  // With s simulations the smallest possible p-value is 1 / (s + 1), so below this limit no
  // pattern could be rejected. For alpha 0.05, 18 simulations give 0.95 and are too few, while 19
  // give 1 and suffice.
  if (alpha * static_cast<double>(s + 1) < 1) {
    v.kind = Verdict::Kind::too_few_simulations;
    v.text = "too few simulations for alpha " + short_text(alpha);
    return v;
  }
  int clustered = 0, regular = 0;
  const std::string where = departures(f, outside, clustered, regular);
  // A p-value equal to alpha rejects the model. Departures may still be listed for a consistent
  // pattern, but just in the detail.
  if (p > alpha) {
    v.kind = Verdict::Kind::consistent;
    v.text = "consistent with " + name;
    if (!where.empty()) v.detail += "; " + where;
    return v;
  }
  const bool uniform = model.kind == ModelKind::uniform;
  // Compares numbers of bins over all the functions. A tie counts as clustered, including 0
  // against 0 when no curve leaves its envelope.
  const bool is_clustered = clustered >= regular;
  v.kind = is_clustered ? Verdict::Kind::clustered : Verdict::Kind::regular;
  v.text = uniform ? (is_clustered ? "clustered" : "regular")
                   : (is_clustered ? "more clustered than " : "more regular than ") + name;
  v.detail += "; " + (where.empty() ? std::string("the curves stay on their envelopes") : where);
  return v;
}

}  // namespace

void check_summary_envelope_spec(const SummaryEnvelopeSpec &spec) {
  // With a single point there is no nearest neighbour and no pair to measure.
  if (spec.n < 2)
    argument_error("x", "an envelope test needs at least 2 points, found " + std::to_string(spec.n));
  check_model(spec.model, spec.region, spec.n);
  check_summary_settings(spec.settings);
  if (spec.functions.empty()) argument_error("functions", "name at least one of L, G, F, J, g");
}

std::vector<Curves> simulate_summary_curves(const SummaryEnvelopeSpec &spec,
                                            const std::vector<std::int32_t> &seeds,
                                            std::int64_t k0, std::int64_t k1, unsigned threads,
                                            const Progress &progress) {
  // Makes the curves of simulations k0 to k1 - 1, with simulation k in row k - k0. Each pattern
  // depends on its own seed, so a run can be split into blocks that share one seed list.
  check_summary_envelope_spec(spec);
  if (k0 < 0 || k1 < k0 || k1 > static_cast<std::int64_t>(seeds.size()))
    throw Error("simulations " + std::to_string(k0) + " .. " + std::to_string(k1) +
                " do not lie within the " + std::to_string(seeds.size()) + " seeds");
  // Must agree with the estimator's bins(), because estimate_into writes that many values into
  // each row below.
  const std::int32_t bins = bins_used(spec.window ? spec.window->box : spec.region, spec.settings.bins);
  // Worked out in double so that the product cannot overflow before it is compared. 100000
  // simulations of 600 bins for 5 functions make 3e8 values and are refused.
  const double values = static_cast<double>(k1 - k0) * bins * static_cast<double>(spec.functions.size());
  if (values > 268435456.0)
    throw Error(std::to_string(k1 - k0) + " simulations of " + std::to_string(bins) + " bins for " +
                std::to_string(spec.functions.size()) +
                " functions are more curve values than fit in memory (2^28): use fewer simulations or bins");
  std::vector<Curves> out(spec.functions.size());
  for (Curves &c : out) {
    c.bins = bins;
    c.count = k1 - k0;
    c.values.assign(static_cast<std::size_t>(c.count) * static_cast<std::size_t>(bins), 0.0);
  }
  if (k1 == k0) return out;
  // Per worker: its estimator (the window's index, F's raster) and buffers.
  struct Worker {
    // Each worker needs its own, since estimating changes the estimator's caches.
    std::unique_ptr<SummaryEstimator> estimator;
    std::vector<double> x, y;
    Workspace work;
    WindowWork wwork;
  };
  const std::int64_t count = k1 - k0;
  std::vector<Worker> workers(worker_count(threads, count));
  parallel_tasks(
      count, threads,
      [&](std::int64_t i, unsigned w) {
        Worker &wk = workers[w];
        // Built at the worker's first task and reused for its later ones, so the raster and window
        // index are not made again for each simulation.
        if (!wk.estimator) {
          wk.estimator = std::make_unique<SummaryEstimator>(spec.region, spec.window, spec.settings);
          wk.x.resize(static_cast<std::size_t>(spec.n));
          wk.y.resize(static_cast<std::size_t>(spec.n));
        }
        // Indexed by the simulation's number in the whole run, not by its place in this block.
        const std::int32_t seed = seeds[static_cast<std::size_t>(k0 + i)];
        if (spec.window)
          simulate_seeded(spec.model, *spec.window, seed, spec.n, wk.x.data(), wk.y.data(), wk.wwork);
        else
          simulate_seeded(spec.model, spec.region, seed, spec.n, wk.x.data(), wk.y.data(), wk.work,
                          spec.settings.bins.grid);
        // Every function is estimated on the same pattern, which the combined test relies on when
        // it sets their measures side by side. Each task writes its own row, so the matrices need
        // no lock.
        for (std::size_t f = 0; f < out.size(); ++f)
          wk.estimator->estimate_into(spec.functions[f], wk.x.data(), wk.y.data(), spec.n,
                                      out[f].values.data() + static_cast<std::size_t>(i) * out[f].bins);
      },
      [&](std::int64_t i) {
        // Names the simulation counting from 1 over the whole run: k0 = 100 and i = 4 give
        // simulation 105.
        return "simulation " + std::to_string(k0 + i + 1) + " (seed " +
               std::to_string(seeds[static_cast<std::size_t>(k0 + i)]) + ")";
      },
      progress);
  return out;
}

SummaryEnvelopeResult summary_tests(const SummaryEnvelopeSpec &spec,
                                    std::vector<SummaryCurve> observed,
                                    const std::vector<Curves> &curves, std::int64_t s,
                                    const TestOptions &options) {
  // Takes curves already made, one matrix per function in the order of spec.functions, each with
  // at least s rows. The observed curves are moved into the result.
  check_test_options(options);
  SummaryEnvelopeResult r;
  const std::size_t nf = spec.functions.size();
  if (observed.size() != nf || curves.size() != nf) throw Error("one curve set per function is needed");
  const bool uniform = spec.model.kind == ModelKind::uniform;
  for (std::size_t f = 0; f < nf; ++f) {
    const SummaryKind kind = spec.functions[f];
    // Under the uniform model L equals t, but the other functions have different reference curves,
    // so t is no centre for them.
    if (kind != SummaryKind::L && options.deviation == DeviationFrom::t)
      argument_error("deviation", std::string(summary_name(kind)) +
                                      " measures its deviation from the mean of the simulations, not from t");
    FunctionTest ft;
    ft.kind = kind;
    ft.observed = std::move(observed[f]);
    const Curves &c = curves[f];
    const std::int32_t m = finite_bins(ft.observed.value, c, s);
    // m == 0 has to be tested first, or the index m - 1 would run off the front of t.
    if (m == 0 || ft.observed.t[0] > ft.observed.t[static_cast<std::size_t>(m - 1)] ||
        options.rmin > ft.observed.t[static_cast<std::size_t>(m - 1)])
      argument_error("rmin", std::string(summary_name(kind)) + " has no finite bins to test at or above rmin");
    std::vector<double> t(ft.observed.t.begin(), ft.observed.t.begin() + m);
    std::vector<double> obs(ft.observed.value.begin(), ft.observed.value.begin() + m);
    // Repacks the rows from c.bins values to the m finite ones. With 50 bins and m = 30,
    // simulation 2 moves from offset 100 to offset 60.
    std::vector<double> sim(static_cast<std::size_t>(s) * static_cast<std::size_t>(m));
    for (std::int64_t i = 0; i < s; ++i)
      std::copy(c.values.begin() + i * c.bins, c.values.begin() + i * c.bins + m,
                sim.begin() + i * m);
    // L's centre for the uniform model: its own mean of L-hat (uniform_mean.h).
    const Region &g = spec.region;
    const double area = spec.window ? spec.window->area : (g.xu - g.xl) * (g.yu - g.yl);
    ft.tests = global_tests(t, obs, sim, s,
                            uniform && kind == SummaryKind::L ? uniform_mean_lhat(t, spec.n, area)
                                                              : std::vector<double>{},
                            options);
    r.functions.push_back(std::move(ft));
  }
  // A single function is judged by the test named in the options; several are judged by the
  // combined ERL test, whatever that option says.
  if (nf == 1) {
    const FunctionTest &ft = r.functions[0];
    std::vector<int> outside = ft.tests.outside;
    r.verdict = make_verdict(ft.tests.p(), options.alpha, s,
                             std::string(options.test == TestKind::erl ? "ERL" : options.test == TestKind::mad ? "MAD" : "DCLF") + " test",
                             r.functions, {outside}, spec.model);
    return r;
  }
  // Step 1: every function's ERL measure of every pattern (observed first).
  r.combined_test = true;
  const std::int64_t total = s + 1;
  // One row per pattern and one column per function. Reducing each function to a single measure
  // gives it the same weight in step 2, however many bins it has.
  std::vector<double> measures(static_cast<std::size_t>(total) * nf);
  std::vector<std::vector<double>> parts(nf);
  for (std::size_t f = 0; f < nf; ++f) {
    const TestResult &tr = r.functions[f].tests;
    // Number of tested bins, from first_bin up to but not including end_bin.
    const std::int32_t d = tr.end_bin - tr.first_bin;
    const Curves &c = curves[f];
    std::vector<double> &all = parts[f];
    all.resize(static_cast<std::size_t>(total) * static_cast<std::size_t>(d));
    // The observed curve is row 0, which puts simulation i in row i + 1. The rows of measures and
    // the indices in second.members follow the same numbering.
    std::copy(r.functions[f].observed.value.begin() + tr.first_bin,
              r.functions[f].observed.value.begin() + tr.end_bin, all.begin());
    for (std::int64_t i = 0; i < s; ++i)
      std::copy(c.values.begin() + i * c.bins + tr.first_bin, c.values.begin() + i * c.bins + tr.end_bin,
                all.begin() + (i + 1) * d);
    const ErlResult e = erl_test({all.data(), total, d}, options.alternative, options.alpha);
    for (std::int64_t i = 0; i < total; ++i) measures[static_cast<std::size_t>(i * nf + f)] = e.measure[static_cast<std::size_t>(i)];
  }
  // Step 2: the vectors of measures, small ones extreme.
  const ErlResult second = erl_test({measures.data(), total, static_cast<std::int32_t>(nf)},
                                    Alternative::less, options.alpha);
  CombinedTest &ct = r.combined;
  ct.p = second.p;
  ct.alpha = options.alpha;
  ct.members = static_cast<std::int64_t>(second.members.size());
  const double inf = std::numeric_limits<double>::infinity();
  for (std::size_t f = 0; f < nf; ++f) {
    const TestResult &tr = r.functions[f].tests;
    const std::int32_t d = tr.end_bin - tr.first_bin;
    const std::size_t m = r.functions[f].observed.value.size();
    // Full length, so that positions match the observed t. Bins that were not tested stay NaN with
    // flag 0, which departures passes over.
    std::vector<double> lo(m, NAN), hi(m, NAN);
    std::vector<int> out(m, 0);
    for (std::int32_t b = 0; b < d; ++b) {
      // The envelope in a bin is the smallest and largest value among the member patterns.
      // Starting from the infinities lets the first member set both.
      double l = inf, h = -inf;
      for (std::int64_t i : second.members) {
        const double v = parts[f][static_cast<std::size_t>(i * d + b)];
        l = std::min(l, v);
        h = std::max(h, v);
      }
      // A one-sided test has no limit on its other side, so the observed curve can never be
      // flagged there.
      if (options.alternative == Alternative::greater) l = -inf;
      if (options.alternative == Alternative::less) h = inf;
      const std::size_t q = static_cast<std::size_t>(tr.first_bin + b);
      lo[q] = l;
      hi[q] = h;
      // Row 0, the observed curve. The comparisons are strict, so a value lying on the envelope
      // counts as inside: with limits 0.2 and 0.5, 0.55 gives 1 and 0.5 gives 0.
      const double v = parts[f][static_cast<std::size_t>(b)];
      out[q] = v < l ? -1 : v > h ? 1 : 0;
    }
    ct.lo.push_back(std::move(lo));
    ct.hi.push_back(std::move(hi));
    ct.outside.push_back(std::move(out));
  }
  r.verdict = make_verdict(ct.p, options.alpha, s, "combined ERL test", r.functions, ct.outside,
                           spec.model);
  return r;
}

SummaryEnvelopeResult run_summary_envelope(const SummaryEnvelopeSpec &spec, const double *x,
                                           const double *y, core::Stream &master,
                                           std::int64_t s, const TestOptions &options,
                                           unsigned threads, const Progress &progress) {
  // Settings are checked before any estimating, so bad input fails before the long simulation
  // work.
  check_summary_envelope_spec(spec);
  check_test_options(options);
  if (s < 1 || s > 10000000) argument_error("nsim", "must lie between 1 and 10000000");
  // One estimator serves all the observed curves, so functions that need the raster share it.
  SummaryEstimator estimator(spec.region, spec.window, spec.settings);
  std::vector<SummaryCurve> observed;
  for (SummaryKind k : spec.functions) observed.push_back(estimator.estimate(k, x, y, spec.n, threads));
  // Drawing the seeds up front fixes each simulation's pattern before the work is spread over
  // threads. They are returned with the result, after the simulations have used them.
  std::vector<std::int32_t> seeds = simulation_seeds(master, s);
  const std::vector<Curves> curves = simulate_summary_curves(spec, seeds, 0, s, threads, progress);
  SummaryEnvelopeResult r = summary_tests(spec, std::move(observed), curves, s, options);
  r.seeds = std::move(seeds);
  return r;
}

}  // namespace hxpp::analysis
