// Mersenne Twister MT19937 with R's seeding and output mapping, so that a
// seed s gives the variates of set.seed(s); runif() in R.
#ifndef HXPP_HOST_MT19937_H
#define HXPP_HOST_MT19937_H

#include <cstdint>

namespace hxpp::host {

class Mt19937 {
 public:
  static constexpr int N = 624;

  explicit Mt19937(std::int32_t seed = 0) { reseed(seed); }

  // As set.seed(seed): 50 scrambling steps of the linear congruence, then the
  // position word and the 624 state words from the same recurrence; the
  // position is then set to N, so the first draw regenerates the state.
  void reseed(std::int32_t seed);

  // Next variate, strictly inside (0, 1).
  double next();

 private:
  std::uint32_t next_word();
  void regenerate();

  std::uint32_t mt_[N];
  int pos_ = N;
};

}  // namespace hxpp::host

#endif
