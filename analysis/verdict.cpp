/*
 * Turns a global test's result and the observed curve into a verdict: a kind, a sentence, a detail
 * line and the t ranges outside the envelope. verdict() sets the caution, the p-value and the
 * excursions first, so that its early returns carry them too, and chooses a side only once p is at
 * most alpha. excursions() feeds both the detail line and, for a two-sided test other than DCLF,
 * that choice. Curves are indexed by bin number without a bounds check, so observed must reach
 * every bin below r.end_bin. No state is kept between calls.
 */
#include "verdict.h"

#include <algorithm>
#include <cmath>

#include "text.h"

namespace hxpp::analysis {

namespace {

const char *test_label(TestKind kind) {
  switch (kind) {
    case TestKind::erl:
      return "ERL";
    case TestKind::mad:
      return "MAD";
    case TestKind::dclf:
      return "DCLF";
  }
  return "?";
}

// The fewest simulations for which alpha (s + 1) >= 1; alpha >= min_alpha
// keeps 1 / alpha within range of the cast.
std::int64_t fewest_simulations(double alpha) {
  // For alpha = 0.05 the guess is 20 and s starts at 19: 0.05 * 19 = 0.95 is below 1 and 0.05 * 20
  // reaches it, so 19 stands. The loops repair a division that rounded to the wrong side, since
  // the product is what decides.
  const double guess = std::ceil(1 / std::max(alpha, min_alpha));
  auto s = static_cast<std::int64_t>(guess) - 1;
  while (s > 0 && alpha * static_cast<double>(s) >= 1) --s;
  while (alpha * static_cast<double>(s + 1) < 1) ++s;
  return s;
}

std::string t_range(double from, double to) {
  return short_text(from) + " < t <= " + short_text(to);
}

std::string test_line(const TestResult &r) {
  std::string line = std::string(test_label(r.test)) + " test";
  if (r.alternative != Alternative::two_sided)
    line += std::string(" (") + alternative_name(r.alternative) + ")";
  line += " p = " + short_text(r.p()) + " (" + std::to_string(r.s) + " simulations, " +
          short_text(r.t[static_cast<std::size_t>(r.first_bin)]) + " <= t <= " +
          short_text(r.t.back()) + ")";
  return line;
}

// Where L-hat leaves the global envelope, naming whose it is. With DCLF
// the envelope is ERL's, shown for reference: it does not decide.
std::string where(const std::vector<Excursion> &out, const TestResult &r) {
  const std::string envelope = std::string(test_label(r.envelope)) + " global envelope";
  const bool reference = r.test != r.envelope;
  std::string text = reference ? envelope + ", for reference (" + test_label(r.test) +
                                     " has none of its own): L-hat"
                               : std::string("L-hat");
  if (out.empty()) return text + (reference ? " stays inside it" : " stays inside the " + envelope);
  text += " is";
  bool first = true;
  // Ranges below the envelope come first whatever their t, giving for instance "L-hat is below the
  // ERL global envelope for 0.03 < t <= 0.1; above the ERL global envelope for 0.2 < t <= 0.25".
  for (bool above : {false, true}) {
    std::string ranges;
    for (const auto &e : out)
      if (e.above == above) ranges += (ranges.empty() ? "" : ", ") + t_range(e.t_from, e.t_to);
    if (ranges.empty()) continue;
    if (!first) text += ";";
    first = false;
    text += std::string(above ? " above" : " below") + (reference ? " it" : " the " + envelope) +
            " for " + ranges;
  }
  return text;
}

// The side DCLF rejects on: the larger part of its sum of squares.
bool dclf_above(const TestResult &r, const std::vector<double> &observed) {
  double below = 0, above = 0;
  for (std::int32_t b = r.first_bin; b < r.end_bin; ++b) {
    const auto i = static_cast<std::size_t>(b);
    const double d = observed[i] - r.centre[i];
    (d > 0 ? above : below) += d * d;
  }
  // Equal sums count as below.
  return above > below;
}

}  // namespace

// Merges neighbouring bins on the same side in one pass. With bin width 0.01, t = 0.01 to 0.05 and
// outside = 0, -1, -1, 0, 1 it gives two stretches: below for 0.01 < t <= 0.03, above for 0.04 < t
// <= 0.05.
std::vector<Excursion> excursions(const TestResult &r, const std::vector<double> &observed) {
  std::vector<Excursion> out;
  for (std::int32_t b = r.first_bin; b < r.end_bin; ++b) {
    auto i = static_cast<std::size_t>(b);
    int side = r.outside[i];
    if (side == 0) continue;
    bool up = side > 0;
    double dist = up ? observed[i] - r.hi_global[i] : r.lo_global[i] - observed[i];
    // A curve that jumps from one side to the other between adjacent bins starts a new stretch, as
    // does a gap.
    if (!out.empty() && out.back().above == up && out.back().last + 1 == b) {
      out.back().last = b;
      out.back().t_to = r.t[i];
      out.back().largest = std::max(out.back().largest, dist);
    } else {
      out.push_back({up, b, b, r.t[i] - r.bin_width, r.t[i], dist});
    }
  }
  return out;
}

std::int64_t stable_erl_nsim(double alpha) {
  // Written as a negation so that a NaN alpha gives 0 as well.
  if (!(alpha > 0 && alpha < 1)) return 0;
  // 50 / 0.05 - 1 = 999; the loops below then correct any rounding, as in fewest_simulations.
  const double want = std::ceil(50 / alpha) - 1;
  // Tested before the cast, because converting a double outside the integer's range is undefined;
  // a tiny alpha can make want infinite.
  if (!(want < 1e15)) return std::int64_t{1000000000000000};  // beyond any run
  auto s = static_cast<std::int64_t>(want);
  while (s > 0 && alpha * static_cast<double>(s) >= 50) --s;
  while (alpha * static_cast<double>(s + 1) < 50) ++s;
  return s;
}

Verdict verdict(const TestResult &r, const std::vector<double> &observed, const Model &model) {
  Verdict v;
  const std::int64_t stable = stable_erl_nsim(r.alpha);
  if (r.test == TestKind::erl && r.s < stable)
    v.note = std::to_string(r.s) + " simulations are fewer than the " + std::to_string(stable) +
             " at which ERL is stable for alpha = " + short_text(r.alpha) +
             ": where L-hat is tied (exactly 0 at small t, as in regular patterns) its verdict "
             "can change with more simulations";
  v.p = r.p();
  v.excursions = excursions(r, observed);
  if (!r.alpha_reachable()) {
    v.kind = Verdict::Kind::too_few_simulations;
    v.text = "no verdict: alpha = " + short_text(r.alpha) + " needs at least " +
             std::to_string(fewest_simulations(r.alpha)) + " simulations";
    v.detail = test_line(r) + "; no p-value can be at most alpha with " + std::to_string(r.s) +
               " simulations";
    return v;
  }
  v.detail = test_line(r) + "; " + where(v.excursions, r);
  // p equal to alpha rejects; a NaN p does not.
  if (!(v.p <= r.alpha)) {
    v.kind = Verdict::Kind::consistent;
    v.text = "consistent with " + model.describe();
    return v;
  }
  bool above = false;
  // A one-sided test can reject on one side only, so the alternative settles it before the curve
  // is looked at.
  if (r.alternative != Alternative::two_sided) {
    above = r.alternative == Alternative::greater;
  } else if (r.test == TestKind::dclf) {
    above = dclf_above(r, observed);
  } else if (!v.excursions.empty()) {
    // The strict comparison keeps the stretch at the smallest t when two are equally far out.
    const Excursion *far = &v.excursions.front();
    for (const auto &e : v.excursions)
      if (e.largest > far->largest) far = &e;
    above = far->above;
  } else {
    // Not reached for ERL and MAD (their envelopes have the graphical
    // property); kept for curves handed in from elsewhere: the side of the
    // largest deviation from the centre.
    double largest = -1;
    for (std::int32_t b = r.first_bin; b < r.end_bin; ++b) {
      auto i = static_cast<std::size_t>(b);
      double d = observed[i] - r.centre[i];
      if (std::fabs(d) > largest) {
        largest = std::fabs(d);
        above = d > 0;
      }
    }
  }
  v.kind = above ? Verdict::Kind::clustered : Verdict::Kind::regular;
  const char *word = above ? "clustered" : "regular";
  v.text = model.kind == ModelKind::uniform
               ? std::string(word)
               : std::string("more ") + word + " than " + model.describe();
  return v;
}

const char *kind_name(Verdict::Kind kind) {
  switch (kind) {
    case Verdict::Kind::consistent: return "consistent";
    case Verdict::Kind::regular: return "regular";
    case Verdict::Kind::clustered: return "clustered";
    case Verdict::Kind::too_few_simulations: return "too_few_simulations";
  }
  return "";
}

}  // namespace hxpp::analysis
