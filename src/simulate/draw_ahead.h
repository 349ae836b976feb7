// Variates of a stream taken in blocks ahead of their use, in the stream's
// order, so that a simulation's loop reads each from a small buffer instead
// of calling the stream for it. A block never holds more variates than the
// loop will certainly take: the loop states at its branch points how many
// more it cannot avoid (expect), whatever it meets and wherever it may give
// up, so the stream is never advanced past the last variate used. A loop
// told to stop calls hold() and goes on until the buffer is empty, taking
// the rest one at a time, so that it too leaves the stream where a loop
// drawing one variate at a time would have left it.
#ifndef HXPP_SIMULATE_DRAW_AHEAD_H
#define HXPP_SIMULATE_DRAW_AHEAD_H

#include <cstdint>

#include "core/core.h"

namespace hxpp::simulate {

class DrawAhead {
 public:
  static constexpr std::int32_t block = 128;
  explicit DrawAhead(core::Stream &stream) : stream_(stream) {}

  // At least k more variates will be taken from here on, on every path.
  void expect(std::int64_t k) {
    if (ahead_ && k > sure_) sure_ = k;
  }
  double next() {
    if (pos_ == end_) refill();
    --sure_;
    return buf_[pos_++];
  }
  // No more drawn ahead; the variates already drawn are still handed out.
  void hold() {
    ahead_ = false;
    sure_ = 0;
  }
  // Whether every variate drawn from the stream has been handed out.
  bool spent() const { return pos_ == end_; }
  // For a loop where it may leave: ok false (its watch has stopped) holds
  // the drawing ahead; then true once the buffer is spent, and the loop
  // leaves.
  bool leave(bool ok) {
    if (!ok) hold();
    return !ahead_ && spent();
  }

 private:
  void refill() {
    // The variate asked for is certain, whatever the bound says.
    const std::int32_t k =
        sure_ < 1 ? 1 : (sure_ < block ? static_cast<std::int32_t>(sure_) : block);
    stream_.fill(buf_, k);
    pos_ = 0;
    end_ = k;
  }

  core::Stream &stream_;
  std::int64_t sure_ = 0;
  bool ahead_ = true;
  std::int32_t pos_ = 0, end_ = 0;
  double buf_[block];
};

}  // namespace hxpp::simulate

#endif
