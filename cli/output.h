// Results as a table, written as CSV (the table alone) or as JSON (the
// summary fields with the table as an array of row objects).
#ifndef HXPP_CLI_OUTPUT_H
#define HXPP_CLI_OUTPUT_H

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace hxcli {

enum class Format { csv, json };

// A missing value (or a NaN) is written as an empty CSV field and as JSON
// null; infinities as inf and -inf in CSV, null in JSON.
using Cell = std::variant<std::monostate, double, std::int64_t, std::string>;

struct Table {
  std::vector<std::string> columns;
  std::vector<std::vector<Cell>> rows;
};

struct Document {
  nlohmann::ordered_json summary = nlohmann::ordered_json::object();
  std::string table_name;  // key of the table in JSON
  Table table;
};

std::string render(const Document &doc, Format format);

class RunOutputs;

// Adds the rendered document to the run's outputs: to path, or to standard
// output when there is none; it is written when the outputs are committed.
void emit(const Document &doc, Format format, const std::optional<std::string> &path,
          RunOutputs &outputs);

// Shortest text that reads back as the same double.
std::string number_text(double v);

}  // namespace hxcli

#endif
