#include "library.h"

#include <mutex>

#include "failure.h"
#include "hxpp.h"
#include "hxpp_host.hpp"

namespace hxcli::lib {

namespace {

std::mutex report_mutex;   // the host's error buffer
std::mutex builtin_mutex;  // the library's built-in generator state

// Runs body under the host's guard; body must hold no object with a
// destructor across the library call.
template <class Body>
void guarded(const char *routine, Body &&body) {
  try {
    hxpp::host::call(body);
  } catch (const hxpp::host::error &e) {
    fail("{}: {}", routine, e.what());
  }
}

std::int32_t count(const std::vector<double> &x) { return static_cast<std::int32_t>(x.size()); }

}  // namespace

void set_region(const Region &region) {
  const auto bounds = region.bounds();
  std::lock_guard<std::mutex> lock(report_mutex);
  guarded("hxrect", [&] { hxrect(bounds.data()); });
}

void seed_stream(std::int32_t seed) { hxpp_host_seed(seed); }

void uniform(std::vector<double> &x, std::vector<double> &y) {
  std::int32_t n = count(x);
  double *px = x.data(), *py = y.data();
  guarded("hxpdata", [&] { hxpdata(&n, px, py); });
}

void inhibition(std::vector<double> &x, std::vector<double> &y, double r) {
  std::int32_t n = count(x);
  double *px = x.data(), *py = y.data();
  std::lock_guard<std::mutex> lock(report_mutex);
  guarded("hximmat", [&] { hximmat(&n, px, py, &r); });
}

void strauss(std::vector<double> &x, std::vector<double> &y, double c, double r, bool longrun) {
  std::int32_t n = count(x), run = longrun ? 1 : 0;
  double *px = x.data(), *py = y.data();
  std::lock_guard<std::mutex> lock(report_mutex);
  guarded("hximpat", [&] { hximpat(&n, px, py, &c, &r, &run); });
}

void cluster(std::vector<double> &x, std::vector<double> &y, float mean, float radius,
             const Region &region, std::int32_t state) {
  std::int32_t n = count(x);
  double *px = x.data(), *py = y.data();
  const auto bounds = region.bounds();
  std::lock_guard<std::mutex> generator(builtin_mutex);
  std::lock_guard<std::mutex> lock(report_mutex);
  ppseeds_ = state;
  guarded("hxclust_", [&] { hxclust_(&n, px, py, &mean, &radius, bounds.data()); });
}

Lhat lhat(const std::vector<double> &x, const std::vector<double> &y, std::int32_t nbins,
          double rmax) {
  Lhat out;
  out.lhat.assign(static_cast<std::size_t>(nbins), 0.0);
  std::int32_t n = count(x), used = nbins;
  const double *px = x.data(), *py = y.data();
  double *pl = out.lhat.data(), *dmin = &out.dmin, *maxdev = &out.maxdev;
  guarded("hxkhat_rect", [&] { hxkhat_rect(px, py, &n, &used, pl, dmin, maxdev, &rmax); });
  out.lhat.resize(static_cast<std::size_t>(used));
  for (std::int32_t b = 0; b < used; ++b)
    out.t.push_back(static_cast<double>(b + 1) / (static_cast<double>(nbins) / rmax));
  return out;
}

double strauss_score(const std::vector<double> &x, const std::vector<double> &y, double c, double r,
                     std::int32_t ng, double target) {
  std::int32_t n = count(x);
  double res = 0;
  const double *px = x.data(), *py = y.data();
  double *pres = &res;
  std::lock_guard<std::mutex> lock(report_mutex);
  guarded("hxplike", [&] { hxplike(px, py, &n, &c, &r, &ng, &target, pres); });
  return res;
}

bool inside_polygon(double x, double y, const std::vector<double> &px,
                    const std::vector<double> &py) {
  std::int32_t npoly = count(px), in = 0;
  W_point_in_polygon(&x, &y, px.data(), py.data(), &npoly, &in);
  return in != 0;
}

}  // namespace hxcli::lib
