// Reading point patterns and polygons from CSV files: a header row naming the
// columns (x and y among them), one point a line.
#ifndef HXPP_CLI_CSV_INPUT_H
#define HXPP_CLI_CSV_INPUT_H

#include <string>
#include <vector>

namespace hxcli {

struct Pattern {
  std::string file;
  std::vector<std::string> header;               // every column, in file order
  std::vector<std::vector<std::string>> fields;  // each row's fields as written
  std::vector<double> x, y;
  std::vector<long> line;  // line number of each point in the file

  std::size_t size() const { return x.size(); }
  void move_point(std::size_t from, std::size_t to);
  void resize(std::size_t n);
};

// Reads the file, or fails with a one-line message naming the file, the line
// and the field: unreadable or empty file, no x or y column, a row with the
// wrong number of fields, a value that is not a finite number.
Pattern read_pattern(const std::string &path);

// Splits one CSV line into fields; double quotes enclose fields that hold
// commas, and "" stands for one quote. Returns false on an unclosed quote.
bool split_csv_line(const std::string &line, std::vector<std::string> &fields);

}  // namespace hxcli

#endif
