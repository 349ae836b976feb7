// The library's routines as the tool uses them: plain C++ functions over
// vectors that run each call under the host's error guard and throw
// hxcli::Failure with the library's message.
//
// The study region is process-wide: set it once with set_region before any
// worker thread starts. The host's error buffer is process-wide too, so the
// calls that may report an error hold report_lock(); hxpdata and hxkhat_rect
// report only what the tool checks beforehand and run unlocked. hxclust_
// steps the library's own generator, so cluster calls are serialised.
//
// Inhibition, Strauss, L-hat and the score call the grid variants of their
// routines where grid_pays (grid_rule.h) says they are faster, with one
// workspace per thread; HXPP_NO_GRID=1 in the environment keeps the plain
// routines (the results are the same).
#ifndef HXPP_CLI_LIBRARY_H
#define HXPP_CLI_LIBRARY_H

#include <cstdint>
#include <vector>

#include "region.h"

namespace hxcli::lib {

struct Lhat {
  std::vector<double> t, lhat;  // one entry per bin used
  double dmin = 0, maxdev = 0;
};

void set_region(const Region &region);

// Seeds the calling thread's host stream as R's set.seed(seed) does.
void seed_stream(std::int32_t seed);

void uniform(std::vector<double> &x, std::vector<double> &y);
void inhibition(std::vector<double> &x, std::vector<double> &y, double r);
// x, y hold the starting pattern and receive the result.
void strauss(std::vector<double> &x, std::vector<double> &y, double c, double r, bool longrun);
// Sets the built-in generator's state, then simulates; one call at a time.
void cluster(std::vector<double> &x, std::vector<double> &y, float mean, float radius,
             const Region &region, std::int32_t state);

Lhat lhat(const std::vector<double> &x, const std::vector<double> &y, std::int32_t nbins,
          double rmax);

double strauss_score(const std::vector<double> &x, const std::vector<double> &y, double c, double r,
                     std::int32_t ng, double target);

bool inside_polygon(double x, double y, const std::vector<double> &px,
                    const std::vector<double> &py);

}  // namespace hxcli::lib

#endif
