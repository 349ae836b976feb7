/*
 * Counts finished work in an atomic that any thread may add to, and reports it from the owning
 * thread only. Ticks and polls reach call_report once next_ is due. A false return or an exception
 * sets the stop flag, which begin does not clear.
 */
#include "core/watch.h"

namespace hxpp::core {

namespace {

std::chrono::steady_clock::duration interval_duration() {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(Watch::interval));
}

}  // namespace

Watch::Watch(Report report)
    : report_(std::move(report)),
      owner_(std::this_thread::get_id()),
      next_(std::chrono::steady_clock::now()) {}

void Watch::call_report() {
  // Set before the report runs, so the interval counts from its start, not its end.
  next_ = std::chrono::steady_clock::now() + interval_duration();
  if (!report_) return;
  try {
    if (!report_(done_.load(std::memory_order_relaxed), total_)) stop();
  } catch (...) {
    stop();
  }
}

void Watch::begin(std::int64_t total) {
  if (!owner()) return;
  total_ = total > 0 ? total : 0;
  done_.store(0, std::memory_order_relaxed);
  if (!stopped()) call_report();
}

bool Watch::tick(std::int64_t units) {
  done_.fetch_add(units, std::memory_order_relaxed);
  return poll();
}

bool Watch::poll() {
  // The owner test comes before next_ is read, as next_ has no lock and belongs to that thread.
  if (!stopped() && owner() && std::chrono::steady_clock::now() >= next_) call_report();
  return !stopped();
}

Ticker::Ticker(Watch *watch, std::int64_t total, std::int64_t lump) : watch_(watch), lump_(lump) {
  if (watch_ != nullptr) watch_->begin(total);
}

bool Ticker::flush() {
  if (watch_ == nullptr) return true;
  const std::int64_t units = pending_;
  pending_ = 0;
  return watch_->tick(units);
}

}  // namespace hxpp::core
