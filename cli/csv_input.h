// Reading point patterns and polygons from CSV files: a header row naming the
// columns (x and y among them), one point a line. Only the columns a command
// needs are held: x and y as numbers, optionally one text column, optionally
// every row as written (for commands that echo their input).
#ifndef HXPP_CLI_CSV_INPUT_H
#define HXPP_CLI_CSV_INPUT_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace hxcli {

struct ReadOptions {
  std::string label;       // a text column kept per row when present ("" for none)
  bool keep_rows = false;  // keep every row's text as written
};

struct Pattern {
  std::string file;                // as messages show it
  std::vector<std::string> header;  // every column, in file order
  std::vector<double> x, y;
  std::vector<long> line;          // line number of each point in the file
  long label_column = -1;          // of ReadOptions::label, -1 when absent
  std::vector<std::string> label;  // its value in each row, when present
  std::string text;                // with keep_rows: the rows as written
  std::vector<std::uint64_t> row_begin, row_end;

  std::size_t size() const { return x.size(); }
  std::string_view row(std::size_t i) const {
    return std::string_view(text).substr(row_begin[i], row_end[i] - row_begin[i]);
  }
  void move_point(std::size_t from, std::size_t to);
  void resize(std::size_t n);
};

// Reads the file ("-": standard input), or fails with a one-line message
// naming the file, the line and the field: unreadable or empty file, a file
// in UTF-16, no x or y column, a column named twice, a row with the wrong
// number of fields, a value that is not a finite number, more rows than
// memory holds.
Pattern read_pattern(const std::string &path, const ReadOptions &options = {});
// The same from an open stream, name as messages show it.
Pattern read_pattern(std::FILE *in, const std::string &name, const ReadOptions &options = {});

// Splits one CSV line into fields; double quotes enclose fields that hold
// commas, and "" stands for one quote. Returns false on an unclosed quote.
bool split_csv_line(std::string_view line, std::vector<std::string> &fields);

}  // namespace hxcli

#endif
