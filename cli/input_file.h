// The rules every table reader of the tool shares: where input comes from
// (a path, or "-" for standard input), how columns are named and found, and
// how a number is read from text.
#ifndef HXPP_CLI_INPUT_FILE_H
#define HXPP_CLI_INPUT_FILE_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace hxcli {

// An open input: the file at path, or standard input for "-" (which one run
// can read only once). Fails with a message naming the file.
class InputFile {
 public:
  explicit InputFile(const std::string &path);
  ~InputFile();
  InputFile(const InputFile &) = delete;
  InputFile &operator=(const InputFile &) = delete;

  std::FILE *get() const { return file_; }
  const std::string &name() const { return name_; }  // as messages show it
  // The whole content (for small inputs such as windows).
  std::string slurp();

 private:
  std::FILE *file_ = nullptr;
  std::string name_;
  bool standard_ = false;
};

// "standard input" for "-", else the path.
std::string input_name(const std::string &path);

// Column names are compared ignoring case. Fails when a header names a
// column twice, naming it ("file:line: column 'x' is named twice (columns 1
// and 3)").
void check_column_names(const std::vector<std::string> &header, const std::string &file, long line);

// Index of the column called name, ignoring case, or -1.
long find_column(const std::vector<std::string> &header, std::string_view name);

// Numbers: decimal or exponent notation with an optional sign, spaces and
// tabs around; at most max_number_length characters; finite; zero or of
// magnitude between DBL_MIN (2.2e-308) and DBL_MAX (1.8e308): smaller
// nonzero values (subnormal ones included) are out of range like larger
// ones, so one rule holds for every tiny number.
constexpr std::size_t max_number_length = 400;
enum class NumberStatus { ok, empty, too_long, not_a_number, out_of_range, not_finite };
NumberStatus read_number(std::string_view text, double &value);
// The reason a status gives, after "'TEXT' " ("is not a number", ...).
const char *number_problem(NumberStatus status);

}  // namespace hxcli

#endif
