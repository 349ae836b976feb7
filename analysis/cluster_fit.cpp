/*
 * Finds the cluster mean and radius whose theoretical K-function lies closest to the one estimated
 * from a pattern. Both fit_cluster overloads check their input, estimate L-hat and hand the curve
 * to fit_cluster_curve, which turns it back into K, scans a coarse grid and refines the best node
 * with nelder_mead. Both stages work in logarithms of mean and radius and share one Contrast,
 * which keeps the transformed data and counts evaluations. The bounds must therefore be positive.
 */
#include "cluster_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "error.h"
#include "models.h"
#include "text.h"
#include "window.h"

namespace hxpp::analysis {

namespace {

constexpr double full_pi = 3.14159265358979323846;
constexpr double library_pi = 3.14159265;  // L-hat's divisor
constexpr int grid_steps = 31;
constexpr int max_simplex_steps = 400;
// The simplex lives on the log scale, so this is a relative change of about 1e-9 in mean or
// radius.
constexpr double simplex_tolerance = 1e-9;

double box_area(const Region &g) { return (g.xu - g.xl) * (g.yu - g.yl); }

// The distribution function of the distance of two uniform points in one disc at z = t / (2 R).
double disc_pair_cdf(double z) {
  // The early returns keep sqrt and acos inside their domains, and the negated test sends NaN to
  // 1. The formula joins both ends: 2 - 2 = 0 at z = 0 and 2 - 1 = 1 at z = 1.
  if (!(z < 1)) return 1;
  if (!(z > 0)) return 0;
  const double s = std::sqrt(1 - z * z);
  return 2 + ((8 * z * z - 4) * std::acos(z) - 2 * std::asin(z) + 4 * z * s * s * s -
              6 * z * s) /
                 full_pi;
}

// x^q and |d|^p with exact fast paths for the default powers.
double power(double x, double e) {
  if (e == 0.25) return std::sqrt(std::sqrt(x));
  if (e == 0.5) return std::sqrt(x);
  if (e == 2) return x * x;
  return std::pow(x, e);
}

// The contrast over the bins of a curve, parameters on the log scale.
class Contrast {
 public:
  Contrast(const std::vector<double> &t, const std::vector<double> &khat, double area,
           const ContrastSettings &s)
      : t_(t), area_(area), q_(s.q), p_(s.p) {
    khat_q_.reserve(khat.size());
    for (double k : khat) khat_q_.push_back(power(k, q_));
  }

  // The disc-pair distribution at every bin for one radius, for sum().
  void disc_terms(double radius, std::vector<double> &h) const {
    // These terms depend on the radius alone, so a caller trying many means for one radius
    // computes the costly acos and asin once.
    h.resize(t_.size());
    for (std::size_t b = 0; b < t_.size(); ++b) h[b] = disc_pair_cdf(t_[b] / (2 * radius));
  }

  // The contrast for one mean with the disc terms of one radius.
  double sum(double mean, const std::vector<double> &h) {
    ++evaluations;
    const double scale = area_ / mean;
    double total = 0;
    for (std::size_t b = 0; b < t_.size(); ++b) {
      const double k = full_pi * t_[b] * t_[b] + scale * h[b];
      total += power(std::fabs(khat_q_[b] - power(k, q_)), p_);
    }
    return total;
  }

  // Overwrites h_ and advances the counter, so one Contrast must not be called from two threads at
  // once.
  double operator()(double log_mean, double log_radius) {
    disc_terms(std::exp(log_radius), h_);
    return sum(std::exp(log_mean), h_);
  }

  int evaluations = 0;

 private:
  // Held by reference: the vector given to the constructor must outlive this object and keep its
  // length, since khat_q_ is matched to it bin by bin.
  const std::vector<double> &t_;
  double area_, q_, p_;
  std::vector<double> khat_q_, h_;
};

using Point2 = std::array<double, 2>;

// Nelder-Mead (Nelder & Mead 1965; reflection 1, expansion 2, contraction
// 1/2, shrink 1/2) from start with steps, every vertex confined to [lo, hi].
Point2 nelder_mead(Contrast &f, Point2 start, Point2 step, Point2 lo, Point2 hi, double &best) {
  // Clamps each coordinate separately, so a move that leaves the box slides along its edge instead
  // of being rejected.
  auto clamp = [&](Point2 v) {
    for (int d = 0; d < 2; ++d) v[d] = std::min(hi[d], std::max(lo[d], v[d]));
    return v;
  };
  std::array<Point2, 3> v{start, clamp({start[0] + step[0], start[1]}),
                          clamp({start[0], start[1] + step[1]})};
  // A start exactly on an upper bound clamps its neighbour back onto itself. Stepping the other
  // way keeps the simplex from collapsing onto a line, which could not search that axis.
  if (v[1] == v[0]) v[1] = clamp({start[0] - step[0], start[1]});
  if (v[2] == v[0]) v[2] = clamp({start[0], start[1] - step[1]});
  std::array<double, 3> fv{};
  for (int i = 0; i < 3; ++i) fv[i] = f(v[i][0], v[i][1]);
  // Moves from a towards b by the fraction w; negative w goes to the far side. With a = 1 and b =
  // 3, w = -1 gives -1, w = -2 gives -3 and w = 0.5 gives 2, before clamping.
  auto mix = [&](const Point2 &a, const Point2 &b, double w) {
    return clamp({a[0] + w * (b[0] - a[0]), a[1] + w * (b[1] - a[1])});
  };
  for (int iter = 0; iter < max_simplex_steps; ++iter) {
    // Order best, middle, worst (stable: ties keep the earlier vertex first).
    std::array<int, 3> o{0, 1, 2};
    std::stable_sort(o.begin(), o.end(), [&](int a, int b) { return fv[a] < fv[b]; });
    std::array<Point2, 3> sv{v[o[0]], v[o[1]], v[o[2]]};
    std::array<double, 3> sf{fv[o[0]], fv[o[1]], fv[o[2]]};
    v = sv;
    fv = sf;
    double size = 0;
    for (int i = 1; i < 3; ++i)
      for (int d = 0; d < 2; ++d) size = std::max(size, std::fabs(v[i][d] - v[0][d]));
    if (size < simplex_tolerance) break;
    const Point2 centre{(v[0][0] + v[1][0]) / 2, (v[0][1] + v[1][1]) / 2};
    const Point2 reflected = mix(centre, v[2], -1);
    const double fr = f(reflected[0], reflected[1]);
    if (fr < fv[0]) {
      const Point2 expanded = mix(centre, v[2], -2);
      const double fe = f(expanded[0], expanded[1]);
      if (fe < fr) {
        v[2] = expanded;
        fv[2] = fe;
      } else {
        v[2] = reflected;
        fv[2] = fr;
      }
      continue;
    }
    if (fr < fv[1]) {
      v[2] = reflected;
      fv[2] = fr;
      continue;
    }
    // Contract towards the reflected point if it at least beats the worst vertex, otherwise
    // towards the worst vertex itself. The result must improve on whichever point it was drawn
    // towards, or the simplex shrinks.
    const bool outside = fr < fv[2];
    const Point2 contracted = mix(centre, outside ? reflected : v[2], 0.5);
    const double fc = f(contracted[0], contracted[1]);
    if (fc < (outside ? fr : fv[2])) {
      v[2] = contracted;
      fv[2] = fc;
      continue;
    }
    // The best vertex stays put, so the lowest value found is not lost by shrinking.
    for (int i = 1; i < 3; ++i) {
      v[i] = mix(v[0], v[i], 0.5);
      fv[i] = f(v[i][0], v[i][1]);
    }
  }
  // When the step limit ends the loop, the last replacement or shrink has not been sorted, so v[0]
  // need not be the best.
  int b = 0;
  for (int i = 1; i < 3; ++i)
    if (fv[i] < fv[b]) b = i;
  best = fv[b];
  return v[b];
}

}  // namespace

void check_contrast_settings(const ContrastSettings &s) {
  // Checked first because the rmin test below compares against lhat.rmax.
  check_lhat_settings(s.lhat);
  if (!std::isfinite(s.q) || !(s.q > 0) || s.q > 10)
    argument_error("q", number_text(s.q) + " must lie in (0, 10]");
  if (!std::isfinite(s.p) || !(s.p > 0) || s.p > 10)
    argument_error("p", number_text(s.p) + " must lie in (0, 10]");
  if (!std::isfinite(s.rmin) || s.rmin < 0 || !(s.rmin < s.lhat.rmax))
    argument_error("rmin", number_text(s.rmin) + " must lie in [0, rmax)");
}

double matern_cluster_k(double t, double mean, double radius, double area) {
  const double base = full_pi * t * t;
  // With radius zero a cluster is a single spot, so its whole contribution appears as a jump just
  // above t = 0.
  if (!(radius > 0)) return base + (t > 0 ? area / mean : 0);
  return base + area / mean * disc_pair_cdf(t / (2 * radius));
}

ClusterBounds cluster_bounds(const Region &box, std::int32_t n, double rmax) {
  ClusterBounds b;
  b.mean_lo = 0.05;
  // The mean is capped by the number of points: n = 30 gives an upper bound of 30, n = 500 gives
  // 80.
  b.mean_hi = std::max(b.mean_lo, std::min(80.0, static_cast<double>(n)));
  b.radius_lo = rmax / 1000;
  b.radius_hi = std::max(b.radius_lo, shorter_side(box));
  return b;
}

ClusterFit fit_cluster_curve(const std::vector<double> &t, const std::vector<double> &lhat,
                             double area, const ClusterBounds &bounds,
                             const ContrastSettings &settings) {
  ClusterFit fit;
  fit.settings = settings;
  fit.bounds = bounds;
  fit.area = area;
  for (std::size_t b = 0; b < t.size() && b < lhat.size(); ++b) {
    if (t[b] < settings.rmin || t[b] > settings.lhat.rmax) continue;
    fit.t.push_back(t[b]);
    // Undoes L-hat's division with the same shortened pi; full_pi would shift K by about one part
    // in a billion.
    fit.khat.push_back(library_pi * lhat[b] * lhat[b]);
  }
  if (fit.t.empty())
    argument_error("rmin", "no bin end lies in [" + number_text(settings.rmin) + ", " +
                               number_text(settings.lhat.rmax) + "]");
  // K accumulates pairs as t grows, so a zero in the last kept bin means the whole curve is zero.
  if (fit.khat.back() == 0)
    throw Error("no pair of points is closer than rmax: the cluster model cannot be fitted");

  Contrast contrast(fit.t, fit.khat, area, settings);
  const Point2 lo{std::log(bounds.mean_lo), std::log(bounds.radius_lo)};
  const Point2 hi{std::log(bounds.mean_hi), std::log(bounds.radius_hi)};
  // 31 nodes span 30 equal log intervals, hence a constant ratio. For a mean from 0.05 to 80 the
  // step is ln(1600) / 30, about 0.246, so neighbouring means differ by a factor of about 1.28.
  const Point2 step{(hi[0] - lo[0]) / (grid_steps - 1), (hi[1] - lo[1]) / (grid_steps - 1)};
  Point2 start = lo;
  double best = std::numeric_limits<double>::infinity();
  std::vector<double> h;
  // Radius is the outer loop so that disc_terms runs 31 times rather than 961.
  for (int j = 0; j < grid_steps; ++j) {
    const double log_radius = lo[1] + j * step[1];
    contrast.disc_terms(std::exp(log_radius), h);
    for (int i = 0; i < grid_steps; ++i) {
      const double log_mean = lo[0] + i * step[0];
      const double d = contrast.sum(std::exp(log_mean), h);
      // A NaN fails this comparison, so such nodes are skipped; best stays infinite only if no
      // node gave a finite value.
      if (d < best) {
        best = d;
        start = {log_mean, log_radius};
      }
    }
  }
  if (!std::isfinite(best)) throw Error("the contrast is not a number on the search grid");
  double refined = best;
  // The grid spacing doubles as the initial simplex size, so the refinement starts by probing
  // neighbouring nodes.
  const Point2 u = nelder_mead(contrast, start, step, lo, hi, refined);
  fit.mean = std::exp(u[0]);
  fit.radius = std::exp(u[1]);
  // exp(log(bound)) can round to just outside the bound, so the clamp is repeated on the original
  // scale.
  fit.mean = std::min(bounds.mean_hi, std::max(bounds.mean_lo, fit.mean));
  fit.radius = std::min(bounds.radius_hi, std::max(bounds.radius_lo, fit.radius));
  fit.contrast = refined;
  fit.kappa = fit.mean / area;
  fit.evaluations = contrast.evaluations;
  for (double tb : fit.t) fit.kfit.push_back(matern_cluster_k(tb, fit.mean, fit.radius, area));

  // Wider than simplex_tolerance, so a search that stops just short of a bound is still reported
  // as being on it.
  constexpr double edge = 1e-6;  // on the log scale
  std::string on;
  if (u[0] - lo[0] < edge) on = "mean at its lower bound " + short_text(bounds.mean_lo, 6);
  else if (hi[0] - u[0] < edge) on = "mean at its upper bound " + short_text(bounds.mean_hi, 6);
  if (u[1] - lo[1] < edge)
    on += (on.empty() ? "" : ", ") + std::string("radius at its lower bound ") +
          short_text(bounds.radius_lo, 6);
  else if (hi[1] - u[1] < edge)
    on += (on.empty() ? "" : ", ") + std::string("radius at its upper bound ") +
          short_text(bounds.radius_hi, 6);
  fit.at_bound = !on.empty();
  fit.note = fit.at_bound ? "minimum contrast on the bound of the search: " + on
                          : "minimum contrast inside the bounds (" +
                                std::to_string(fit.evaluations) + " evaluations)";
  return fit;
}

namespace {

void check_fit_input(std::int32_t n, const ContrastSettings &settings) {
  check_contrast_settings(settings);
  if (n < 2)
    argument_error("x", "a cluster fit needs at least 2 points, found " + std::to_string(n));
}

}  // namespace

ClusterFit fit_cluster(const Region &region, const double *x, const double *y, std::int32_t n,
                       const ContrastSettings &settings, unsigned threads) {
  analysis::check_region(region);
  check_fit_input(n, settings);
  const Lhat l = estimate_lhat(region, x, y, n, settings.lhat, threads);
  return fit_cluster_curve(l.t, l.lhat, box_area(region),
                           cluster_bounds(region, n, settings.lhat.rmax), settings);
}

ClusterFit fit_cluster(const Window &w, const double *x, const double *y, std::int32_t n,
                       const ContrastSettings &settings, unsigned threads) {
  check_fit_input(n, settings);
  const Lhat l = estimate_lhat(w, x, y, n, settings.lhat, threads);
  // The cluster term uses the window's own area, while the radius limit comes from the shorter
  // side of its bounding box.
  return fit_cluster_curve(l.t, l.lhat, w.area, cluster_bounds(w.box, n, settings.lhat.rmax),
                           settings);
}

}  // namespace hxpp::analysis
