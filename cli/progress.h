// A progress bar on standard error, drawn only when it is a terminal (and,
// unless shown at once, when the work has gone on for a second: short work
// shows none). tick() and
// update() may be called from any thread; callback() is the analysis
// layer's progress report drawing this bar, with the total it reports, and
// stopping the work once Ctrl-C or SIGTERM came: the bar's lifetime is long
// work (interrupt.h).
#ifndef HXPP_CLI_PROGRESS_H
#define HXPP_CLI_PROGRESS_H

#include <chrono>
#include <mutex>
#include <string>

#include "analysis/progress.h"
#include "interrupt.h"

namespace hxcli {

class Progress {
 public:
  // total 0: none shown (the callback still stops the work on a signal).
  Progress(std::string label, long total, bool at_once = true);
  ~Progress();  // ends the bar's line
  Progress(const Progress &) = delete;
  Progress &operator=(const Progress &) = delete;

  void tick();
  void update(long done);
  hxpp::analysis::Progress callback();

 private:
  void draw();
  Interruptible work_;
  std::string label_;
  long total_, done_ = 0;
  int drawn_permille_ = -1;
  bool enabled_;
  std::chrono::steady_clock::time_point shown_from_;
  std::mutex mutex_;
};

}  // namespace hxcli

#endif
