/*
 * Keeps a count of finished work and redraws a one-line bar on standard error when the count has
 * moved far enough. tick, update and the function from callback change the count under the mutex
 * and then call draw, which relies on the caller for locking.
 */
#include "progress.h"

#include <unistd.h>

#include <cstdio>

#include "interrupt.h"

namespace hxcli {

Progress::Progress(std::string label, long total, bool at_once)
    : label_(std::move(label)),
      total_(total),
      enabled_(isatty(STDERR_FILENO) == 1 && total > 0),
      shown_from_(std::chrono::steady_clock::now() + std::chrono::seconds(at_once ? 0 : 1)) {
  if (enabled_ && at_once) draw();
}

Progress::~Progress() {
  // A permille still at -1 means nothing was drawn, so there is no line to end.
  if (enabled_ && drawn_permille_ >= 0) std::fputc('\n', stderr);
}

void Progress::tick() {
  if (!enabled_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  ++done_;
  draw();
}

void Progress::update(long done) {
  if (!enabled_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  done_ = done;
  draw();
}

// The returned function holds this, so the bar must outlive it.
hxpp::analysis::Progress Progress::callback() {
  return [this](std::int64_t done, std::int64_t total) {
    if (enabled_ && total > 0) {
      std::lock_guard<std::mutex> lock(mutex_);
      total_ = static_cast<long>(total);
    }
    update(static_cast<long>(done));
    return interrupt_signal() == 0;
  };
}

void Progress::draw() {
  if (drawn_permille_ < 0 && std::chrono::steady_clock::now() < shown_from_) return;
  if (done_ > total_) done_ = total_;
  // Redraws only when the permille changes: 500 of 2000 gives 250, which fills 7 of the 30 places.
  int permille = static_cast<int>(done_ * 1000 / total_);
  if (permille == drawn_permille_) return;
  drawn_permille_ = permille;
  constexpr int width = 30;
  int filled = permille * width / 1000;
  std::fprintf(stderr, "\r%s [%.*s%*s] %ld/%ld", label_.c_str(), filled,
               "##############################", width - filled, "", done_, total_);
  std::fflush(stderr);
}

}  // namespace hxcli
