// The outputs of one K-function call (nbins, lhat, dmin, maxdev), guarded
// and filled with `untouched`, for the targets that compare two calls.
#ifndef HXPP_FUZZ_KHAT_OUTPUTS_H
#define HXPP_FUZZ_KHAT_OUTPUTS_H

#include <cstdint>

#include "guarded.h"
#include "harness.h"

namespace fuzz {

struct KhatOutputs {
  explicit KhatOutputs(std::int32_t k)
      : nbins(1, k), lhat(k, untouched), dmin(1, untouched), maxdev(1, untouched) {}
  Guarded<std::int32_t> nbins;
  Guarded<double> lhat, dmin, maxdev;
  bool zones_intact() const {
    return nbins.zones_intact() && lhat.zones_intact() && dmin.zones_intact() && maxdev.zones_intact();
  }
  bool same(const KhatOutputs &o) const {
    return same_array(nbins, o.nbins) && same_array(lhat, o.lhat) && same_array(dmin, o.dmin) &&
           same_array(maxdev, o.maxdev);
  }
};

}  // namespace fuzz

#endif
