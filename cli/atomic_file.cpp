#include "atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "failure.h"

namespace hxcli {

namespace fs = std::filesystem;

namespace {

std::string folder_of(const std::string &path) {
  fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

void check_writable(const std::string &path, const char *option) {
  std::error_code ec;
  if (path.empty()) usage_error("{}: empty file name", option);
  if (fs::is_directory(path, ec)) usage_error("{}: {} is a directory", option, path);
  std::string folder = folder_of(path);
  if (!fs::is_directory(folder, ec)) usage_error("{}: folder {} does not exist", option, folder);
  if (access(folder.c_str(), W_OK) != 0)
    usage_error("{}: cannot write in {}: {}", option, folder, std::strerror(errno));
}

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
  std::string name = fs::path(path_).filename().string();
  std::string pattern = (fs::path(folder_of(path_)) / ("." + name + ".XXXXXX")).string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  int fd = mkstemp(buf.data());
  if (fd < 0) fail("{}: cannot create: {}", path_, std::strerror(errno));
  temp_ = buf.data();
  // mkstemp creates the file 0600; give it the permissions a new file gets.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  file_ = fdopen(fd, "wb");
  if (file_ == nullptr) {
    close(fd);
    std::remove(temp_.c_str());
    fail("{}: cannot create: {}", path_, std::strerror(errno));
  }
}

AtomicFile::~AtomicFile() {
  if (file_ != nullptr) std::fclose(file_);
  if (!temp_.empty()) std::remove(temp_.c_str());
}

void AtomicFile::commit() {
  bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
  int err = errno;
  ok = (std::fclose(file_) == 0) && ok;
  file_ = nullptr;
  if (!ok) fail("{}: write error: {}", path_, std::strerror(err));
  if (std::rename(temp_.c_str(), path_.c_str()) != 0)
    fail("{}: cannot rename into place: {}", path_, std::strerror(errno));
  temp_.clear();
}

}  // namespace hxcli
