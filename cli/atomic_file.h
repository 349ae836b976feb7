// Output files that appear only when complete. A symlink is followed to its
// target. A regular file (or a new one) is written to a temporary file in
// the target's folder and renamed into place; a FIFO, a character device
// (/dev/null, a terminal) or standard output cannot be replaced and is
// written directly, from memory, once everything is ready. Other kinds of
// target (a block device, a socket, a folder) are refused.
//
// A run's outputs are committed together (RunOutputs): each is finished
// first, and only when every one has been written successfully do they go
// to their targets. Temporary files are removed on failure and when SIGINT,
// SIGTERM or SIGHUP ends the run.
#ifndef HXPP_CLI_ATOMIC_FILE_H
#define HXPP_CLI_ATOMIC_FILE_H

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hxcli {

class AtomicFile {
 public:
  // path "-" (or /dev/stdout): standard output. Creates the temporary file
  // (or buffer).
  explicit AtomicFile(std::string path);
  ~AtomicFile();  // removes the temporary file unless committed
  AtomicFile(const AtomicFile &) = delete;
  AtomicFile &operator=(const AtomicFile &) = delete;

  std::FILE *stream() const { return file_; }
  const std::string &path() const { return path_; }  // as messages show it
  bool direct() const { return direct_; }
  void commit();  // finish() then publish()

  // Flushes and closes what was written; fails on a write error.
  void finish();
  // Puts the finished content in place: rename, or a direct write.
  void publish();

 private:
  std::string path_, target_, temp_;
  std::FILE *file_ = nullptr;
  bool direct_ = false;  // FIFO, character device or standard output
  char *buffer_ = nullptr;
  std::size_t size_ = 0;
  int slot_ = -1;  // of the temporary file among those signals remove
};

// The outputs of one run, committed together.
class RunOutputs {
 public:
  // The output at path (standard output when none or "-").
  AtomicFile &add(const std::optional<std::string> &path);
  // Finishes every output, then publishes them: the direct ones first.
  void commit();

 private:
  std::vector<std::unique_ptr<AtomicFile>> files_;
};

// Fails when path cannot be written later (its folder missing, path a
// folder, a block device or a socket), so that bad output names are caught
// before any work is done.
void check_writable(const std::string &path, const char *option);

}  // namespace hxcli

#endif
