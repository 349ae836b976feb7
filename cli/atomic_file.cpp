/*
 * Prepares output in full before any of it reaches its target. The AtomicFile constructor opens a
 * stream on a temporary file beside the target, or on a memory buffer when the target cannot be
 * replaced. finish() closes that stream and publish() then renames the file or copies the buffer
 * out, so finish() has to come first. Temporary names also sit in a static table that a signal
 * handler walks, and the flag it sets makes write_all and publish() give up. RunOutputs finishes
 * every file it holds before it publishes the first.
 */
#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "failure.h"

namespace hxcli {

namespace fs = std::filesystem;

namespace {

std::string folder_of(const std::string &path) {
  // A bare name such as out.csv has an empty parent path, so "." stands in for the current folder.
  fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// ---- Temporary files that SIGINT, SIGTERM and SIGHUP remove -------------------

constexpr int max_temps = 16;
constexpr std::size_t max_temp_name = 4096;
// Plain arrays filled in advance, because a signal handler must not allocate memory or read a
// std::string that may be half changed.
char temp_names[max_temps][max_temp_name];
volatile std::sig_atomic_t temp_used[max_temps];
volatile std::sig_atomic_t interrupted = 0;
constexpr int cleanup_signals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[3];
bool handlers_installed = false;

// Removes the temporary files, then does what the signal did before: the
// handler another part of the program installed, or the default action.
void on_signal(int sig, siginfo_t *info, void *context) {
  interrupted = 1;
  for (int i = 0; i < max_temps; ++i)
    if (temp_used[i]) unlink(temp_names[i]);
  // The loop stops at 2 at the latest, so SIGHUP, last in the list, is reached by elimination and
  // k stays within previous.
  int k = 0;
  while (k < 2 && cleanup_signals[k] != sig) ++k;
  const struct sigaction &prev = previous[k];
  if (prev.sa_flags & SA_SIGINFO) {
    prev.sa_sigaction(sig, info, context);
  } else if (prev.sa_handler == SIG_IGN) {
    return;
  } else if (prev.sa_handler != SIG_DFL) {
    prev.sa_handler(sig);
  } else {
    // The signal is blocked while its own handler runs, so the raised one stays pending and takes
    // its default action once this function returns. The parent process then sees a death by
    // signal, not an ordinary exit.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }
}

void install_handlers() {
  if (handlers_installed) return;
  handlers_installed = true;
  for (int k = 0; k < 3; ++k) {
    // A signal ignored from the start (nohup, a background job) stays ignored.
    if (sigaction(cleanup_signals[k], nullptr, &previous[k]) != 0 ||
        (!(previous[k].sa_flags & SA_SIGINFO) && previous[k].sa_handler == SIG_IGN))
      continue;
    struct sigaction sa {};
    sa.sa_sigaction = on_signal;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    sigaction(cleanup_signals[k], &sa, nullptr);
  }
}

int register_temp(const std::string &name) {
  // The name needs room for its closing NUL, so 4095 characters is the longest that fits. A full
  // table gives -1 as well, and release_temp ignores that value.
  if (name.size() >= max_temp_name) return -1;
  install_handlers();
  for (int i = 0; i < max_temps; ++i) {
    if (temp_used[i]) continue;
    // The name is copied before the flag is set: the handler may run between the two lines and
    // unlinks flagged slots only.
    std::memcpy(temp_names[i], name.c_str(), name.size() + 1);
    temp_used[i] = 1;
    return i;
  }
  return -1;
}

void release_temp(int slot) {
  if (slot >= 0) temp_used[slot] = 0;
}

// ---- Targets ---------------------------------------------------------------------

// The path that symlinks from path lead to (which may not exist yet).
std::string follow_links(const std::string &path) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    // Some links, such as those under /proc, report a size of 0, hence the 255. readlink adds no
    // NUL, so its return value sets the length.
    std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
    const ssize_t n = readlink(p.c_str(), buf.data(), buf.size() - 1);
    if (n < 0) return p;
    const std::string link(buf.data(), static_cast<std::size_t>(n));
    // A relative link counts from the folder that holds the link: /a/b linking to c/d leads to
    // /a/c/d.
    p = !link.empty() && link[0] == '/' ? link : (fs::path(folder_of(p)) / link).string();
  }
  usage_error("{}: too many levels of symbolic links", path);
}

enum class Kind { staged, direct };

// How path is written: replaced by rename (a regular file or none yet) or
// written directly (a FIFO or a character device); refuses other kinds.
Kind kind_of(const std::string &path, const char *option, struct stat *found) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return Kind::staged;
  if (found) *found = st;
  if (S_ISREG(st.st_mode)) return Kind::staged;
  if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) return Kind::direct;
  if (S_ISDIR(st.st_mode)) usage_error("{}: {} is a directory", option, path);
  usage_error("{}: {} is not a regular file, FIFO or character device: refusing to write to it",
              option, path);
}

void write_all(int fd, const char *data, std::size_t size, const std::string &path) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    // A signal without lasting effect is retried. After one that on_signal handled and the program
    // survived, interrupted is set and the write fails instead.
    if (n < 0 && errno == EINTR && !interrupted) continue;
    if (n <= 0) fail("{}: write error: {}", path, std::strerror(n < 0 ? errno : EIO));
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// The names of standard output: written through it (so that a redirection
// that appends keeps appending), never reopened or replaced.
bool names_standard_output(const std::string &path) {
  return path == "-" || path == "/dev/stdout" || path == "/dev/fd/1" || path == "/proc/self/fd/1";
}

}  // namespace

void check_writable(const std::string &path, const char *option) {
  if (path.empty()) usage_error("{}: empty file name", option);
  if (names_standard_output(path)) return;
  struct stat st {};
  const Kind kind = kind_of(path, option, &st);
  if (kind == Kind::direct) {
    if (access(path.c_str(), W_OK) != 0)
      usage_error("{}: cannot write to {}: {}", option, path, std::strerror(errno));
    return;
  }
  const std::string folder = folder_of(follow_links(path));
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) usage_error("{}: folder {} does not exist", option, folder);
  if (access(folder.c_str(), W_OK) != 0)
    usage_error("{}: cannot write in {}: {}", option, folder, std::strerror(errno));
}

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
  struct stat st {};
  bool exists = false;
  if (names_standard_output(path_)) {
    path_ = "standard output";
    direct_ = true;
  } else {
    // A mode of 0 marks "no file yet": kind_of fills st only when stat succeeds, and an existing
    // file's mode has type bits set.
    st.st_mode = 0;
    direct_ = kind_of(path_, "output", &st) == Kind::direct;
    exists = st.st_mode != 0;
  }
  if (direct_) {
    target_ = path_ == "standard output" ? "" : path_;
    // buffer_ and size_ are up to date only after a flush or close of the stream, which finish()
    // does before publish() reads them.
    file_ = open_memstream(&buffer_, &size_);
    if (file_ == nullptr) fail("{}: cannot create: {}", path_, std::strerror(errno));
    return;
  }
  target_ = follow_links(path_);
  const std::string name = fs::path(target_).filename().string();
  std::string pattern = (fs::path(folder_of(target_)) / ("." + name + ".XXXXXX")).string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  int fd = mkstemp(buf.data());
  if (fd < 0) fail("{}: cannot create: {}", path_, std::strerror(errno));
  temp_ = buf.data();
  slot_ = register_temp(temp_);
  // mkstemp creates the file 0600: give it the replaced file's permissions,
  // or those a new file gets.
  mode_t mask = umask(0);
  // The mask can be read only by setting it, so the old one is put back at once. With mask 022 a
  // new file gets 0666 & ~022 = 0644.
  umask(mask);
  fchmod(fd, exists ? (st.st_mode & 07777) : (0666 & ~mask));
  file_ = fdopen(fd, "wb");
  if (file_ == nullptr) {
    // The destructor does not run for an object whose constructor fails, so the temporary file is
    // cleaned up here.
    close(fd);
    std::remove(temp_.c_str());
    release_temp(slot_);
    fail("{}: cannot create: {}", path_, std::strerror(errno));
  }
}

AtomicFile::~AtomicFile() {
  // The stream is closed before buffer_ is freed, as a memory stream may still write to it. After
  // a rename temp_ is empty, so nothing is removed.
  if (file_ != nullptr) std::fclose(file_);
  if (!temp_.empty()) std::remove(temp_.c_str());
  release_temp(slot_);
  std::free(buffer_);
}

void AtomicFile::finish() {
  if (file_ == nullptr) return;
  bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
  int err = errno;
  // The data goes to disk before the rename, lest a crash leave the new name on an incomplete
  // file. A memory stream has no descriptor to sync.
  if (ok && !direct_ && fsync(fileno(file_)) != 0) {
    ok = false;
    err = errno;
  }
  ok = (std::fclose(file_) == 0) && ok;
  file_ = nullptr;
  if (!ok) fail("{}: write error: {}", path_, std::strerror(err));
}

void AtomicFile::publish() {
  if (interrupted) fail("{}: interrupted", path_);
  if (direct_) {
    if (target_.empty()) {
      if (std::fwrite(buffer_, 1, size_, stdout) != size_ || std::fflush(stdout) != 0)
        fail("standard output: write error: {}", std::strerror(errno));
      return;
    }
    const int fd = open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) fail("{}: cannot open: {}", path_, std::strerror(errno));
    try {
      write_all(fd, buffer_, size_, path_);
    } catch (...) {
      close(fd);
      throw;
    }
    if (close(fd) != 0) fail("{}: write error: {}", path_, std::strerror(errno));
    return;
  }
  if (std::rename(temp_.c_str(), target_.c_str()) != 0)
    fail("{}: cannot rename into place: {}", path_, std::strerror(errno));
  // The temporary name no longer exists after the rename, so neither the destructor nor the signal
  // handler may act on it.
  temp_.clear();
  release_temp(slot_);
  slot_ = -1;
}

void AtomicFile::commit() {
  finish();
  publish();
}

AtomicFile &RunOutputs::add(const std::optional<std::string> &path) {
  // Holding pointers keeps the returned reference valid when later calls make the vector grow.
  files_.push_back(std::make_unique<AtomicFile>(path ? *path : std::string("-")));
  return *files_.back();
}

// Direct writes, which can fail (a full device, a closed pipe), go first;
// the renames after them hardly can.
void RunOutputs::commit() {
  for (auto &f : files_) f->finish();
  for (auto &f : files_)
    if (f->direct()) f->publish();
  for (auto &f : files_)
    if (!f->direct()) f->publish();
}

}  // namespace hxcli
