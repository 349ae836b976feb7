// A progress bar on standard error, drawn only when it is a terminal.
// tick() and update() may be called from any thread; callback() is the
// analysis layer's progress report drawing this bar.
#ifndef HXPP_CLI_PROGRESS_H
#define HXPP_CLI_PROGRESS_H

#include <mutex>
#include <string>

#include "analysis/progress.h"

namespace hxcli {

class Progress {
 public:
  Progress(std::string label, long total);
  ~Progress();  // ends the bar's line
  Progress(const Progress &) = delete;
  Progress &operator=(const Progress &) = delete;

  void tick();
  void update(long done);
  hxpp::analysis::Progress callback();

 private:
  void draw();
  std::string label_;
  long total_, done_ = 0;
  int drawn_permille_ = -1;
  bool enabled_;
  std::mutex mutex_;
};

}  // namespace hxcli

#endif
