// Pointwise envelope of L-hat over simulations of a model, run on worker
// threads; simulation k always uses the seed derived from the run's seed and
// k, so the envelope does not depend on the number of threads.
#ifndef HXPP_CLI_ENVELOPE_H
#define HXPP_CLI_ENVELOPE_H

#include <cstdint>
#include <string>
#include <vector>

#include "models.h"

namespace hxcli {

struct EnvelopeRequest {
  Model model;
  Region region;
  std::int32_t n = 0;  // points per simulated pattern
  std::int32_t nbins = 0;
  double rmax = 0;
  std::int32_t runs = 0;
  std::int32_t seed = 0;
  unsigned threads = 1;
  std::string label;  // shown with the progress bar
};

struct Envelope {
  std::vector<double> lo, hi;  // per bin used
};

// The region must already be set (lib::set_region) and the model checked.
Envelope simulate_envelope(const EnvelopeRequest &request);

// A stretch of consecutive bins where the observed L-hat lies outside.
struct Excursion {
  bool above = false;
  std::size_t first = 0, last = 0;  // bin indices, inclusive
  double largest = 0;               // largest distance outside the band
};

std::vector<Excursion> excursions(const std::vector<double> &observed, const Envelope &env);

// From the excursion that leaves the band farthest, below meaning regular:
// against uniform "regular" or "clustered", against another model "more
// regular than <model>" or "more clustered than <model>"; with no excursion
// "consistent with <model>".
std::string verdict(const std::vector<Excursion> &out, const Model &model);

// One line saying where the observed L-hat leaves the band.
std::string describe_excursions(const std::vector<Excursion> &out, const std::vector<double> &t,
                                double bin_width);

}  // namespace hxcli

#endif
