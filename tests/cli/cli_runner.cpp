/*
 * Starts a program as a child process inside a temporary folder and turns what it leaves behind
 * into values a test can compare. The three public run methods all go through spawn, which
 * redirects the standard streams, waits for the child and reads the captured text back; the
 * terminal variant collects standard error itself, from the pseudo-terminal. The folder name is
 * the one piece of state they share, and the folder goes with the Sandbox, so outputs must be read
 * while that object lives. The CSV and XML helpers work on plain strings and need no sandbox.
 */
#include "cli_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

extern char **environ;

namespace cli {

namespace fs = std::filesystem;

Sandbox::Sandbox() {
  std::string pattern = (fs::temp_directory_path() / "hxpp-cli-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy of the
  // pattern.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = buf.data();
}

Sandbox::~Sandbox() {
  // With an error code remove_all reports failure without throwing a filesystem error, which must
  // not escape a destructor.
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

Result Sandbox::run(const std::vector<std::string> &args) const { return spawn(args, -1); }

Result Sandbox::run_signalled(const std::vector<std::string> &args, int signal,
                              int after_ms) const {
  return spawn(args, -1, signal, after_ms);
}

Result Sandbox::run_on_terminal(const std::vector<std::string> &args) const {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
    throw std::runtime_error("no pseudo-terminal");
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  if (slave < 0) throw std::runtime_error("cannot open the terminal side");
  Result r = spawn(args, slave);  // the child has exited; its terminal output waits
  // Kept open until the child has ended so that its output stays readable; once this last
  // terminal-side descriptor is closed, read drains what is left and then stops giving data, which
  // ends the loop.
  close(slave);
  char buf[4096];
  for (ssize_t got; (got = read(master, buf, sizeof buf)) > 0;) r.err.append(buf, got);
  close(master);
  return r;
}

// Runs the program with standard error on the file descriptor terminal, or
// into a file when it is -1.
Result Sandbox::spawn(const std::vector<std::string> &args, int terminal, int signal,
                      int after_ms) const {
  // The capture files sit beside the folder, not in it, so files() lists just what the program
  // made. Their names come from the folder's, so runs of one sandbox reuse them and must not
  // overlap.
  std::string out = dir_ + "/../" + fs::path(dir_).filename().string() + ".out";
  std::string err = dir_ + "/../" + fs::path(dir_).filename().string() + ".err";
  std::vector<std::string> argv_s{HXPP_PROGRAM};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  // These pointers refer into argv_s, which must not change until posix_spawn has returned.
  std::vector<char *> argv;
  for (auto &a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (terminal >= 0)
    posix_spawn_file_actions_adddup2(&actions, terminal, 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Makes the sandbox the working directory, so relative names in args, such as t.csv, land there.
  posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + argv_s[0]);
  int wstatus = 0;
  bool ended = true;
  if (signal != 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(after_ms));
    kill(pid, signal);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(pid, &wstatus, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > give_up) {
        // The blocking wait after SIGKILL reaps the child, so no zombie is left.
        kill(pid, SIGKILL);
        ended = false;
        waitpid(pid, &wstatus, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  } else {
    waitpid(pid, &wstatus, 0);
  }
  Result r;
  // A death by signal is mapped as shells do it: SIGINT, number 2, gives 130.
  r.status = !ended ? -1 : WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  r.out = read_file(out);
  if (terminal < 0) r.err = read_file(err);
  fs::remove(out);
  fs::remove(err);
  return r;
}

std::vector<std::string> Sandbox::files() const {
  std::vector<std::string> names;
  for (const auto &e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string fixture(const std::string &name) { return std::string(HXPP_FIXTURES) + "/" + name; }

std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<double> Csv::column(const std::string &name) const {
  auto it = std::find(header.begin(), header.end(), name);
  if (it == header.end()) throw std::runtime_error("no column " + name);
  std::size_t c = static_cast<std::size_t>(it - header.begin());
  std::vector<double> v;
  // An empty field becomes NaN; at() throws when a row is shorter than the header.
  for (const auto &row : rows) v.push_back(row.at(c).empty() ? NAN : std::stod(row.at(c)));
  return v;
}

// Quotes are dropped and protect commas: "p,3",1,2 gives the fields p,3 and 1 and 2. Empty text
// gives an empty header and no rows.
Csv parse_csv(const std::string &text) {
  Csv csv;
  std::istringstream in(text);
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char c : line) {
      if (c == '"')
        quoted = !quoted;
      else if (c == ',' && !quoted)
        fields.push_back(std::exchange(field, ""));
      else
        field += c;
    }
    fields.push_back(field);
    if (first)
      csv.header = fields;
    else
      csv.rows.push_back(fields);
    first = false;
  }
  return csv;
}

std::string xml_problem(const std::string &text) {
  std::vector<std::string> open;
  std::size_t i = 0;
  bool root_seen = false;
  while ((i = text.find('<', i)) != std::string::npos) {
    if (text.compare(i, 4, "<!--") == 0) {
      i = text.find("-->", i);
      if (i == std::string::npos) return "unclosed comment";
      continue;
    }
    std::size_t end = i + 1;
    // Holds the quote character that opened the current attribute value, 0 outside one, so a '>'
    // inside a value does not end the tag.
    char quote = 0;
    for (; end < text.size(); ++end) {
      char c = text[end];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'')
        quote = c;
      else if (c == '>')
        break;
    }
    if (end >= text.size()) return "unclosed tag at " + std::to_string(i);
    std::string tag = text.substr(i + 1, end - i - 1);
    i = end + 1;
    if (tag.empty()) return "empty tag";
    if (tag[0] == '?' || tag[0] == '!') continue;
    if (tag[0] == '/') {
      std::string name = tag.substr(1);
      if (open.empty() || open.back() != name) return "unexpected </" + name + ">";
      open.pop_back();
      continue;
    }
    // Stopping at a slash as well makes <br/> give br; such a tag is not pushed below, as it has
    // no closing tag to match.
    std::string name = tag.substr(0, tag.find_first_of(" \t\n/"));
    if (open.empty() && root_seen) return "second root element " + name;
    root_seen = true;
    if (tag.back() != '/') open.push_back(name);
  }
  if (!root_seen) return "no element";
  if (!open.empty()) return "unclosed <" + open.back() + ">";
  return "";
}

}  // namespace cli
