/*
 * Compares an observed curve with simulated ones and returns p-values, a global envelope and a
 * pointwise band. global_tests copies the tested bins into one block with the observed curve
 * first, and deviation_test, erl_test and pointwise_band read it through a CurveView. Curve 0 is
 * therefore the observed one in statistics, ranks and measures alike. All three p-values are
 * computed whatever test is chosen; the choice decides which one p() returns and whether the
 * envelope comes from mad_envelope or erl_test. Results for the tested bins are then spread back
 * over the full set of bins.
 */
#include "global_tests.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <limits>
#include <numeric>

#include "error.h"
#include "text.h"

namespace hxpp::analysis {

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Widens before multiplying, so the product is formed in size_t. With curve equal to the number of
// curves and b = 0 it gives the total number of values.
std::size_t index(std::int64_t curve, std::int32_t bins, std::int32_t b) {
  return static_cast<std::size_t>(curve) * static_cast<std::size_t>(bins) +
         static_cast<std::size_t>(b);
}

// The p-value (1 + #{i >= 1 : stat_i >= stat_0}) / (s + 1).
double monte_carlo_p(const std::vector<double> &stats) {
  // Starts at 1 because the observed curve counts itself, so p is never 0. With 99 simulations of
  // which 4 reach stats[0], p = (1 + 4) / 100 = 0.05.
  std::int64_t at_least = 1;
  for (std::size_t i = 1; i < stats.size(); ++i) at_least += stats[i] >= stats[0];
  return static_cast<double>(at_least) / static_cast<double>(stats.size());
}

// The signed deviation a test looks at: all of it, or the part below (less)
// or above (greater) the centre.
double tested_part(double d, Alternative alt) {
  // One-sided results are magnitudes, 0 on the untested side: d = -0.3 gives 0.3 for less and 0
  // for greater. The two-sided result keeps its sign, so callers take fabs or square it.
  switch (alt) {
    case Alternative::two_sided:
      return d;
    case Alternative::less:
      return d < 0 ? -d : 0;
    case Alternative::greater:
      return d > 0 ? d : 0;
  }
  return d;
}

void check_curves(const CurveView &c) {
  if (c.count < 2 || c.bins < 1) throw Error("a test needs the observed and at least one simulated curve");
  // Finite values are a precondition of the rest: a NaN would break the strict ordering std::sort
  // requires, and infinities could turn the differences from a centre into NaN.
  for (std::size_t i = 0; i < index(c.count, c.bins, 0); ++i)
    if (!std::isfinite(c.values[i])) throw Error("a curve holds a value that is not a finite number");
}

template <class T>
T parse_named(const std::string &name, const char *argument, std::initializer_list<T> values,
              const char *(*name_of)(T), const char *choices) {
  // Matches against name_of itself, so parsing accepts exactly the spelling that the name
  // functions print. A new enumerator must also be added to the caller's value list and choices
  // text.
  for (T v : values)
    if (name == name_of(v)) return v;
  argument_error(argument, "unknown value '" + name + "' (use " + choices + ")");
}

}  // namespace

const char *test_name(TestKind kind) {
  switch (kind) {
    case TestKind::erl:
      return "erl";
    case TestKind::mad:
      return "mad";
    case TestKind::dclf:
      return "dclf";
  }
  return "?";
}

const char *alternative_name(Alternative a) {
  switch (a) {
    case Alternative::two_sided:
      return "two.sided";
    case Alternative::less:
      return "less";
    case Alternative::greater:
      return "greater";
  }
  return "?";
}

const char *deviation_name(DeviationFrom f) {
  switch (f) {
    case DeviationFrom::t:
      return "t";
    case DeviationFrom::mean:
      return "mean";
    case DeviationFrom::model:
      return "model";
  }
  return "?";
}

TestKind parse_test_kind(const std::string &name) {
  return parse_named(name, "test", {TestKind::erl, TestKind::mad, TestKind::dclf}, test_name,
                     "erl, mad or dclf");
}

Alternative parse_alternative(const std::string &name) {
  return parse_named(name, "alternative",
                     {Alternative::two_sided, Alternative::less, Alternative::greater},
                     alternative_name, "two.sided, less or greater");
}

DeviationFrom parse_deviation(const std::string &name) {
  return parse_named(name, "deviation", {DeviationFrom::t, DeviationFrom::mean, DeviationFrom::model},
                     deviation_name, "t, model or mean");
}

void check_test_options(const TestOptions &o) {
  // Written as a negated range so that NaN, for which both comparisons are false, is refused too.
  if (!(o.alpha > 0 && o.alpha < 1)) argument_error("alpha", "must lie in (0, 1)");
  if (o.alpha < min_alpha)
    argument_error("alpha", short_text(o.alpha) + " is below " + short_text(min_alpha) +
                                ", the smallest level " + std::to_string(max_simulations) +
                                " simulations (the most an envelope runs) can reach");
  if (!std::isfinite(o.rmin) || o.rmin < 0)
    argument_error("rmin", "must be a finite number >= 0");
}

// Sorts each bin once and reads both ranks off the tie groups. For the values 3, 1, 1, 2 the
// sorted order is 1, 1, 2, 3: the tied 1s have up = 2 and down = 4, the 2 has up = 3 and down = 2,
// the 3 has up = 4 and down = 1. The two-sided ranks, in curve order, are 1, 2, 2, 2.
std::vector<std::int64_t> pointwise_ranks(const CurveView &c, Alternative alt) {
  check_curves(c);
  const auto count = static_cast<std::size_t>(c.count), bins = static_cast<std::size_t>(c.bins);
  // Bin by bin on a bin-major copy (the curves' layout strides through memory).
  std::vector<double> by_bin(count * bins);
  for (std::size_t i = 0; i < count; ++i)
    for (std::size_t b = 0; b < bins; ++b) by_bin[b * count + i] = c.values[i * bins + b];
  std::vector<std::int64_t> by_bin_ranks(count * bins);
  // Curve indices are held in 32 bits to keep the sort compact, which bounds count by 2^32.
  std::vector<std::uint32_t> order(count);
  for (std::size_t b = 0; b < bins; ++b) {
    const double *v = by_bin.data() + b * count;
    std::int64_t *rank = by_bin_ranks.data() + b * count;
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [v](std::uint32_t i, std::uint32_t j) { return v[i] < v[j]; });
    // A tie group [start, end) of the sorted values: #{<= v} = end, #{>= v} = count - start.
    for (std::size_t start = 0; start < count;) {
      std::size_t end = start + 1;
      while (end < count && v[order[end]] == v[order[start]]) ++end;
      const auto up = static_cast<std::int64_t>(end), down = static_cast<std::int64_t>(count - start);
      const std::int64_t r = alt == Alternative::less      ? up
                             : alt == Alternative::greater ? down
                                                           : std::min(up, down);
      // The whole tie group gets one rank, so the order in which std::sort leaves equal values
      // does not matter.
      for (std::size_t k = start; k < end; ++k) rank[order[k]] = r;
      start = end;
    }
  }
  std::vector<double>().swap(by_bin);  // not held beside the ranks' two layouts
  std::vector<std::int64_t> ranks(count * bins);
  for (std::size_t i = 0; i < count; ++i)
    for (std::size_t b = 0; b < bins; ++b) ranks[i * bins + b] = by_bin_ranks[b * count + i];
  return ranks;
}

// Orders the curves by their sorted ranks, turns positions into measures, and builds the envelope
// from the curves whose measure exceeds alpha. alpha must be below 1: the last tie group always
// has measure 1, so the envelope then has at least one member.
ErlResult erl_test(const CurveView &c, Alternative alt, double alpha) {
  // Kept in bin order beside the sorted copy, because the outside check at the end needs the
  // observed curve's rank at a particular bin.
  std::vector<std::int64_t> ranks = pointwise_ranks(c, alt);
  const auto bins = static_cast<std::size_t>(c.bins);
  const auto count = static_cast<std::size_t>(c.count);
  // Each curve's ranks sorted ascending: its extreme rank length vector.
  std::vector<std::int64_t> vectors = ranks;
  for (std::size_t i = 0; i < count; ++i)
    std::sort(vectors.begin() + static_cast<std::ptrdiff_t>(i * bins),
              vectors.begin() + static_cast<std::ptrdiff_t>((i + 1) * bins));
  auto vec = [&](std::size_t i) { return vectors.begin() + static_cast<std::ptrdiff_t>(i * bins); };
  // A strict ordering, as the sort needs: ranks (1, 1, 4) come before (1, 2, 2), since the first
  // difference decides. Two curves with the same sorted ranks are tied, even if they reached them
  // at different bins.
  auto more_extreme = [&](std::size_t i, std::size_t j) {
    return std::lexicographical_compare(vec(i), vec(i) + static_cast<std::ptrdiff_t>(bins), vec(j),
                                        vec(j) + static_cast<std::ptrdiff_t>(bins));
  };
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), more_extreme);

  ErlResult res;
  res.measure.assign(count, 0);
  // e_i: the curves at least as extreme as curve i, that is up to the end of its tie group.
  for (std::size_t g = 0; g < count;) {
    std::size_t end = g + 1;
    while (end < count && !more_extreme(order[g], order[end])) ++end;
    // end counts the curves up to and including the tie group. With 20 curves, two tied at the
    // front both get 2 / 20 = 0.1, not 0.05 and 0.1.
    double e = static_cast<double>(end) / static_cast<double>(count);
    for (std::size_t k = g; k < end; ++k) res.measure[order[k]] = e;
    g = end;
  }
  res.p = res.measure[0];
  // I = {i : e_i >= e_alpha} is the set of curves whose own measure exceeds alpha.
  for (std::size_t i = 0; i < count; ++i)
    if (!(res.measure[i] <= alpha)) res.members.push_back(static_cast<std::int64_t>(i));

  // A tested side starts at the infinity that the first min or max replaces. The open side starts
  // at its final value, which the loop below leaves alone.
  res.lo.assign(bins, alt == Alternative::greater ? -inf : inf);
  res.hi.assign(bins, alt == Alternative::less ? inf : -inf);
  for (std::int64_t i : res.members)
    for (std::size_t b = 0; b < bins; ++b) {
      double v = c.curve(i)[b];
      if (alt != Alternative::greater) res.lo[b] = std::min(res.lo[b], v);
      if (alt != Alternative::less) res.hi[b] = std::max(res.hi[b], v);
    }

  // Strictly outside, or, for an observed curve outside I, on the envelope
  // at a bin of its most extreme rank (only through tied values).
  const double *obs = c.curve(0);
  // Uses the same comparison as the choice of members, so the observed curve is rejected exactly
  // when it is not one of them.
  const bool rejected = res.measure[0] <= alpha;
  // The first entry of curve 0's sorted vector is its smallest rank. It must be read before
  // vectors is emptied on the next step.
  const std::int64_t extreme = vectors[0];
  std::vector<std::int64_t>().swap(vectors);  // not held beside the ranks from below and above
  // Filled only on rejection; the test of rejected in the loop keeps the empty vectors from being
  // indexed otherwise.
  std::vector<std::int64_t> up, down;
  if (rejected) {
    up = pointwise_ranks(c, Alternative::less);
    down = pointwise_ranks(c, Alternative::greater);
  }
  res.outside.assign(bins, 0);
  for (std::size_t b = 0; b < bins; ++b) {
    if (obs[b] < res.lo[b]) {
      res.outside[b] = -1;
    } else if (obs[b] > res.hi[b]) {
      // The combined rank does not tell which side it came from, so up and down are compared with
      // it separately. The observed value must also equal the bound on that side; if both sides
      // qualify, below wins.
      res.outside[b] = 1;
    } else if (rejected && ranks[b] == extreme) {
      if (alt != Alternative::greater && up[b] == extreme && obs[b] == res.lo[b])
        res.outside[b] = -1;
      else if (alt != Alternative::less && down[b] == extreme && obs[b] == res.hi[b])
        res.outside[b] = 1;
    }
  }
  return res;
}

// Computes one statistic per curve, the largest absolute deviation for mad or the scaled sum of
// squares for dclf, then ranks the observed one among them. t is ignored when the centre is the
// mean.
DeviationTest deviation_test(const CurveView &c, TestKind kind, Alternative alt,
                             DeviationFrom from, const std::vector<double> &t, double bin_width) {
  check_curves(c);
  if (kind == TestKind::erl) throw Error("deviation_test computes MAD or DCLF only");
  if (from != DeviationFrom::mean && t.size() != static_cast<std::size_t>(c.bins))
    throw Error("deviation from a given centre needs one value per bin");
  const auto bins = static_cast<std::size_t>(c.bins);
  const double others = static_cast<double>(c.count - 1);
  // Summing once per bin lets each curve's leave-one-out mean come from a subtraction instead of
  // another pass over the curves.
  std::vector<double> total(bins, 0);
  if (from == DeviationFrom::mean)
    for (std::int64_t i = 0; i < c.count; ++i)
      for (std::size_t b = 0; b < bins; ++b) total[b] += c.curve(i)[b];
  DeviationTest res;
  res.statistics.assign(static_cast<std::size_t>(c.count), 0);
  for (std::int64_t i = 0; i < c.count; ++i) {
    const double *v = c.curve(i);
    double stat = 0;
    for (std::size_t b = 0; b < bins; ++b) {
      // The mean of the other s curves: for the observed one the simulated mean.
      double centre = from != DeviationFrom::mean ? t[b] : (total[b] - v[b]) / others;
      double d = tested_part(v[b] - centre, alt);
      if (kind == TestKind::mad)
        stat = std::max(stat, std::fabs(d));
      else
        stat += d * d;
    }
    res.statistics[static_cast<std::size_t>(i)] = kind == TestKind::dclf ? stat * bin_width : stat;
  }
  res.statistic = res.statistics[0];
  res.p = monte_carlo_p(res.statistics);
  return res;
}

// Takes u from the simulated statistics alone, leaving out stats[0]. The statistics must come from
// the same centre and alternative as given here, or the bins marked outside would not match the
// p-value.
MadEnvelope mad_envelope(const std::vector<double> &stats, const std::vector<double> &centre,
                         const double *obs, Alternative alt, double alpha) {
  const auto s = static_cast<std::int64_t>(stats.size()) - 1;
  const double share = alpha * static_cast<double>(s + 1);
  if (s < 1 || !(share >= 1)) throw Error("MAD's envelope needs alpha (s + 1) >= 1");
  // With s = 99 and alpha = 0.05 the share is 5, so u is the 5th largest simulated statistic: the
  // observed one exceeds it when at most 4 reach it, that is p <= 5 / 100. A share of s or more is
  // capped at s, the smallest statistic.
  const std::int64_t k = share >= static_cast<double>(s) ? s : static_cast<std::int64_t>(std::floor(share));
  std::vector<double> sims(stats.begin() + 1, stats.end());
  // Descending order puts the k-th largest at position k - 1 without sorting the rest.
  std::nth_element(sims.begin(), sims.begin() + (k - 1), sims.end(), std::greater<double>());
  MadEnvelope e;
  e.u = sims[static_cast<std::size_t>(k - 1)];
  const std::size_t bins = centre.size();
  e.lo.assign(bins, -inf);
  e.hi.assign(bins, inf);
  e.outside.assign(bins, 0);
  for (std::size_t b = 0; b < bins; ++b) {
    if (alt != Alternative::greater) e.lo[b] = centre[b] - e.u;
    if (alt != Alternative::less) e.hi[b] = centre[b] + e.u;
    // The deviation itself against u, as the statistic sees it (not the
    // rounded bounds), so that outside somewhere is exactly p <= alpha.
    const double d = tested_part(obs[b] - centre[b], alt);
    // The comparison is strict because a simulated statistic equal to the observed one counts
    // towards p. On the untested side d is 0 and u is at least 0, so such a bin is never marked.
    if (std::fabs(d) > e.u) e.outside[b] = obs[b] < centre[b] ? -1 : 1;
  }
  return e;
}

// Takes order statistics of the simulated curves bin by bin; the observed curve has no part in the
// band.
void pointwise_band(const CurveView &c, Alternative alt, double alpha, std::vector<double> &lo,
                    std::vector<double> &hi) {
  check_curves(c);
  const std::int64_t s = c.count - 1;
  double share = alt == Alternative::two_sided ? alpha * static_cast<double>(s + 1) / 2
                                               : alpha * static_cast<double>(s + 1);
  // With s = 199 and alpha = 0.05, two-sided, k = 5 and the band runs from v[4] to v[194]. With s
  // = 19 the share is 0.5, which floors to 0 and is raised to 1, giving the full range of the
  // simulations.
  std::int64_t k = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(share)), 1, s);
  const auto bins = static_cast<std::size_t>(c.bins);
  lo.assign(bins, -inf);
  hi.assign(bins, inf);
  std::vector<double> v(static_cast<std::size_t>(s));
  for (std::size_t b = 0; b < bins; ++b) {
    // Curve i + 1, because curve 0 is the observed one.
    for (std::int64_t i = 0; i < s; ++i) v[static_cast<std::size_t>(i)] = c.curve(i + 1)[b];
    std::sort(v.begin(), v.end());
    if (alt != Alternative::greater) lo[b] = v[static_cast<std::size_t>(k - 1)];
    if (alt != Alternative::less) hi[b] = v[static_cast<std::size_t>(s - k)];
  }
}

double TestResult::p() const {
  switch (test) {
    case TestKind::erl:
      return p_erl;
    case TestKind::mad:
      return p_mad;
    case TestKind::dclf:
      return p_dclf;
  }
  return p_erl;
}

// The smallest p-value possible is 1 / (s + 1). At alpha = 0.05, 19 simulations are just enough,
// while 10 give 0.55 and can never reject.
bool TestResult::alpha_reachable() const { return alpha * static_cast<double>(s + 1) >= 1; }

// An empty mean vector tells the main overload that the model is not the uniform one.
TestResult global_tests(const std::vector<double> &t, const std::vector<double> &observed,
                        const std::vector<double> &simulated, std::int64_t s, bool model_uniform,
                        const TestOptions &o) {
  return global_tests(t, observed, simulated, s, model_uniform ? t : std::vector<double>{}, o);
}

TestResult global_tests(const std::vector<double> &t, const std::vector<double> &observed,
                        const std::vector<double> &simulated, std::int64_t s,
                        const std::vector<double> &uniform_mean, const TestOptions &o) {
  check_test_options(o);
  const auto m = static_cast<std::int32_t>(t.size());
  if (m < 1 || observed.size() != t.size())
    throw Error("the observed curve must have one value per bin");
  if (s < 1) argument_error("nsim", "a test needs at least one simulation");
  if (simulated.size() != static_cast<std::size_t>(s) * t.size())
    throw Error("the simulated curves must have one value per bin each");

  TestResult r;
  r.s = s;
  r.test = o.test;
  r.alternative = o.alternative;
  const bool uniform = !uniform_mean.empty();
  // An explicit choice wins; otherwise the centre depends on whether a uniform mean was given.
  r.deviation = o.deviation ? *o.deviation : uniform ? DeviationFrom::model : DeviationFrom::mean;
  if (r.deviation == DeviationFrom::model && !uniform)
    argument_error("deviation", "model (the uniform model's mean of L-hat) needs the uniform model");
  if (uniform && uniform_mean.size() != t.size())
    throw Error("the uniform model's mean must have one value per bin");
  r.alpha = o.alpha;
  r.rmin = o.rmin;
  r.t = t;
  // The first bin's end equals the width only because the bins start at 0 and are equally wide.
  r.bin_width = t[0];  // t_b = (b + 1) * width
  // Needs t in ascending order. For t = 0.1, 0.2, 0.3 and rmin = 0.2 the first tested bin is 1, as
  // a bin whose end equals rmin is kept.
  r.first_bin = static_cast<std::int32_t>(std::lower_bound(t.begin(), t.end(), o.rmin) - t.begin());
  r.end_bin = m;
  if (r.first_bin >= m)
    argument_error("rmin", number_text(o.rmin) + " leaves no bin: the largest t is " +
                               number_text(t.back()));

  // The tested bins of every curve, the observed first.
  const std::int32_t d = r.end_bin - r.first_bin;
  // A compact copy without the bins below rmin, so that they cannot affect ranks, sums or maxima.
  std::vector<double> all(static_cast<std::size_t>(s + 1) * static_cast<std::size_t>(d));
  auto copy_range = [&](const double *curve, std::int64_t i) {
    std::copy(curve + r.first_bin, curve + r.end_bin, all.begin() + static_cast<std::ptrdiff_t>(index(i, d, 0)));
  };
  copy_range(observed.data(), 0);
  for (std::int64_t i = 0; i < s; ++i) copy_range(simulated.data() + index(i, m, 0), i + 1);
  CurveView view{all.data(), s + 1, d};
  // With the mean as centre this is t, which deviation_test then does not read.
  const std::vector<double> &given = r.deviation == DeviationFrom::model ? uniform_mean : t;
  std::vector<double> t_range(given.begin() + r.first_bin, given.end());

  DeviationTest mad = deviation_test(view, TestKind::mad, o.alternative, r.deviation, t_range, r.bin_width);
  DeviationTest dclf = deviation_test(view, TestKind::dclf, o.alternative, r.deviation, t_range, r.bin_width);
  r.mad = mad.statistic;
  r.p_mad = mad.p;
  r.dclf = dclf.statistic;
  r.p_dclf = dclf.p;
  ErlResult erl = erl_test(view, o.alternative, o.alpha);
  r.p_erl = erl.p;
  std::vector<double> plo, phi;
  pointwise_band(view, o.alternative, o.alpha, plo, phi);

  // Puts a result for the tested bins back at its place among all bins; NaN marks the untested
  // ones.
  auto widen = [&](const std::vector<double> &part) {
    std::vector<double> full(t.size(), nan);
    std::copy(part.begin(), part.end(), full.begin() + r.first_bin);
    return full;
  };
  // Unlike the bands, the centre is filled for the untested bins too, so it is computed from the
  // full curves and not from the view.
  r.centre.assign(t.size(), nan);
  for (std::int32_t b = 0; b < m; ++b) {
    if (r.deviation != DeviationFrom::mean) {
      r.centre[static_cast<std::size_t>(b)] = given[static_cast<std::size_t>(b)];
      continue;
    }
    // As deviation_test forms the observed curve's centre: the sum over all
    // curves, observed first, less the observed value, over s.
    const double obs = observed[static_cast<std::size_t>(b)];
    // The order of additions affects rounding. Keeping deviation_test's order gives the same
    // centre to the last bit, so mad_envelope's comparison with u agrees with the MAD p-value.
    double total = obs;
    for (std::int64_t i = 0; i < s; ++i) total += simulated[index(i, m, b)];
    r.centre[static_cast<std::size_t>(b)] = (total - obs) / static_cast<double>(s);
  }
  r.lo_pointwise = widen(plo);
  r.hi_pointwise = widen(phi);
  r.outside.assign(t.size(), 0);
  // mad_envelope throws when alpha (s + 1) is below 1, so reachability is checked first and the
  // ERL envelope serves as the fallback.
  if (o.test == TestKind::mad && r.alpha_reachable()) {
    const std::vector<double> centre(r.centre.begin() + r.first_bin, r.centre.end());
    const MadEnvelope env = mad_envelope(mad.statistics, centre, observed.data() + r.first_bin,
                                         o.alternative, o.alpha);
    r.envelope = TestKind::mad;
    r.mad_critical = env.u;
    r.lo_global = widen(env.lo);
    r.hi_global = widen(env.hi);
    std::copy(env.outside.begin(), env.outside.end(), r.outside.begin() + r.first_bin);
    return r;
  }
  // Reached for erl and dclf, and for mad when alpha cannot be reached. r.envelope keeps its
  // default erl, which tells the caller whose envelope this is.
  r.lo_global = widen(erl.lo);
  r.hi_global = widen(erl.hi);
  std::copy(erl.outside.begin(), erl.outside.end(), r.outside.begin() + r.first_bin);
  return r;
}

}  // namespace hxpp::analysis
