// Runs the hxpp program in a fresh folder of its own and collects its exit
// status and outputs; helpers that read CSV and check SVG text.
#ifndef HXPP_TESTS_CLI_RUNNER_H
#define HXPP_TESTS_CLI_RUNNER_H

#include <map>
#include <string>
#include <vector>

namespace cli {

struct Result {
  int status = -1;
  std::string out, err;
};

class Sandbox {
 public:
  Sandbox();   // makes an empty temporary folder
  ~Sandbox();  // removes it
  Result run(const std::vector<std::string> &args) const;
  // The same with standard error on a pseudo-terminal; err is what it showed.
  Result run_on_terminal(const std::vector<std::string> &args) const;
  // The same sent `signal` after `after_ms` milliseconds; status -1 when it
  // had not ended 60 s later (it is then killed).
  Result run_signalled(const std::vector<std::string> &args, int signal, int after_ms) const;
  std::string path(const std::string &name) const { return dir_ + "/" + name; }
  std::vector<std::string> files() const;  // names in the folder, sorted
 private:
  Result spawn(const std::vector<std::string> &args, int terminal, int signal = 0,
               int after_ms = 0) const;
  std::string dir_;
};

std::string fixture(const std::string &name);
std::string read_file(const std::string &path);

// A parsed CSV table: header names and rows of fields.
struct Csv {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  std::vector<double> column(const std::string &name) const;
};
Csv parse_csv(const std::string &text);

// Tags balanced and properly nested, attributes quoted: an empty string when
// the text is well-formed XML, else what is wrong.
std::string xml_problem(const std::string &text);

}  // namespace cli

#endif
