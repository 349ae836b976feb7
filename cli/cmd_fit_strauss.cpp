// hxpp fit-strauss PATTERN.csv: the pseudo-likelihood estimate of the
// Strauss interaction parameter c, the zero of the score in [0, 1].
#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "commands.h"
#include "failure.h"
#include "library.h"
#include "options.h"

namespace hxcli {

namespace {

struct FitOptions {
  std::string pattern, region;
  double r = 0;
  std::int32_t ng = 50;
  bool clip = false;
  OutputOptions out;
};

// Mean number of neighbours closer than r of the points at least r from
// every side of the region (those whose whole disc lies in the region).
std::optional<double> mean_neighbours(const Pattern &p, const Region &g, double r) {
  double rr = r * r, total = 0;
  std::size_t counted = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    double x = p.x[i], y = p.y[i];
    if (x - g.xl < r || g.xu - x < r || y - g.yl < r || g.yu - y < r) continue;
    ++counted;
    for (std::size_t j = 0; j < p.size(); ++j) {
      double dx = p.x[j] - x, dy = p.y[j] - y;
      if (j != i && dx * dx + dy * dy < rr) total += 1;
    }
  }
  if (counted == 0) return std::nullopt;
  return total / static_cast<double>(counted);
}

struct Fit {
  std::optional<double> c;
  double lo = 0, hi = 1, score_lo = 0, score_hi = 0;
  std::string note;
};

// Bisection on [lo, 1] for the sign change of the score. At c = 0 the score
// is 0/0 when every grid location has a neighbour; the lower end then moves
// up to the first small c where it is defined.
Fit solve(const Pattern &p, double r, std::int32_t ng, double target) {
  auto score = [&](double c) { return lib::strauss_score(p.x, p.y, c, r, ng, target); };
  Fit f;
  for (double lo : {0.0, 1e-12, 1e-9, 1e-6, 1e-3}) {
    f.lo = lo;
    f.score_lo = score(lo);
    if (!std::isnan(f.score_lo)) break;
  }
  f.score_hi = score(1.0);
  if (std::isnan(f.score_lo) || std::isnan(f.score_hi)) {
    f.note = "the score is not a number at the ends of [0, 1]";
  } else if (f.score_lo >= 0) {
    f.c = f.lo;
    f.note = target == 0 ? "no point has a neighbour closer than r: c = 0"
                         : fmt::format("the score is not negative at c = {}", f.lo);
  } else if (f.score_hi < 0) {
    f.note =
        "no sign change in [0, 1]: the score stays negative, the pattern has more close "
        "pairs than a Strauss model allows (clustered)";
  } else {
    double lo = f.lo, hi = 1.0;
    for (int i = 0; i < 60 && hi - lo > 1e-12; ++i) {
      double mid = (lo + hi) / 2;
      (score(mid) < 0 ? lo : hi) = mid;
    }
    f.c = (lo + hi) / 2;
    f.note = fmt::format(
        "the score changes sign between c = {:.6g} (score {:.6g}) and c = 1 "
        "(score {:.6g})",
        f.lo, f.score_lo, f.score_hi);
  }
  return f;
}

void run(const FitOptions &o) {
  Region region = parse_region(o.region);
  double r = positive(o.r, "--r");
  if (!(2 * r < region.shorter_side()))
    usage_error("--r: {} must be below half the shorter side of the region", r);
  o.out.check();
  Pattern p = read_pattern_in(o.pattern, region, o.clip);
  auto target = mean_neighbours(p, region, r);
  if (!target) fail("{}: no point lies at least r = {} from every side", o.pattern, r);

  lib::set_region(region);
  Fit f = solve(p, r, o.ng, *target);

  Document doc;
  doc.summary["pattern"] = o.pattern;
  doc.summary["n"] = p.size();
  doc.summary["region"] = region.bounds();
  doc.table_name = "fit";
  doc.table.columns = {"c", "r", "ng", "target", "c_low", "score_low", "score_at_1", "note"};
  Cell c = f.c ? Cell(*f.c) : Cell(std::monostate{});
  doc.table.rows.push_back(
      {c, r, std::int64_t{o.ng}, *target, f.lo, f.score_lo, f.score_hi, f.note});
  Format format = o.out.resolved_format();
  emit(doc, format, o.out.output);
  if (format == Format::csv)
    std::fprintf(stderr, "%s\n",
                 (f.c ? fmt::format("c = {:.6g}: {}", *f.c, f.note) : f.note).c_str());
}

}  // namespace

void add_fit_strauss_command(CLI::App &app) {
  auto o = std::make_shared<FitOptions>();
  CLI::App *cmd = app.add_subcommand(
      "fit-strauss", "Pseudo-likelihood estimate of the Strauss interaction parameter c");
  cmd->add_option("pattern", o->pattern, "CSV file with columns x and y")->required();
  add_region_option(*cmd, o->region);
  cmd->add_option("--r", o->r, "Interaction radius")->required();
  cmd->add_option("--ng", o->ng, "Grid locations along each side (default 50)")
      ->check(CLI::Range(2, 10000));
  add_clip_option(*cmd, o->clip);
  add_output_options(*cmd, o->out);
  cmd->callback([o] { run(*o); });
}

}  // namespace hxcli
