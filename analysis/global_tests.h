// Monte Carlo tests of an observed L-hat curve against s curves simulated
// from a model, over the bins whose ends t lie in [rmin, rmax]:
//
// - MAD (maximum absolute deviation) and DCLF (integrated squared
//   deviation, Diggle 1986; Cressie 1991; Loosmore & Ford 2006): each curve's
//   deviation from a centre, with p = (1 + #{i : T_i >= T_obs}) / (s + 1).
//   The centre is t (the uniform model's L) or, for the observed curve, the
//   mean of the s simulated curves; each simulated curve's centre is then the
//   mean of the other s curves (observed included), which makes the s + 1
//   statistics exchangeable under the model, so the test is exact.
//   One-sided versions take only the part below ("less") or above
//   ("greater") the centre.
// - The global rank envelope test with extreme rank length ordering (ERL;
//   Myllymaki, Mrkvicka, Grabarnik, Seijo & Hahn 2017, "Global envelope
//   tests for spatial processes", JRSS B 79, 381-404). At every bin the s + 1
//   curves (observed first) get pointwise ranks: R_up = #{j : T_j <= T_i}
//   from below, R_down = #{j : T_j >= T_i} from above (ties take the larger,
//   less extreme rank, the same rule for every curve); the two-sided rank is
//   min(R_up, R_down), "less" uses R_up, "greater" R_down. Each curve's ranks
//   sorted ascending form its vector; a curve is more extreme than another
//   when its vector is lexicographically smaller. With
//   e_i = #{j : curve j at least as extreme as curve i} / (s + 1), the p-value
//   is p = e_obs. The 100(1 - alpha)% global envelope is the pointwise range
//   of the curves I = {i : e_i >= e_alpha}, e_alpha the largest e value with
//   #{i : e_i < e_alpha} <= alpha (s + 1); one-sided envelopes are open on
//   the other side (-inf or +inf).
//   Graphical property: the observed curve leaves the envelope somewhere
//   exactly when p <= alpha. It lies strictly outside at some t unless the
//   only bins where its rank is most extreme are ones where its value ties
//   with an envelope curve's (L-hat is often exactly 0 or one pair's value at
//   small t); such bins, where it lies on the envelope with its most extreme
//   rank, count as outside too.
// - MAD's own global envelope: centre +- u, u the k-th largest MAD
//   statistic of the s simulations, k = floor(alpha (s + 1)) (one-sided: only
//   the tested side, the other open). Since p <= alpha exactly when fewer
//   than k simulated statistics reach the observed one, the observed curve
//   lies strictly outside this envelope somewhere exactly when MAD rejects
//   (the graphical property). DCLF, an integral, has no envelope of its own:
//   with DCLF the envelope carried is ERL's, and where the curve leaves it
//   says nothing about DCLF's verdict.
// - The pointwise band: at every bin the k-th smallest and k-th largest of
//   the s simulated values, k = max(1, floor(alpha (s + 1) / 2)) (two-sided;
//   one-sided: k = max(1, floor(alpha (s + 1))) on the tested side). Each t
//   alone is tested at about level alpha; the band as a whole has no level
//   and carries no verdict.
//
// These tests hold their level alpha for a model fixed in advance; when its
// parameters were fitted to the same data, they are conservative.
#ifndef HXPP_ANALYSIS_GLOBAL_TESTS_H
#define HXPP_ANALYSIS_GLOBAL_TESTS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hxpp::analysis {

enum class TestKind { erl, mad, dclf };
enum class Alternative { two_sided, less, greater };  // less: below the model (regular)
// t: the line L(t) = t; model: the uniform model's own mean of L-hat
// (uniform_mean.h); mean: the mean of the simulated curves.
enum class DeviationFrom { t, mean, model };

// "erl", "mad", "dclf"; "two.sided", "less", "greater"; "t", "mean", "model".
const char *test_name(TestKind kind);
const char *alternative_name(Alternative alternative);
const char *deviation_name(DeviationFrom from);
// The value for its name; throw Error (arguments "test", "alternative",
// "deviation") for others.
TestKind parse_test_kind(const std::string &name);
Alternative parse_alternative(const std::string &name);
DeviationFrom parse_deviation(const std::string &name);

// The most simulations an envelope runs.
constexpr std::int64_t max_simulations = 10000000;

// The smallest alpha any test can reach: alpha (s + 1) >= 1 needs
// s = max_simulations at this level.
constexpr double min_alpha = 1.0 / static_cast<double>(max_simulations + 1);

struct TestOptions {
  TestKind test = TestKind::erl;  // the test that carries the verdict
  Alternative alternative = Alternative::two_sided;
  double alpha = 0.05;  // in [min_alpha, 1)
  double rmin = 0;      // the bins with rmin <= t are tested (all by default)
  // MAD/DCLF centre; unset: the model's mean of L-hat for the uniform
  // model, the mean of the simulations otherwise.
  std::optional<DeviationFrom> deviation;
};

// Throws Error (argument "alpha" or "rmin") when an option is out of range;
// an alpha below min_alpha is refused, as no p-value could reach it.
void check_test_options(const TestOptions &options);

// Curves at the same bins, curve i at values[i * bins .. i * bins + bins - 1].
struct CurveView {
  const double *values = nullptr;
  std::int64_t count = 0;
  std::int32_t bins = 0;
  const double *curve(std::int64_t i) const { return values + i * bins; }
};

// ---- The parts, on a curve set whose curve 0 is the observed one ---------------

// Pointwise ranks (as above) of every curve at every bin, laid out as the curves.
std::vector<std::int64_t> pointwise_ranks(const CurveView &curves, Alternative alternative);

struct ErlResult {
  double p = 1;                      // e_obs
  std::vector<double> measure;       // e_i of every curve
  std::vector<std::int64_t> members; // I, ascending curve indices
  std::vector<double> lo, hi;        // the global envelope, per bin
  std::vector<int> outside;          // per bin: -1 below, 1 above, 0 not outside
};
ErlResult erl_test(const CurveView &curves, Alternative alternative, double alpha);

struct DeviationTest {
  double statistic = 0;            // of the observed curve
  double p = 1;
  std::vector<double> statistics;  // of every curve, observed first
};
// Statistic kind mad or dclf (erl is refused); centre the given curve t (from
// t or model; then t must hold one value per bin) or the mean; bin_width
// scales the DCLF sum into an integral.
DeviationTest deviation_test(const CurveView &curves, TestKind kind, Alternative alternative,
                             DeviationFrom from, const std::vector<double> &t, double bin_width);

// MAD's global envelope about centre (per bin) for the statistics of a
// deviation_test of kind mad (observed first); needs alpha (s + 1) >= 1.
struct MadEnvelope {
  double u = 0;                // the critical deviation
  std::vector<double> lo, hi;  // centre - u, centre + u (or open)
  std::vector<int> outside;    // per bin: -1 below, 1 above, 0 not outside
};
MadEnvelope mad_envelope(const std::vector<double> &statistics, const std::vector<double> &centre,
                         const double *observed, Alternative alternative, double alpha);

// The pointwise band of the simulated curves 1 .. count - 1, per bin.
void pointwise_band(const CurveView &curves, Alternative alternative, double alpha,
                    std::vector<double> &lo, std::vector<double> &hi);

// ---- All tests for an observed L-hat curve and its simulations -----------------

struct TestResult {
  std::int64_t s = 0;  // simulations
  TestKind test = TestKind::erl;
  Alternative alternative = Alternative::two_sided;
  DeviationFrom deviation = DeviationFrom::t;
  double alpha = 0.05, rmin = 0, bin_width = 0;
  std::int32_t first_bin = 0, end_bin = 0;  // tested bins: first_bin <= b < end_bin
  std::vector<double> t;                    // every bin's end
  double mad = 0, p_mad = 1;
  double dclf = 0, p_dclf = 1;
  double p_erl = 1;
  double p() const;  // of the chosen test
  // The test whose global envelope lo_global, hi_global and outside carry:
  // MAD's own with test mad (when alpha (s + 1) >= 1), ERL's otherwise.
  TestKind envelope = TestKind::erl;
  double mad_critical = 0;  // MAD's u (with test mad and alpha reachable)
  // Bands over every bin; NaN outside the tested bins.
  std::vector<double> lo_global, hi_global, lo_pointwise, hi_pointwise;
  std::vector<int> outside;  // of the global envelope, per bin; 0 outside the tested bins
  // The observed curve's centre (t, the model's mean or the simulated mean), every bin.
  std::vector<double> centre;
  // alpha (s + 1) >= 1: some p-value can be at most alpha.
  bool alpha_reachable() const;
};

// observed: the observed curve at the bins t (bin ends, equal widths);
// simulated: s curves at the same bins. uniform_mean: the uniform model's
// mean of L-hat at t (uniform_mean_lhat), empty for the other models; it
// picks the default centre and is the centre "model".
TestResult global_tests(const std::vector<double> &t, const std::vector<double> &observed,
                        const std::vector<double> &simulated, std::int64_t s,
                        const std::vector<double> &uniform_mean, const TestOptions &options);
// The same for curve sets whose model centre is the line t itself (hand-made
// sets; model_uniform false: not the uniform model).
TestResult global_tests(const std::vector<double> &t, const std::vector<double> &observed,
                        const std::vector<double> &simulated, std::int64_t s, bool model_uniform,
                        const TestOptions &options);

}  // namespace hxpp::analysis

#endif
