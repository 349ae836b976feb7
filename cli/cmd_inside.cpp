// hxpp inside POINTS.csv POLYGON.csv: the points with a column saying
// whether each lies inside the polygon (even-odd rule).
#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "atomic_file.h"
#include "commands.h"
#include "failure.h"
#include "input_file.h"
#include "core/core.h"
#include "options.h"

namespace hxcli {

namespace {

// Bound to the command line in add_inside_command; one thread is used unless the option says
// otherwise.
struct InsideOptions {
  std::string points, polygon;
  unsigned threads = 1;
  OutputOptions out;
};

// The points row by row, as they are held (no table of them is built):
// every column as written and the inside column; in JSON, the summary and
// the rows as objects, with x and y as the numbers read.
void write_points(const Pattern &pts, const std::vector<std::int32_t> &inside,
                  nlohmann::ordered_json summary, Format format, std::FILE *out) {
  // For CSV a document with columns but no rows is rendered, which gives the header line through
  // the same code as other tables.
  if (format == Format::csv) {
    Document header;
    header.table.columns = pts.header;
    header.table.columns.push_back("inside");
    std::fputs(render(header, Format::csv).c_str(), out);
    for (std::size_t i = 0; i < pts.size(); ++i) {
      // The row is copied as text, so digits and quotes survive: 3.10,"a,b" becomes 3.10,"a,b",1.
      // The kept text has no line end, which is why the flag can be appended directly.
      const std::string_view row = pts.row(i);
      std::fwrite(row.data(), 1, row.size(), out);
      std::fputs(inside[i] ? ",1\n" : ",0\n", out);
    }
    return;
  }
  // The array is added last and left empty, so the last "[]" in the dump is its own, even if a
  // file name holds those characters. The text is cut there: the part up to "[" goes out now, the
  // part from "]" after the rows.
  summary["points"] = nlohmann::ordered_json::array();
  const std::string text = summary.dump(2);
  const std::size_t open = text.rfind("[]");
  std::fwrite(text.data(), 1, open + 1, out);
  // Both columns exist, since read_pattern fails without them, so the casts never see a negative
  // index.
  const auto xcol = static_cast<std::size_t>(find_column(pts.header, "x"));
  const auto ycol = static_cast<std::size_t>(find_column(pts.header, "y"));
  std::vector<std::string> fields;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    // read_pattern refuses rows whose field count differs from the header's, so every c below also
    // indexes pts.header.
    split_csv_line(pts.row(i), fields);
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    for (std::size_t c = 0; c < fields.size(); ++c) {
      if (c == xcol) row[pts.header[c]] = pts.x[i];
      else if (c == ycol) row[pts.header[c]] = pts.y[i];
      else row[pts.header[c]] = fields[c];
    }
    row["inside"] = inside[i] != 0 ? 1 : 0;
    // Bytes that are not valid UTF-8 are replaced; with the default handler dump would throw in
    // the middle of the output.
    std::string item = row.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // The row sits two levels deep at two spaces each, hence four. Line breaks inside values are
    // escaped by dump, so each '\n' met here belongs to the layout.
    std::string indented = "    ";
    for (char ch : item) {
      indented += ch;
      if (ch == '\n') indented += "    ";
    }
    std::fputs(i == 0 ? "\n" : ",\n", out);
    std::fwrite(indented.data(), 1, indented.size(), out);
  }
  // Without rows nothing comes between the brackets and the result stays "[]".
  if (pts.size() > 0) std::fputs("\n  ", out);
  std::fputs(text.c_str() + open + 1, out);
  std::fputs("\n", out);
}

void run(const InsideOptions &o) {
  o.out.check();
  // One stream cannot supply two files: the first read would use it up.
  if (o.points == "-" && o.polygon == "-")
    usage_error("points and polygon cannot both be standard input (-)");
  ReadOptions keep;
  // write_points copies or splits the original rows, so their text must be kept.
  keep.keep_rows = true;
  Pattern pts = read_pattern(o.points, keep);
  // A second column of that name would be ambiguous in CSV, and in JSON the flag would overwrite
  // the input's value.
  if (find_column(pts.header, "inside") >= 0)
    fail("{}: already has a column named inside", pts.file);
  Pattern poly = read_pattern(o.polygon);
  if (poly.size() < 3)
    fail("{}: a polygon needs at least 3 vertices, found {}", poly.file, poly.size());
  // The vertex count is passed as a 32-bit integer below, while the number of points is passed as
  // 64-bit.
  if (poly.size() > static_cast<std::size_t>(INT32_MAX)) fail("{}: too many vertices", poly.file);

  std::vector<std::int32_t> inside(pts.size());
  hxpp::core::points_in_polygon(pts.x.data(), pts.y.data(), static_cast<std::int64_t>(pts.size()),
                                poly.x.data(), poly.y.data(),
                                static_cast<std::int32_t>(poly.size()), inside.data(), o.threads);
  nlohmann::ordered_json summary = nlohmann::ordered_json::object();
  summary["points_file"] = o.points;
  summary["polygon_file"] = o.polygon;
  summary["vertices"] = poly.size();
  summary["inside"] =
      std::count_if(inside.begin(), inside.end(), [](std::int32_t v) { return v != 0; });
  RunOutputs outputs;
  // Rows go straight to the output's stream; commit comes only after the last one, so a failure on
  // the way never reaches it.
  write_points(pts, inside, summary, o.out.resolved_format(), outputs.add(o.out.output).stream());
  outputs.commit();
}

}  // namespace

void add_inside_command(CLI::App &app) {
  auto o = std::make_shared<InsideOptions>();
  CLI::App *cmd = app.add_subcommand("inside", "Mark the points that lie inside a polygon");
  cmd->add_option("points", o->points,
                  "CSV file of points, with columns x and y (-: standard input)")
      ->required();
  cmd->add_option("polygon", o->polygon, "CSV file of the polygon's vertices, in order")
      ->required();
  add_threads_option(*cmd, o->threads);
  add_output_options(*cmd, o->out);
  cmd->callback([o] { run(*o); });
}

}  // namespace hxcli
