/*
 * Opens a path or standard input as one C stream, and gives table readers their checks on header
 * names and number text. Faults in opening, reading or the header end in fail or usage_error.
 * read_number returns a status instead, which number_problem turns into words, so the caller can
 * add where the text stood.
 */
#include "input_file.h"

#include <strings.h>

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "failure.h"

namespace hxcli {

namespace {

// Never reset, so a second InputFile on "-" is refused even after the first one is destroyed.
bool standard_input_taken = false;

}  // namespace

std::string input_name(const std::string &path) { return path == "-" ? "standard input" : path; }

InputFile::InputFile(const std::string &path) : name_(input_name(path)) {
  if (path == "-") {
    if (standard_input_taken) usage_error("standard input (-) can be read only once");
    standard_input_taken = true;
    standard_ = true;
    file_ = stdin;
    return;
  }
  std::error_code ec;
  // On Linux fopen can open a directory for reading, and the fault would show only at the first
  // read. A path that does not exist passes this check and gets its reason from errno below.
  if (std::filesystem::is_directory(path, ec)) fail("{}: is a directory", path);
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) fail("{}: cannot open: {}", path, std::strerror(errno));
}

InputFile::~InputFile() {
  // stdin is borrowed, not owned, so it stays open.
  if (file_ != nullptr && !standard_) std::fclose(file_);
}

std::string InputFile::slurp() {
  std::string text;
  char buf[65536];
  // fread returns 0 both at the end and on an error; ferror tells them apart after the loop.
  for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, file_)) > 0;) text.append(buf, got);
  if (std::ferror(file_)) fail("{}: read error: {}", name_, std::strerror(errno));
  return text;
}

long find_column(const std::vector<std::string> &header, std::string_view name) {
  for (std::size_t i = 0; i < header.size(); ++i)
    if (header[i].size() == name.size() &&
        strncasecmp(header[i].data(), name.data(), name.size()) == 0)
      return static_cast<long>(i);
  return -1;
}

void check_column_names(const std::vector<std::string> &header, const std::string &file,
                        long line) {
  for (std::size_t j = 1; j < header.size(); ++j) {
    // find_column returns the first match, so an index below j means a repeat: for x, y, X, j = 2
    // finds 0 and columns 1 and 3 are reported.
    const long i = find_column(header, header[j]);
    if (i >= 0 && static_cast<std::size_t>(i) < j)
      fail("{}:{}: column '{}' is named twice (columns {} and {}; names are compared ignoring "
           "case)",
           file, line, header[j], i + 1, j + 1);
  }
}

NumberStatus read_number(std::string_view s, double &value) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  if (s.empty()) return NumberStatus::empty;
  // The length is taken after trimming, with a leading plus still counted.
  if (s.size() > max_number_length) return NumberStatus::too_long;
  // from_chars accepts a leading minus but no plus.
  if (s.front() == '+') s.remove_prefix(1);
  const char *end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, value);
  if (ec == std::errc::result_out_of_range) return NumberStatus::out_of_range;
  // Parsing stops at the first character that does not fit, so "12abc" leaves ptr short of end.
  if (ec != std::errc() || ptr != end) return NumberStatus::not_a_number;
  // from_chars also reads "inf" and "nan" as values.
  if (!std::isfinite(value)) return NumberStatus::not_finite;
  if (value != 0 && std::fabs(value) < DBL_MIN) return NumberStatus::out_of_range;
  return NumberStatus::ok;
}

const char *number_problem(NumberStatus status) {
  switch (status) {
    case NumberStatus::ok:
      return "is a number";
    case NumberStatus::empty:
      return "is empty";
    case NumberStatus::too_long:
      return "is too long for a number (more than 400 characters)";
    case NumberStatus::not_a_number:
      return "is not a number";
    case NumberStatus::out_of_range:
      return "is out of range (a number other than 0 needs a magnitude between 2.2e-308 and "
             "1.8e308)";
    case NumberStatus::not_finite:
      return "is not a finite number";
  }
  return "is not a number";
}

}  // namespace hxcli
