/*
 * Estimates summary functions of a point pattern, optionally with a simulation envelope, and turns
 * the result into a document, text lines and a plot. analyse_summary comes first and fills a
 * SummaryResult; the other three functions only read it, together with the same request. The
 * observed curves stand in it in one order with or without an envelope step of their own, and the
 * table relies on their matching the envelope's functions by index. Document and text cover every
 * observed function, the plot just the first.
 */
#include "summary_analysis.h"

#include <fmt/format.h>

#include <filesystem>

#include "progress.h"

namespace hxcli {

namespace a = hxpp::analysis;

namespace {

// The estimator columns of a function's table.
std::vector<std::pair<std::string, const std::vector<double> *>> estimates(const a::SummaryCurve &c) {
  // The pointers lead into c, so c must outlive the returned list. summary_document takes both the
  // column names and the row values from here, which keeps them in the same order.
  switch (c.kind) {
    case a::SummaryKind::G: return {{"rs", &c.rs}, {"km", &c.km}, {"han", &c.han}};
    case a::SummaryKind::F: return {{"rs", &c.rs}, {"km", &c.km}};
    case a::SummaryKind::J: return {{"km", &c.km}};
    case a::SummaryKind::g: return {{"iso", &c.value}};
    case a::SummaryKind::L: return {{"lhat", &c.value}};
  }
  return {};
}

const char *long_name(a::SummaryKind k) {
  switch (k) {
    case a::SummaryKind::L: return "L-hat";
    case a::SummaryKind::G: return "G (nearest-neighbour distances)";
    case a::SummaryKind::F: return "F (empty space)";
    case a::SummaryKind::J: return "J = (1 - G) / (1 - F)";
    case a::SummaryKind::g: return "g (pair correlation)";
  }
  return "?";
}

// One entry of the envelope's function list: the function's name, followed by the figures
// add_test_figures puts in.
nlohmann::ordered_json test_json(const a::FunctionTest &f) {
  nlohmann::ordered_json j;
  j["function"] = a::summary_name(f.kind);
  add_test_figures(j, f.tests);
  return j;
}

}  // namespace

SummaryResult analyse_summary(const Pattern &pattern, const SummaryRequest &req) {
  SummaryResult res;
  // The count is narrowed to 32 bits, so larger patterns must be refused earlier, as
  // read_pattern_in does.
  res.n = static_cast<std::int32_t>(pattern.size());
  const auto region = req.region.core();
  // Without simulations the curves are estimated directly: the model, the seed and the test
  // options are not used, and res.envelope stays empty.
  if (req.runs == 0) {
    a::SummaryEstimator e(region, req.window, req.settings);
    for (a::SummaryKind k : req.functions)
      res.observed.push_back(e.estimate(k, pattern.x.data(), pattern.y.data(), res.n, req.threads));
    return res;
  }
  a::SummaryEnvelopeSpec spec;
  spec.model = req.model;
  spec.region = region;
  spec.n = res.n;
  spec.settings = req.settings;
  spec.window = req.window;
  spec.functions = req.functions;
  // The random stream starts from the request's seed, which summary_document also records with the
  // envelope's settings.
  hxpp::core::MtStream master(req.seed);
  // A total of 0 hides the bar, but its callback is still passed on, so a signal can stop the
  // simulations either way.
  Progress bar("simulating", req.progress ? req.runs : 0);
  res.envelope = a::run_summary_envelope(spec, pattern.x.data(), pattern.y.data(), master,
                                         req.runs, req.tests, req.threads, bar.callback());
  // The envelope run has estimated the observed curves already. Copying them in its order is what
  // lets summary_document use one index for both lists.
  for (const auto &f : res.envelope->functions) res.observed.push_back(f.observed);
  return res;
}

Document summary_document(const SummaryResult &res, const SummaryRequest &req) {
  Document doc;
  auto &s = doc.summary;
  s["pattern"] = req.name;
  s["n"] = res.n;
  s["region"] = req.region.bounds();
  if (req.window)
    s["window"] = {{"file", req.window_file}, {"rings", req.window->len.size()}, {"area", req.window->area}};
  add_crs_summary(s, req.crs);
  s["rmax"] = req.settings.bins.rmax;
  s["nbins"] = req.settings.bins.nbins;
  nlohmann::ordered_json fs = nlohmann::ordered_json::array();
  for (const auto &c : res.observed) {
    nlohmann::ordered_json f;
    f["function"] = a::summary_name(c.kind);
    // Only F has a raster of test points and only g a bandwidth, so these fields are left out for
    // the other functions.
    if (c.kind == a::SummaryKind::F) {
      f["raster"] = {c.nx, c.ny};
      f["test_points"] = c.test_points;
    }
    if (c.kind == a::SummaryKind::g) f["bandwidth"] = c.bandwidth;
    fs.push_back(f);
  }
  s["functions"] = fs;
  // Decides the table's layout. One function gets a column for each of its estimators; several
  // share a single value column, with the function's name at the start of each row.
  const bool several = req.functions.size() > 1;
  if (res.envelope) {
    const auto &e = *res.envelope;
    nlohmann::ordered_json env;
    env["model"] = a::model_name(req.model.kind);
    env["description"] = req.model.describe();
    env["runs"] = req.runs;
    env["seed"] = req.seed;
    // With several functions the combined test is named, whatever single test the request holds.
    env["test"] = several ? "combined erl" : a::test_name(req.tests.test);
    env["alternative"] = a::alternative_name(req.tests.alternative);
    env["alpha"] = req.tests.alpha;
    env["rmin"] = req.tests.rmin;
    nlohmann::ordered_json each = nlohmann::ordered_json::array();
    for (const auto &f : e.functions) each.push_back(test_json(f));
    env["functions"] = each;
    // Present only when a combined test was made; p_value below always holds the figure behind the
    // verdict.
    if (e.combined_test) env["p_combined"] = e.combined.p;
    env["p_value"] = e.verdict.p;
    env["verdict"] = e.verdict.text;
    env["detail"] = e.verdict.detail;
    s["envelope"] = env;
  }
  doc.table_name = "estimates";
  auto &cols = doc.table.columns;
  // The columns must be pushed in the order in which the rows below push their cells, as the
  // renderers match them by position. For G alone with an envelope they are t, rs, km, han, theo
  // and five envelope columns; with several functions there are function, t, value, theo and eight
  // envelope columns.
  if (several) cols.push_back("function");
  cols.push_back("t");
  if (!several)
    for (const auto &[name, v] : estimates(res.observed.front())) cols.push_back(name);
  else
    cols.push_back("value");
  cols.push_back("theo");
  if (res.envelope) {
    cols.insert(cols.end(), {"lo_global", "hi_global", "lo_pointwise", "hi_pointwise", "outside"});
    if (several) cols.insert(cols.end(), {"lo_combined", "hi_combined", "outside_combined"});
  }
  for (std::size_t f = 0; f < res.observed.size(); ++f) {
    const auto &c = res.observed[f];
    for (std::size_t b = 0; b < c.t.size(); ++b) {
      std::vector<Cell> row;
      if (several) row.push_back(std::string(a::summary_name(c.kind)));
      row.push_back(c.t[b]);
      if (!several)
        for (const auto &[name, v] : estimates(c)) row.push_back((*v)[b]);
      else
        row.push_back(c.value[b]);
      row.push_back(c.theo[b]);
      if (res.envelope) {
        const auto &r = res.envelope->functions[f].tests;
        // The envelope's vectors may be shorter than the curve. Bins past their end get missing
        // values as limits, written as empty fields or null, and 0 for outside.
        const bool tested = b < r.lo_global.size();
        auto at = [&](const std::vector<double> &v) { return tested ? Cell{v[b]} : Cell{}; };
        row.insert(row.end(), {at(r.lo_global), at(r.hi_global), at(r.lo_pointwise),
                               at(r.hi_pointwise), std::int64_t{tested ? r.outside[b] : 0}});
        if (several) {
          const auto &cm = res.envelope->combined;
          // The combined limits are indexed by function first and then by bin, and are read
          // without the length test above, so they need an entry for each bin of the curve.
          row.insert(row.end(), {cm.lo[f][b], cm.hi[f][b], std::int64_t{cm.outside[f][b]}});
        }
      }
      doc.table.rows.push_back(std::move(row));
    }
  }
  return doc;
}

std::vector<std::string> summary_text(const SummaryResult &res, const SummaryRequest &req) {
  std::vector<std::string> lines;
  std::string names;
  // Joins the names with commas, with none before the first, as in G, F, J.
  for (const auto &c : res.observed) names += (names.empty() ? "" : ", ") + std::string(a::summary_name(c.kind));
  lines.push_back(fmt::format("{}: {} points; {}", req.name, res.n, names));
  if (!req.crs.unit.empty()) lines.push_back(fmt::format("t in {}, {}", req.crs.unit, req.crs.label()));
  for (const auto &c : res.observed) {
    if (c.kind == a::SummaryKind::F)
      lines.push_back(fmt::format("F: {} test points of a {} x {} raster", c.test_points, c.nx, c.ny));
    if (c.kind == a::SummaryKind::g)
      lines.push_back(fmt::format("g: Epanechnikov kernel, half-width {:.6g}", c.bandwidth));
  }
  if (res.envelope) {
    const auto &e = *res.envelope;
    // All three p-values are listed for each function, whichever test was asked for; the verdict
    // line comes last.
    for (const auto &f : e.functions)
      lines.push_back(fmt::format("{}: ERL p = {:.4g}, MAD p = {:.4g}, DCLF p = {:.4g}",
                                  a::summary_name(f.kind), f.tests.p_erl, f.tests.p_mad,
                                  f.tests.p_dclf));
    if (e.combined_test) lines.push_back(fmt::format("combined ERL test p = {:.4g}", e.combined.p));
    lines.push_back("verdict: " + e.verdict.text + "; " + e.verdict.detail);
  }
  return lines;
}

// Plots only the first observed function, so there must be one. Axis label, legend and reference
// curve all follow from its kind.
PlotData summary_plot(const SummaryResult &res, const SummaryRequest &req) {
  PlotData d;
  const auto &c = res.observed.front();
  // The title uses the bare file name: data/trees.csv becomes trees.
  const std::string stem = std::filesystem::path(req.name).stem().string();
  const char *fn = a::summary_name(c.kind);
  d.title = res.envelope ? fmt::format("{}: {}, {} {} simulations", stem, long_name(c.kind),
                                       req.runs, a::model_name(req.model.kind))
                         : fmt::format("{}: {}", stem, long_name(c.kind));
  d.t = c.t;
  d.unit = req.crs.unit;
  d.lhat = c.value;
  d.theo = c.theo;
  d.y_label = c.kind == a::SummaryKind::L ? "L-hat(t)" : fmt::format("{}(t)", fn);
  // G and F name the estimator chosen in the settings, since either can be drawn from more than
  // one; J is always labelled km.
  d.curve_label = c.kind == a::SummaryKind::L ? "L-hat"
                  : c.kind == a::SummaryKind::g ? "g, isotropic"
                                                : fmt::format("{}, {}", fn,
                                                              c.kind == a::SummaryKind::G ? a::estimator_name(req.settings.g_estimator)
                                                              : c.kind == a::SummaryKind::F ? a::estimator_name(req.settings.f_estimator)
                                                                                            : "km");
  d.theo_label = c.kind == a::SummaryKind::L ? "L = t, uniform model"
                 : (c.kind == a::SummaryKind::G || c.kind == a::SummaryKind::F)
                     ? fmt::format("{} = 1 - exp(-lambda pi t^2), uniform model", fn)
                     : fmt::format("{} = 1, uniform model", fn);
  // L, G and F are 0 at distance 0, so their curves may start at the origin. J and g are not, and
  // a line from (0, 0) would show a rise that isn't there.
  d.from_origin = c.kind == a::SummaryKind::L || c.kind == a::SummaryKind::G || c.kind == a::SummaryKind::F;
  if (!res.envelope) return d;
  const auto &r = res.envelope->functions.front().tests;
  // Cuts a vector to the tested bins, end_bin excluded: first_bin 2 and end_bin 5 keep the values
  // 2, 3 and 4. Cutting t and the limits alike gives them equal lengths, which draw_band needs.
  auto tested = [&](const std::vector<double> &v) {
    return std::vector<double>(v.begin() + r.first_bin, v.begin() + r.end_bin);
  };
  d.band_t = tested(r.t);
  d.lo = tested(r.lo_global);
  d.hi = tested(r.hi_global);
  // An alpha of 0.05 gives 100 * (1 - 0.05), shown as 95%.
  d.band_label = fmt::format("{:g}% global envelope (ERL)", 100 * (1 - r.alpha));
  // If not asked for, the vectors stay empty, and draw then leaves out both the band and its
  // legend entry.
  if (req.pointwise) {
    d.pointwise_lo = tested(r.lo_pointwise);
    d.pointwise_hi = tested(r.hi_pointwise);
    d.pointwise_label = fmt::format("pointwise {:g}% band (no overall level)", 100 * (1 - r.alpha));
  }
  return d;
}

}  // namespace hxcli
