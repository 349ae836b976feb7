/*
 * Estimates the L-hat curve of a point pattern, alone or with a simulation envelope, and shapes
 * the result for output. analyse_lhat does the computing; the document, the text lines and the
 * plot data are then built from its LhatResult and the same LhatRequest, without estimating again.
 * Whether the result holds an envelope, which follows from the number of runs, decides which
 * columns, lines and bands are added.
 */
#include "lhat_analysis.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "analysis/time_estimate.h"
#include "progress.h"

namespace hxcli {

namespace a = hxpp::analysis;

namespace {

// Index of the bin with the largest |L-hat - t|, the last such one, as the routine keeps it.
std::size_t largest_deviation_bin(const a::Lhat &l) {
  // Because of >=, a tie goes to the later bin: deviations 0.2, 0.5, 0.5 give index 2. An empty
  // curve also gives 0, so callers must check that there are bins before using the index.
  std::size_t best = 0;
  for (std::size_t b = 1; b < l.t.size(); ++b)
    if (std::fabs(l.lhat[b] - l.t[b]) >= std::fabs(l.lhat[best] - l.t[best])) best = b;
  return best;
}

// Needs a nonempty r.t and a first_bin within it; neither is checked here.
std::string tested_range(const a::TestResult &r) {
  return fmt::format("{:.4g} <= t <= {:.4g}", r.t[static_cast<std::size_t>(r.first_bin)],
                     r.t.back());
}

// The JSON type keeps insertion order, so the order of these assignments is the order of the keys
// in the output.
nlohmann::ordered_json envelope_summary(const a::EnvelopeResult &e, const LhatRequest &req) {
  const auto &r = e.tests;
  nlohmann::ordered_json j;
  j["model"] = a::model_name(req.model.kind);
  j["description"] = req.model.describe();
  j["runs"] = req.runs;
  j["seed"] = req.seed;
  j["test"] = a::test_name(r.test);
  j["alternative"] = a::alternative_name(r.alternative);
  j["alpha"] = r.alpha;
  j["rmin"] = r.rmin;
  add_test_figures(j, r);
  // Whose envelope lo_global and hi_global are: MAD's own with --test mad,
  // ERL's otherwise (DCLF has none of its own).
  j["global_envelope"] = a::test_name(r.envelope);
  j["verdict"] = e.verdict.text;
  j["detail"] = e.verdict.detail;
  j["note"] = e.verdict.note;
  // Made an array at the start, so that a curve without excursions gives [] and not null.
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const auto &x : e.verdict.excursions)
    out.push_back({{"side", x.above ? "above" : "below"}, {"t_from", x.t_from}, {"t_to", x.t_to}});
  j["outside_global"] = std::move(out);
  return j;
}

}  // namespace

LhatResult analyse_lhat(const Pattern &pattern, const LhatRequest &req) {
  LhatResult res;
  res.n = static_cast<std::int32_t>(pattern.size());
  const auto region = req.region.core();
  // Work of more than a minute is announced, with how to make it faster.
  const std::int64_t estimates = std::int64_t{req.runs} + 1;
  // The observed pattern is estimated along with the simulated ones, so 999 runs count as 1000
  // estimates. A window, when there is one, takes the place of the region here and in the estimate
  // below.
  const std::string notice =
      req.window ? a::lhat_time_notice(*req.window, res.n, req.lhat, req.threads, estimates)
                 : a::lhat_time_notice(region, res.n, req.lhat, req.threads, estimates);
  if (!notice.empty()) std::fprintf(stderr, "hxpp: %s\n", notice.c_str());
  // Without runs only the curve is estimated: the envelope stays unset, and the model, seed and
  // tests of the request are not used.
  if (req.runs == 0) {
    Progress bar("estimating", req.progress ? 1 : 0, false);
    res.observed = req.window ? a::estimate_lhat(*req.window, pattern.x.data(), pattern.y.data(),
                                                 res.n, req.lhat, req.threads, bar.callback())
                              : a::estimate_lhat(region, pattern.x.data(), pattern.y.data(), res.n,
                                                 req.lhat, req.threads, bar.callback());
    return res;
  }
  // The values are matched by position, so their order must follow EnvelopeSpec.
  a::EnvelopeSpec spec{req.model, region, res.n, req.lhat, req.window};
  // A new generator is seeded in each call, so the random stream depends on the request's seed and
  // not on earlier analyses.
  hxpp::core::MtStream master(req.seed);
  Progress bar("simulating", req.progress ? req.runs : 0);
  res.envelope = a::run_envelope(spec, pattern.x.data(), pattern.y.data(), master, req.runs,
                                 req.tests, req.threads, bar.callback());
  // Copied out so that the functions below find the curve in res.observed with or without an
  // envelope.
  res.observed = res.envelope->observed;
  return res;
}

// Builds a summary and a table of one row per bin. Columns and cells are matched by position:
// three without an envelope, eight with one, so a column added to the header needs its cell at the
// same place in the row loop.
Document lhat_document(const LhatResult &res, const LhatRequest &req) {
  Document doc;
  auto &s = doc.summary;
  const auto &l = res.observed;
  s["pattern"] = req.name;
  s["n"] = res.n;
  s["region"] = req.region.bounds();
  if (req.window) {
    s["window"] = {{"file", req.window_file},
                   {"rings", req.window->len.size()},
                   {"area", req.window->area}};
  }
  add_crs_summary(s, req.crs);
  s["rmax"] = l.rmax;  // the distance limit used: at or just above the one asked for
  s["nbins"] = req.lhat.nbins;
  s["bins_used"] = l.t.size();
  s["dmin"] = l.dmin;
  s["any_pair_below_rmax"] = l.any_pair();
  s["maxdev"] = l.maxdev;
  doc.table_name = "lhat";
  doc.table.columns = {"t", "lhat", "lhat_minus_t"};
  if (res.envelope) {
    doc.table.columns.insert(doc.table.columns.end(), {"lo_global", "hi_global", "lo_pointwise",
                                                        "hi_pointwise", "outside"});
    s["envelope"] = envelope_summary(*res.envelope, req);
  }
  // The envelope's arrays are read with the curve's index b, so they must cover every bin of l.t.
  // For t = 2 and L-hat = 2.5 the third cell is 0.5.
  for (std::size_t b = 0; b < l.t.size(); ++b) {
    std::vector<Cell> row{l.t[b], l.lhat[b], l.lhat[b] - l.t[b]};
    if (res.envelope) {
      const auto &r = res.envelope->tests;
      row.insert(row.end(), {r.lo_global[b], r.hi_global[b], r.lo_pointwise[b],
                             r.hi_pointwise[b], std::int64_t{r.outside[b]}});
    }
    doc.table.rows.push_back(std::move(row));
  }
  return doc;
}

std::vector<std::string> summary_lines(const LhatResult &res, const LhatRequest &req) {
  const auto &l = res.observed;
  std::vector<std::string> lines;
  lines.push_back(l.any_pair() ? fmt::format("{}: {} points, smallest pair distance {:.6g}",
                                             req.name, res.n, l.dmin)
                               : fmt::format("{}: {} points, no pair closer than rmax = {:.6g}",
                                             req.name, res.n, l.rmax));
  if (!req.crs.unit.empty()) lines.push_back(fmt::format("t in {}, {}", req.crs.unit, req.crs.label()));
  // Without bins the index 0 from largest_deviation_bin would point past the end of l.t. The
  // deviation printed is the stored maxdev, while its t comes from the search, so both must follow
  // the same rule for ties.
  if (!l.t.empty()) {
    std::size_t b = largest_deviation_bin(l);
    lines.push_back(fmt::format("largest |L-hat - t| {:.6g} (at t = {:.6g})", l.maxdev, l.t[b]));
  }
  if (res.envelope) {
    const auto &r = res.envelope->tests;
    // The alternative is named only when the test is one-sided.
    lines.push_back(fmt::format(
        "{} {} simulations (seed {}), {}{}: ERL p = {:.4g}, MAD p = {:.4g}, DCLF p = {:.4g}",
        req.runs, req.model.describe(), req.seed, tested_range(r),
        r.alternative == a::Alternative::two_sided
            ? ""
            : fmt::format(", alternative {}", a::alternative_name(r.alternative)),
        r.p_erl, r.p_mad, r.p_dclf));
    lines.push_back("verdict: " + res.envelope->verdict.text + "; " + res.envelope->verdict.detail);
    if (!res.envelope->verdict.note.empty()) lines.push_back("note: " + res.envelope->verdict.note);
  }
  return lines;
}

// Passes on the whole curve but cuts the bands to the tested bins, so the bands can be shorter
// than the curve and need their own t values in band_t.
PlotData plot_data(const LhatResult &res, const LhatRequest &req) {
  PlotData d;
  // Drops folders and the last extension: "data/trees.csv" becomes "trees".
  std::string stem = std::filesystem::path(req.name).stem().string();
  d.title = res.envelope ? fmt::format("{}: L-hat, {} {} simulations", stem, req.runs,
                                       a::model_name(req.model.kind))
                         : fmt::format("{}: L-hat", stem);
  d.t = res.observed.t;
  d.lhat = res.observed.lhat;
  d.unit = req.crs.unit;
  // Without an envelope the band fields keep their defaults.
  if (!res.envelope) return d;
  const auto &r = res.envelope->tests;
  // The range is half open: first_bin = 2 and end_bin = 5 keep bins 2, 3 and 4. Cutting t and the
  // limits alike keeps them aligned.
  auto tested = [&](const std::vector<double> &v) {
    return std::vector<double>(v.begin() + r.first_bin, v.begin() + r.end_bin);
  };
  d.band_t = tested(r.t);
  d.lo = tested(r.lo_global);
  d.hi = tested(r.hi_global);
  // An alpha of 0.05 gives "95% global envelope (ERL)". With the DCLF test the label adds that
  // DCLF has none, since the band drawn then belongs to another test.
  d.band_label = fmt::format("{:g}% global envelope ({}{})", 100 * (1 - r.alpha),
                             r.envelope == a::TestKind::mad ? "MAD" : "ERL",
                             r.test == a::TestKind::dclf ? "; DCLF has none" : "");
  // Pointwise limits share band_t with the global ones, so they go through the same cut.
  if (req.pointwise) {
    d.pointwise_lo = tested(r.lo_pointwise);
    d.pointwise_hi = tested(r.hi_pointwise);
    d.pointwise_label = fmt::format("pointwise {:g}% band (no overall level)", 100 * (1 - r.alpha));
  }
  return d;
}

}  // namespace hxcli
