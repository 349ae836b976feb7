// Brent's method for a zero of a function with a sign change (Brent 1973,
// "Algorithms for Minimization without Derivatives", chapter 4): inverse
// quadratic interpolation or secant steps, bisection whenever they would
// not shrink the bracket fast enough.
#include <cmath>
#include <limits>

#include "error.h"
#include "fit.h"
#include "text.h"

namespace hxpp::analysis {

double brent_zero(const std::function<double(double)> &f, double a, double b, double fa,
                  double fb, double tol, int &evaluations, int max_iterations) {
  constexpr double eps = std::numeric_limits<double>::epsilon();
  if (fa == 0) return a;
  if (fb == 0) return b;
  double c = b, fc = fb, d = b - a, e = d;
  for (int iter = 0; iter < max_iterations; ++iter) {
    if ((fb > 0 && fc > 0) || (fb < 0 && fc < 0)) {
      c = a;  // keep the zero between b and c
      fc = fa;
      e = d = b - a;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const double tol1 = 2 * eps * std::fabs(b) + 0.5 * tol;
    const double xm = 0.5 * (c - b);
    if (std::fabs(xm) <= tol1 || fb == 0) return b;
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      // Inverse quadratic interpolation, or the secant step when a == c.
      double p, q;
      const double s = fb / fa;
      if (a == c) {
        p = 2 * xm * s;
        q = 1 - s;
      } else {
        const double qa = fa / fc, r = fb / fc;
        p = s * (2 * xm * qa * (qa - r) - (b - a) * (r - 1));
        q = (qa - 1) * (r - 1) * (s - 1);
      }
      if (p > 0) q = -q;
      p = std::fabs(p);
      const double min1 = 3 * xm * q - std::fabs(tol1 * q), min2 = std::fabs(e * q);
      if (2 * p < (min1 < min2 ? min1 : min2)) {
        e = d;
        d = p / q;
      } else {
        d = xm;  // bisection
        e = d;
      }
    } else {
      d = xm;
      e = d;
    }
    a = b;
    fa = fb;
    b += std::fabs(d) > tol1 ? d : (xm > 0 ? tol1 : -tol1);
    fb = f(b);
    ++evaluations;
    if (std::isnan(fb)) throw Error("the score is not a number at c = " + number_text(b));
  }
  return b;
}

}  // namespace hxpp::analysis
