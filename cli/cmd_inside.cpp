// hxpp inside POINTS.csv POLYGON.csv: the points with a column saying
// whether each lies inside the polygon (even-odd rule).
#include <memory>

#include "atomic_file.h"
#include "commands.h"
#include "failure.h"
#include "analysis/error.h"
#include "input_file.h"
#include "core/core.h"
#include "core/watch.h"
#include "interrupt.h"
#include "options.h"

namespace hxcli {

namespace {

struct InsideOptions {
  std::string points, polygon;
  unsigned threads = 1;
  OutputOptions out;
};

void run(const InsideOptions &o) {
  o.out.check();
  if (o.points == "-" && o.polygon == "-")
    usage_error("points and polygon cannot both be standard input (-)");
  ReadOptions keep;
  keep.keep_rows = true;
  Pattern pts = read_pattern(o.points, keep);
  if (find_column(pts.header, "inside") >= 0)
    fail("{}: already has a column named inside", pts.file);
  Pattern poly = read_pattern(o.polygon);
  if (poly.size() < 3)
    fail("{}: a polygon needs at least 3 vertices, found {}", poly.file, poly.size());
  if (poly.size() > static_cast<std::size_t>(INT32_MAX)) fail("{}: too many vertices", poly.file);

  Document doc;
  doc.summary["points_file"] = o.points;
  doc.summary["polygon_file"] = o.polygon;
  doc.summary["vertices"] = poly.size();
  doc.table_name = "points";
  doc.table.columns = pts.header;
  doc.table.columns.push_back("inside");
  std::vector<std::int32_t> inside(pts.size());
  {
    Interruptible work;
    hxpp::core::Watch watch(until_interrupted());
    const hxpp::core::Status st = hxpp::core::points_in_polygon(
        pts.x.data(), pts.y.data(), static_cast<std::int64_t>(pts.size()), poly.x.data(),
        poly.y.data(), static_cast<std::int32_t>(poly.size()), inside.data(), o.threads, &watch);
    if (st.is_cancelled()) throw hxpp::analysis::Cancelled();
  }
  // Every column as written; in JSON the x and y columns as the numbers read.
  const long xcol = find_column(pts.header, "x"), ycol = find_column(pts.header, "y");
  const bool json = o.out.resolved_format() == Format::json;
  std::int64_t count = 0;
  std::vector<std::string> fields;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    split_csv_line(pts.row(i), fields);
    std::vector<Cell> row(fields.begin(), fields.end());
    if (json) {
      row[static_cast<std::size_t>(xcol)] = pts.x[i];
      row[static_cast<std::size_t>(ycol)] = pts.y[i];
    }
    bool in = inside[i] != 0;
    count += in;
    row.emplace_back(std::int64_t{in});
    doc.table.rows.push_back(std::move(row));
  }
  doc.summary["inside"] = count;
  RunOutputs outputs;
  emit(doc, o.out.resolved_format(), o.out.output, outputs);
  outputs.commit();
}

}  // namespace

void add_inside_command(CLI::App &app) {
  auto o = std::make_shared<InsideOptions>();
  CLI::App *cmd = app.add_subcommand("inside", "Mark the points that lie inside a polygon");
  cmd->add_option("points", o->points, "CSV file of points, with columns x and y (-: standard input)")->required();
  cmd->add_option("polygon", o->polygon, "CSV file of the polygon's vertices, in order")
      ->required();
  add_threads_option(*cmd, o->threads);
  add_output_options(*cmd, o->out);
  cmd->callback([o] { run(*o); });
}

}  // namespace hxcli
