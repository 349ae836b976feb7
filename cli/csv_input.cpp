#include "csv_input.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "failure.h"

namespace hxcli {

namespace {

std::string trim(const std::string &s) {
  std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  std::size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Index of the column named name (case-insensitive), or -1.
long column_of(const std::vector<std::string> &header, const char *name) {
  for (std::size_t i = 0; i < header.size(); ++i)
    if (strcasecmp(header[i].c_str(), name) == 0) return static_cast<long>(i);
  return -1;
}

double parse_value(const Pattern &p, long line, const std::string &column,
                   const std::string &text) {
  std::string s = trim(text);
  const char *begin = s.c_str() + (!s.empty() && s[0] == '+' ? 1 : 0);
  const char *end = s.c_str() + s.size();
  double value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (s.empty()) fail("{}:{}: field {} is empty", p.file, line, column);
  if (ec == std::errc::result_out_of_range)
    fail("{}:{}: field {}: '{}' is out of range", p.file, line, column, s);
  if (ec != std::errc() || ptr != end)
    fail("{}:{}: field {}: '{}' is not a number", p.file, line, column, s);
  if (!std::isfinite(value))
    fail("{}:{}: field {}: '{}' is not a finite number", p.file, line, column, s);
  return value;
}

std::ifstream open_input(const std::string &path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) fail("{}: is a directory", path);
  std::ifstream in(path);
  if (!in) fail("{}: cannot open: {}", path, std::strerror(errno));
  return in;
}

}  // namespace

bool split_csv_line(const std::string &line, std::vector<std::string> &fields) {
  fields.clear();
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(field);
  return !quoted;
}

void Pattern::move_point(std::size_t from, std::size_t to) {
  if (from == to) return;
  x[to] = x[from];
  y[to] = y[from];
  line[to] = line[from];
  fields[to] = std::move(fields[from]);
}

void Pattern::resize(std::size_t n) {
  x.resize(n);
  y.resize(n);
  line.resize(n);
  fields.resize(n);
}

Pattern read_pattern(const std::string &path) {
  Pattern p;
  p.file = path;
  std::ifstream in = open_input(path);
  std::string text;
  std::vector<std::string> row;
  long number = 0, xcol = -1, ycol = -1;
  bool have_header = false;
  while (std::getline(in, text)) {
    ++number;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (number == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0)
      text.erase(0, 3);  // UTF-8 byte order mark
    if (trim(text).empty()) continue;
    if (!split_csv_line(text, row)) fail("{}:{}: unclosed quote", path, number);
    if (!have_header) {
      for (auto &name : row) p.header.push_back(trim(name));
      xcol = column_of(p.header, "x");
      ycol = column_of(p.header, "y");
      if (xcol < 0 || ycol < 0)
        fail("{}:{}: the header has no {} column (it needs x and y)", path, number,
             xcol < 0 ? "x" : "y");
      have_header = true;
      continue;
    }
    if (row.size() != p.header.size())
      fail("{}:{}: {} fields, the header has {}", path, number, row.size(), p.header.size());
    p.x.push_back(parse_value(p, number, p.header[xcol], row[xcol]));
    p.y.push_back(parse_value(p, number, p.header[ycol], row[ycol]));
    p.line.push_back(number);
    p.fields.push_back(row);
  }
  if (in.bad()) fail("{}: read error: {}", path, std::strerror(errno));
  if (!have_header) fail("{}: empty file (expected a header with x and y)", path);
  return p;
}

}  // namespace hxcli
