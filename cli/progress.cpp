#include "progress.h"

#include <unistd.h>

#include <cstdio>

namespace hxcli {

Progress::Progress(std::string label, long total)
    : label_(std::move(label)), total_(total), enabled_(isatty(STDERR_FILENO) == 1 && total > 0) {
  if (enabled_) draw();
}

Progress::~Progress() {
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

hxpp::analysis::Progress Progress::callback() {
  return [this](std::int64_t done, std::int64_t) {
    update(static_cast<long>(done));
    return true;
  };
}

void Progress::draw() {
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
