// An output file that appears only when it is complete: written to a
// temporary file beside it and renamed into place by commit().
#ifndef HXPP_CLI_ATOMIC_FILE_H
#define HXPP_CLI_ATOMIC_FILE_H

#include <cstdio>
#include <string>

namespace hxcli {

class AtomicFile {
 public:
  explicit AtomicFile(std::string path);  // creates the temporary file
  ~AtomicFile();                          // removes it unless committed
  AtomicFile(const AtomicFile &) = delete;
  AtomicFile &operator=(const AtomicFile &) = delete;

  std::FILE *stream() const { return file_; }
  const std::string &path() const { return path_; }
  void commit();  // flushes, closes and renames onto the final path

 private:
  std::string path_, temp_;
  std::FILE *file_ = nullptr;
};

// Fails when path cannot be written later (its folder missing, or path a
// folder), so that bad output names are caught before any work is done.
void check_writable(const std::string &path, const char *option);

}  // namespace hxcli

#endif
