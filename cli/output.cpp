/*
 * Turns a Document into CSV or JSON text and queues that text with the run's outputs. emit calls
 * render, which picks one of two renderers; each visits the table's cells with its own function
 * object, CsvCell or JsonCell. CSV carries the table alone, while JSON starts from the summary
 * fields and adds the table under table_name.
 */
#include "output.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>

#include "atomic_file.h"
#include "failure.h"

namespace hxcli {

namespace {

// Quotes a field only when it holds a comma, a quote or a line break, and doubles quotes inside
// it: a"b becomes "a""b".
std::string csv_field(const std::string &s) {
  if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

struct CsvCell {
  std::string operator()(std::monostate) const { return ""; }
  std::string operator()(double v) const { return std::isnan(v) ? "" : number_text(v); }
  std::string operator()(std::int64_t v) const { return fmt::format("{}", v); }
  std::string operator()(const std::string &s) const { return csv_field(s); }
};

struct JsonCell {
  nlohmann::ordered_json operator()(std::monostate) const { return nullptr; }
  nlohmann::ordered_json operator()(double v) const { return v; }
  nlohmann::ordered_json operator()(std::int64_t v) const { return v; }
  nlohmann::ordered_json operator()(const std::string &s) const { return s; }
};

std::string render_csv(const Table &t) {
  std::string out;
  for (std::size_t c = 0; c < t.columns.size(); ++c) {
    if (c) out += ',';
    out += csv_field(t.columns[c]);
  }
  out += '\n';
  for (const auto &row : t.rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c) out += ',';
      out += std::visit(CsvCell{}, row[c]);
    }
    out += '\n';
  }
  return out;
}

std::string render_json(const Document &doc) {
  nlohmann::ordered_json j = doc.summary;
  // Each row becomes an object keyed by column name, so column names must be unique or a later
  // cell would replace an earlier one.
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const auto &row : doc.table.rows) {
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    for (std::size_t c = 0; c < row.size(); ++c)
      o[doc.table.columns[c]] = std::visit(JsonCell{}, row[c]);
    rows.push_back(std::move(o));
  }
  j[doc.table_name] = std::move(rows);
  return j.dump(2) + "\n";
}

}  // namespace

std::string number_text(double v) { return fmt::format("{}", v); }

std::string render(const Document &doc, Format format) {
  return format == Format::csv ? render_csv(doc.table) : render_json(doc);
}

void emit(const Document &doc, Format format, const std::optional<std::string> &path,
          RunOutputs &outputs) {
  // Rendering comes before outputs.add, so a rendering that throws adds no output.
  std::string text = render(doc, format);
  AtomicFile &file = outputs.add(path);
  std::fwrite(text.data(), 1, text.size(), file.stream());
}

}  // namespace hxcli
