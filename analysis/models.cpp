/*
 * Decides whether n points of a model can be simulated in a region, and turns model kinds into
 * names and back. check_model runs from general to specific: region, n, parameters that do not
 * belong, parameters that are needed, the limits of the model's kind, and last the memory. The
 * order matters, since later steps dereference parameters and divide by sides that earlier ones
 * have checked. Each failure goes through argument_error with the argument's name, and the code
 * relies on that call not returning.
 */
#include "models.h"

#include <cfloat>
#include <cmath>

#include "error.h"
#include "memory.h"
#include "text.h"

namespace hxpp::analysis {

namespace {

constexpr double pi = 3.14159265358979323846;

// Beyond this mean the single-precision product of uniforms of the parent
// count's Poisson draw nears the underflow of exp(-mean) (about 87).
constexpr double max_cluster_mean = 80;

// Smallest probability of a usable parent count (1 .. n); the count is drawn
// again until it is usable.
constexpr double min_usable_count = 1e-4;


// Returns the checked value so that callers can test its range in the same expression. The
// dereference relies on the first test having thrown for an absent value.
double required(const std::optional<double> &value, const char *name, ModelKind kind) {
  if (!value) argument_error(name, std::string("is needed by the ") + model_name(kind) + " model");
  if (!std::isfinite(*value)) argument_error(name, number_text(*value) + " is not a finite number");
  return *value;
}

// A parameter that the model would ignore is an error, so a request cannot seem to use it.
void forbid(const std::optional<double> &value, const char *name, ModelKind kind) {
  if (value)
    argument_error(name, std::string("does not apply to the ") + model_name(kind) + " model");
}

void check_hard_core(double r, const Region &region, std::int64_t n) {
  // A single point has no neighbour to keep away from, so any r will do.
  if (n <= 1) return;
  // Area of n discs of diameter r over the region grown by r/2 on each side. In the unit square,
  // 100 points with r = 0.05 give 0.196 / 1.1025 = 0.18 and pass; r = 0.1 gives 0.785 / 1.21 =
  // 0.65 and is refused.
  double cover = static_cast<double>(n) * pi * (r / 2) * (r / 2) /
                 ((region.xu - region.xl + r) * (region.yu - region.yl + r));
  if (cover > max_hard_core_cover)
    argument_error("r", number_text(r) + " is too large for " + std::to_string(n) +
                            " points in the region: discs of diameter r would cover over " +
                            number_text(max_hard_core_cover) + " of it");
}

// P(1 <= N <= n) for N Poisson with the mean (P(N = 0) for n = 0).
double usable_count_probability(double mean, std::int64_t n) {
  // Each Poisson term follows from the one before by a factor mean / k, which avoids factorials.
  // For mean = 2 and n = 2 the start is 0.135, both terms are 0.271 and the sum is 0.541.
  double term = std::exp(-mean);
  if (n == 0) return term;
  double sum = 0;
  // The cap bounds the time for a huge n; the caller has limited the mean to 80 before, so the
  // terms beyond it are negligible.
  for (std::int64_t k = 1; k <= n && k <= 100000; ++k) {
    term *= mean / static_cast<double>(k);
    sum += term;
    // Terms shrink only once k is past the mean, so a tiny term before that must not end the sum.
    if (static_cast<double>(k) > mean && term < 1e-300) break;
  }
  return sum;
}

void check_cluster(double mean, double radius, const Region &region, std::int64_t n) {
  if (!(mean > 0) || mean > max_cluster_mean)
    argument_error("mean", number_text(mean) + " is out of range (0, " +
                               number_text(max_cluster_mean) + "]");
  // For n = 0 the probability is exp(-mean), so means above about 9.2 are refused there.
  if (usable_count_probability(mean, n) < min_usable_count)
    argument_error("mean", number_text(mean) +
                               " leaves almost no parent count between 1 and n = " +
                               std::to_string(n));
  // Must come before the casts below: converting a double beyond the range of float is undefined.
  for (double b : {region.xl, region.xu, region.yl, region.yu})
    if (std::fabs(b) > FLT_MAX)
      argument_error("region", "cluster patterns need bounds within single precision");
  float xl = static_cast<float>(region.xl), xu = static_cast<float>(region.xu);
  float yl = static_cast<float>(region.yl), yu = static_cast<float>(region.yu);
  // Bounds that differ as doubles can round to the same float, such as 1 and 1 + 1e-9, and finite
  // bounds such as -3e38 and 3e38 have an infinite float difference.
  if (!(xl < xu && yl < yu) || !std::isfinite(xu - xl) || !std::isfinite(yu - yl))
    argument_error("region", "must keep xl < xu and yl < yu in single precision");
  // The upper bound keeps the radius within float range and its square finite in the test below.
  if (!(radius >= 0) || radius > 1e30)
    argument_error("radius", number_text(radius) + " is out of range [0, 1e30]");
  double area = static_cast<double>(xu - xl) * static_cast<double>(yu - yl);
  // For the unit square this allows a radius up to about 56.4.
  if (pi * radius * radius > max_disc_over_area * area)
    argument_error("radius", number_text(radius) + " is too large for the region");
}

}  // namespace

const char *model_name(ModelKind kind) {
  switch (kind) {
    case ModelKind::uniform:
      return "uniform";
    case ModelKind::inhibition:
      return "inhibition";
    case ModelKind::strauss:
      return "strauss";
    case ModelKind::cluster:
      return "cluster";
  }
  return "?";
}

ModelKind parse_model_kind(const std::string &name) {
  // Compares with model_name, so the accepted spellings are exactly the printed ones, case
  // included.
  for (ModelKind k : {ModelKind::uniform, ModelKind::inhibition, ModelKind::strauss,
                      ModelKind::cluster})
    if (name == model_name(k)) return k;
  argument_error("model", "unknown model '" + name +
                              "' (use uniform, inhibition, strauss or cluster)");
}

std::string Model::describe() const {
  // Six significant digits: a fitted c reads as 0.00216236, not to the last bit.
  auto value = [](const std::optional<double> &v) { return v ? short_text(*v, 6) : "?"; };
  switch (kind) {
    case ModelKind::uniform:
      return "uniform";
    case ModelKind::inhibition:
      return "inhibition (r = " + value(r) + ")";
    case ModelKind::strauss:
      return "strauss (c = " + value(c) + ", r = " + value(r) + (longrun ? "" : ", short run") +
             ")";
    case ModelKind::cluster:
      return "cluster (mean = " + value(mean) + ", radius = " + value(radius) + ")";
  }
  return "?";
}

void check_region(const Region &g) {
  // Finite bounds are settled first; the comparison and the differences below build on them.
  for (double b : {g.xl, g.xu, g.yl, g.yu})
    if (!std::isfinite(b)) argument_error("region", "bounds must be finite numbers");
  if (!(g.xl < g.xu && g.yl < g.yu)) argument_error("region", "must have xl < xu and yl < yu");
  // Finite bounds can still be too far apart: from -1e308 to 1e308 the side overflows to infinity.
  if (!std::isfinite(g.xu - g.xl) || !std::isfinite(g.yu - g.yl))
    argument_error("region", "sides must be finite numbers");
}

double shorter_side(const Region &g) {
  double w = g.xu - g.xl, h = g.yu - g.yl;
  return w < h ? w : h;
}

void check_model(const Model &m, const Region &region, std::int64_t n) {
  analysis::check_region(region);
  // The simulations take n as a 32-bit integer, so the later narrowing depends on this range.
  if (n < 0 || n > INT32_MAX) argument_error("n", "must lie between 0 and 2147483647");
  bool uses_r = m.kind == ModelKind::inhibition || m.kind == ModelKind::strauss;
  if (!uses_r) forbid(m.r, "r", m.kind);
  if (m.kind != ModelKind::strauss) forbid(m.c, "c", m.kind);
  if (m.kind != ModelKind::cluster) {
    forbid(m.mean, "mean", m.kind);
    forbid(m.radius, "radius", m.kind);
  }
  if (uses_r && !(required(m.r, "r", m.kind) >= 0))
    argument_error("r", number_text(*m.r) + " must not be negative");
  switch (m.kind) {
    case ModelKind::uniform:
      break;
    case ModelKind::inhibition:
      check_hard_core(*m.r, region, n);
      break;
    case ModelKind::strauss: {
      double c = required(m.c, "c", m.kind);
      if (!(c >= 0 && c <= 1)) argument_error("c", number_text(c) + " is out of range [0, 1]");
      // With c = 0 the Strauss model is a hard core and gets the same cover limit as inhibition.
      if (c == 0) check_hard_core(*m.r, region, n);
      // Dividing the limit avoids overflow in the test itself: n may be up to 53687091 for the
      // long run and 536870911 for the short one.
      if (n > INT32_MAX / (m.longrun ? 40 : 4))
        argument_error("n", "is too large for the replacement run");
      break;
    }
    case ModelKind::cluster:
      check_cluster(required(m.mean, "mean", m.kind), required(m.radius, "radius", m.kind),
                    region, n);
      break;
  }
  // Comes last, so that a bad parameter is reported before the size. The coordinates alone count
  // 32 GB for 1e9 points.
  check_memory(simulation_bytes(m, n), std::to_string(n) + " points", "n");
}

}  // namespace hxpp::analysis
